#include "download/DownloadWriters.h"

#include <vector>

#include "download/DownloadLines.h"
#include "download/RequestRecords.h"
#include "shell/platform/SafeSave.h"
#include "shell/text/MessageCodes.h"
#include "shell/text/TextIds.h"

namespace shelvo {

namespace {

// At most this many refused files are named in the message; the rest are counted.
constexpr std::size_t kRefusedNamed = 10;

// One line of the download list that is to be written.
struct Request {
    std::int32_t index;
    std::string name;
    TCatObject* entry;  // null for the MSL script, which does not look at entries
};

// The lines of the list that name an entry (parsed), in list order; lines whose name or id
// would carry script syntax go into refused instead.
std::vector<Request> requestsOf(DownloadEnv& env, const DownloadRecord& record, bool needEntry,
                                std::vector<std::string>& refused) {
    std::vector<Request> out;
    for (const std::string& line : record.DownloadLines.lines) {
        const std::int32_t index = LineIndex(line);
        TCatObject* entry = env.catalog.entries.at(index);
        if (needEntry && !entry) continue;
        if (entry && !entry->Parsed) entry->Parse();
        const std::string name = LineColumn(line, kColumnName);
        const std::string reason = RequestRefusal(name, entry && needEntry ? EntryId(*entry) : "");
        if (!reason.empty()) {
            refused.push_back("'" + name + "': " + reason);
            continue;
        }
        out.push_back({index, name, entry});
    }
    return out;
}

// One box for all refused files, before anything is written.
void reportRefused(Host& host, const std::vector<std::string>& refused) {
    if (refused.empty()) return;
    std::string text =
        "Left out of the request: the navigator would read part of it as a "
        "command of its own.";
    for (std::size_t i = 0; i < refused.size() && i < kRefusedNamed; ++i) {
        text += "\r" + refused[i];
    }
    if (refused.size() > kRefusedNamed) {
        text += "\rand " + std::to_string(refused.size() - kRefusedNamed) + " more";
    }
    text += "\r\rThese files stay marked for download.";
    host.beep(MsgIcon::Exclamation);
    host.messageBox(text, LoadText(kTxtCaption), MsgButtons::Ok, MsgIcon::Exclamation);
}

// After a complete write: the written entries are requested, no longer marked.
void markRequested(DownloadEnv& env, const std::vector<Request>& written) {
    for (const Request& r : written) {
        TCatObject* entry = env.catalog.entries.at(r.index);
        if (entry && entry->DownloadMark == 1) {
            entry->DownloadMark = 2;
            env.downloadCount -= 1;
        }
    }
    if (env.showRequested) env.showRequested();
}

// Writes bytes to the temporary file; a failed or short write is a full disk to the user.
bool writeAll(SafeSave& save, MessageReporter& reporter, const std::string& bytes) {
    if (save.write(bytes.data(), bytes.size()) == 0) return true;
    reporter.ReportMessage(kMsgNoDiskSpace, "");
    return false;
}

}  // namespace

bool WriteRequestFile(DownloadEnv& env, const DownloadRecord& record,
                      const std::string& requestFileName) {
    env.host.pumpMessages();
    std::vector<std::string> refused;
    const std::vector<Request> requests = requestsOf(env, record, true, refused);
    reportRefused(env.host, refused);

    SafeSave save(env.fs, env.reporter, env.settings.RetainBackups != 0);
    if (!save.PrepareAppend(requestFileName, ".dow")) return false;
    const bool tapcis = env.settings.TapCIS == 1;
    for (const Request& r : requests) {
        env.host.pumpMessages();
        const std::string bytes = RequestRecord(r.entry->LibNo, r.name, EntryId(*r.entry), tapcis);
        if (!writeAll(save, env.reporter, bytes)) {
            save.abandon();
            return false;
        }
    }
    if (requests.empty()) {
        // Nothing to add: the request file stays as it was.
        save.abandon();
        return true;
    }
    if (!save.CommitSafeSave(SafeSaveMode::Append)) return false;
    markRequested(env, requests);
    return true;
}

bool WriteMslScript(DownloadEnv& env, const DownloadRecord& record,
                    const std::string& scriptFileName, const std::string& downloadPath) {
    env.host.pumpMessages();
    std::vector<std::string> refused;
    const std::vector<Request> requests = requestsOf(env, record, false, refused);
    reportRefused(env.host, refused);

    SafeSave save(env.fs, env.reporter, env.settings.RetainBackups != 0);
    if (!save.PrepareSafeSave(scriptFileName, ".scr")) return false;
    bool ok = writeAll(save, env.reporter, MslHeader());
    for (std::size_t i = 0; ok && i < requests.size(); ++i) {
        env.host.pumpMessages();
        ok = writeAll(save, env.reporter, MslBlock(requests[i].name, downloadPath));
    }
    if (ok && record.Logoff == 1) ok = writeAll(save, env.reporter, MslLogoff());
    if (!ok) {
        save.abandon();
        return false;
    }
    if (!save.CommitSafeSave(SafeSaveMode::Replace)) return false;
    markRequested(env, requests);
    return true;
}

}  // namespace shelvo
