/*
 * Runs the download dialog. SetupWindow resets the choices, works out the request and script file
 * names, reads the two rates and fills the download list from the entries marked for download.
 * move shifts the selected lines between the download and rejected lists and re-estimates time and
 * cost. MslFormatClicked switches the target between the request file and the script, and Ok
 * writes whichever one is chosen.
 */
#include "download/DownloadSelections.h"

#include <algorithm>
#include <utility>

#include "download/DownloadLines.h"
#include "download/DownloadWriters.h"

namespace shelvo {

DownloadSelections::DownloadSelections(DownloadEnv env, DownloadRecord& record)
    : env_(std::move(env)), record_(record) {}

// The MSL script format is offered whenever the WinCIS setting is anything but 1.
bool DownloadSelections::MslFormatEnabled() const { return env_.settings.WinCIS != 1; }

bool DownloadSelections::LogoffEnabled() const {
    return MslFormatEnabled() && record_.MslFormat == 1;
}

void DownloadSelections::SetupWindow() {
    // Each opening of the window starts with plain request format and no logoff, so the target
    // shown is the request file.
    record_.MslFormat = 0;
    record_.Logoff = 0;
    RequestFileName = RequestFileNameFor(env_.fs, env_.settings.CatalogDir, env_.currentFile);
    record_.ScriptNameText = RequestFileName;
    ReadDownloadRates(env_.profile, record_);
    ScriptFileName = ScriptFileNameFor(env_.settings.SectionDir, env_.currentFile);
    // Cleared so that the first MSL click of this opening reads params.cis again.
    DownloadPath.clear();
    fillList();
}

void DownloadSelections::fillList() {
    record_.DownloadLines = {};
    record_.RejectedLines = {};
    // A rate of "0" or "abc" gives 200 characters per second.
    const std::int32_t rate = RateFromText(record_.CharPerSecText);
    std::int64_t total = 0;
    TCatObjArray& entries = env_.catalog.entries;
    // The array index i becomes the line's index column, which ties the line to its entry in
    // either list.
    for (std::int32_t i = 0; i <= entries.upperBound(); ++i) {
        // Keeps the window responsive while a large catalog is scanned.
        env_.host.pumpMessages();
        TCatObject* entry = entries.at(i);
        if (!entry || entry->DownloadMark != 1) continue;
        if (!entry->Parsed) entry->Parse();
        std::string line = DownloadLine(*entry, i, rate);
        total += std::max<std::int32_t>(LeadingNumber(entry->SizeText), 0);
        InsertSorted(record_.DownloadLines.lines, std::move(line));
    }
    const Estimate estimate = ComputeEstimate(total, rate, record_.CostPerHourText);
    record_.MinutesText = estimate.minutes;
    record_.CostText = estimate.cost;
}

void DownloadSelections::RecomputeEstimate() {
    const Estimate estimate =
        ComputeEstimate(TotalBytes(record_.DownloadLines.lines),
                        RateFromText(record_.CharPerSecText), record_.CostPerHourText);
    record_.MinutesText = estimate.minutes;
    record_.CostText = estimate.cost;
}

void DownloadSelections::move(ListLines& from, ListLines& to) {
    // Sorted and deduplicated so that an index selected twice moves only one line. Erasing from
    // the highest index down keeps the lower indices valid: {3,1,3} becomes {1,3}, and 3 is erased
    // before 1.
    std::vector<std::size_t> selected = from.selected;
    std::sort(selected.begin(), selected.end());
    selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
    // The whole line moves, its index column with it, so it still names the same entry.
    for (std::size_t i : selected) {
        if (i < from.lines.size()) InsertSorted(to.lines, from.lines[i]);
    }
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
        if (*it < from.lines.size()) from.lines.erase(from.lines.begin() + static_cast<long>(*it));
    }
    from.selected.clear();
    to.selected.clear();
    RecomputeEstimate();
}

void DownloadSelections::MoveToRejected() { move(record_.DownloadLines, record_.RejectedLines); }

void DownloadSelections::MoveToDownload() { move(record_.RejectedLines, record_.DownloadLines); }

void DownloadSelections::MslFormatClicked() {
    if (record_.MslFormat == 1 && MslFormatEnabled()) {
        if (DownloadPath.empty())
            DownloadPath = FindDownloadDirectory(
                env_.fs, NavigatorDirFor(env_.settings.SectionDir, env_.currentFile));
        record_.ScriptNameText = ScriptFileName;
    } else {
        // Also taken when MSL is not offered, which clears a stale MslFormat and Logoff.
        record_.MslFormat = 0;
        record_.Logoff = 0;
        record_.ScriptNameText = RequestFileName;
    }
}

bool DownloadSelections::Ok() {
    // saveBusy stays 1 for the whole write and is reset whether or not the write succeeded.
    env_.saveBusy = 1;
    const bool written = record_.MslFormat == 1 && MslFormatEnabled()
                             ? WriteMslScript(env_, record_, ScriptFileName, DownloadPath)
                             : WriteRequestFile(env_, record_, RequestFileName);
    env_.saveBusy = 0;
    return written;
}

}  // namespace shelvo
