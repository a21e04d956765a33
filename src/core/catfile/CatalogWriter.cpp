#include "catfile/CatalogWriter.h"

#include <memory>
#include <new>

#include "catfile/CatalogFraming.h"
#include "shell/platform/Paths.h"
#include "shell/platform/SafeSave.h"
#include "shell/text/MessageCodes.h"

namespace shelvo {

namespace {

constexpr int kDosAccessDenied = 5;
// The extension of the current file is taken up to this many characters, dot included.
constexpr std::size_t kExtensionLength = 4;

// Whether target names the loaded file: the same file when both exist, else the same name.
bool isCurrentFile(FileSystem& fs, const std::string& target, const std::string& current) {
    if (target == current) return true;
    return fs.sameFile(target, current);
}

std::string extensionOf(const std::string& path) {
    return path.substr(ExtensionPart(path)).substr(0, kExtensionLength);
}

// How a message names an entry: its file name and the id line it starts with.
std::string entryName(const TCatObject& entry) {
    std::string name = entry.FileName;
    if (const char* id = entry.Lines[1]) {
        if (!name.empty()) name += ' ';
        name += id;
    }
    return name;
}

// One save: the entries go through the framing into a block that is handed to the file
// whenever it is full, so a short or failed write is seen at the block it hit.
class CatalogSave {
public:
    CatalogSave(Catalog& catalog, WriterEnv& env, ProgressDialog& progress, SafeSave& file)
        : catalog_(catalog),
          env_(env),
          progress_(progress),
          file_(file),
          framing_(catalog, env.tapcis) {
        block_.reserve(kWriteBlock + 8192);
    }

    enum class Outcome { Written, Cancelled, Failed };

    Outcome run() {
        const std::int32_t last = catalog_.entries.upperBound();
        for (std::int32_t i = 0; i <= last; ++i) {
            // A cancel is seen before each entry: nothing of this entry or any later one
            // reaches the file.
            env_.host.pumpMessages();
            if (progress_.cancelRequested()) return Outcome::Cancelled;
            TCatObject* entry = catalog_.entries.at(i);
            if (!entry) continue;
            if (!entry->Parsed) entry->Parse();
            if (entry->DeleteMark != 0) continue;
            progress_.setLine(ProgressLine::Bottom, std::to_string(i + 1));
            if (!framing_.addEntry(*entry, block_)) {
                // Written without the entry it took its library from, it would be read
                // into another library: better no save than a kept entry moved.
                env_.messages.ReportMessage(kMsgLibraryNotKept, entryName(*entry));
                return Outcome::Failed;
            }
            if (block_.size() >= kWriteBlock && !flush()) return Outcome::Failed;
        }
        framing_.finish(block_);
        if (!flush()) return Outcome::Failed;
        return Outcome::Written;
    }

private:
    bool flush() {
        if (block_.empty()) return true;
        if (file_.write(block_.data(), block_.size()) != 0) {
            env_.messages.ReportMessage(kMsgNoDiskSpace, "");
            return false;
        }
        block_.clear();
        return true;
    }

    Catalog& catalog_;
    WriterEnv& env_;
    ProgressDialog& progress_;
    SafeSave& file_;
    CatalogFraming framing_;
    std::string block_;
};

// The version of the target the new text is based on: the loaded file as read when saving
// over it, else the target as the hold found it.
const FileStatus& basisOf(const WriterEnv& env, const FileHold& hold, bool overCurrent) {
    return overCurrent && env.readStatus != nullptr ? *env.readStatus : hold.basis();
}

enum class BeforeWriting { Write, Declined, Refused };

// The checks of a save back to the current file, or over another existing one. They come
// before the progress dialog: a question asked with "-- Writing --" and its Cancel button
// already open reads as if the write had begun. target and current are absolute.
BeforeWriting checkCurrentFile(WriterEnv& env, bool overCurrent, const std::string& target,
                               const std::string& current, const std::string& givenTarget) {
    if (!overCurrent) {
        // Another file that may not be written is not replaced either, as cp refuses it.
        if (env.fs.exists(target) && env.fs.writable(target) != 0) {
            env.messages.ReportMessage(kDosAccessDenied, givenTarget);
            return BeforeWriting::Refused;
        }
        return BeforeWriting::Write;
    }
    if (env.fs.writable(current) != 0 || !env.fs.exists(current)) {
        env.messages.ReportMessage(kDosAccessDenied, env.currentFile);
        return BeforeWriting::Refused;
    }
    if (env.deleteCount == 0 && env.suspectedCorruption == 0) {
        env.messages.ReportMessage(kMsgFileUnchanged, target);
        if (env.messages.LastAnswer == kAnswerNo) return BeforeWriting::Declined;
    }
    return BeforeWriting::Write;
}

bool writeThrough(Catalog& catalog, WriterEnv& env, ProgressDialog& progress, bool overCurrent,
                  const std::string& target, const std::string& current, const FileHold& hold) {
    SafeSave file(env.fs, env.messages, env.retainBackups);
    file.keepExistingBackup(env.keepBackup);
    if (!file.PrepareSafeSave(target, extensionOf(env.currentFile), current)) return false;

    CatalogSave save(catalog, env, progress, file);
    switch (save.run()) {
        case CatalogSave::Outcome::Cancelled:
            file.abandon();
            progress.close();
            env.messages.ReportMessage(kMsgWriteCanceled, "");
            return false;
        case CatalogSave::Outcome::Failed:
            file.abandon();
            return false;
        case CatalogSave::Outcome::Written:
            break;
    }
    // Checked at the last moment before the old file goes: someone else's save of it while
    // this one was written must not vanish without a word.
    FileStatus now;
    if (env.fs.status(target, now) != 0 || !SameVersion(now, basisOf(env, hold, overCurrent))) {
        env.messages.ReportMessage(kMsgChangedOnDisk, target);
        if (env.messages.LastAnswer != kAnswerYes) {
            file.abandon();
            return false;
        }
        // The file replaced is not the one the window's backup was made from: it holds what
        // the other program added, which exists nowhere else.
        file.keepExistingBackup(false);
    }
    // What was checked (or agreed to) is what is replaced: a program that takes no hold and
    // changes the file while the backup is made fails the save instead of losing its change.
    file.expectVersion(now);
    return file.CommitSafeSave(SafeSaveMode::Replace);
}

}  // namespace

bool WriteCatalog(Catalog& catalog, WriterEnv& env, const std::string& givenTarget) {
    // Nothing below depends on the current directory: whatever changes it meanwhile, a
    // relative name keeps naming the file it named at the start.
    const std::string cwd = env.fs.currentDirectory();
    const std::string target = AbsolutePath(givenTarget, cwd);
    const std::string current = AbsolutePath(env.currentFile, cwd);
    const bool overCurrent = isCurrentFile(env.fs, target, current);
    switch (checkCurrentFile(env, overCurrent, target, current, givenTarget)) {
        case BeforeWriting::Declined:
            return true;
        case BeforeWriting::Refused:
            return false;
        case BeforeWriting::Write:
            break;
    }
    // The window holds the file only while it saves; a purge holds it from before its read.
    FileHold ownHold(env.fs);
    FileHold* hold = env.hold;
    if (hold == nullptr) {
        hold = &ownHold;
        if (const int code = ownHold.hold(target); code != 0) {
            env.messages.ReportMessage(code, givenTarget);
            return false;
        }
    }
    std::unique_ptr<ProgressDialog> progress =
        OpenProgress(env.host, env.messages, kWritingCaption);
    if (!progress) return false;
    progress->setLine(ProgressLine::Middle, kCatalogWriting);
    bool ok = false;
    try {
        ok = writeThrough(catalog, env, *progress, overCurrent, target, current, *hold);
    } catch (const std::bad_alloc&) {
        // The temporary file went with the save that could not finish.
        env.messages.ReportMessage(kMsgNoMemory, "");
        ok = false;
    }
    progress->close();
    return ok;
}

}  // namespace shelvo
