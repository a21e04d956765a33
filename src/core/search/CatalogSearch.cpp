/*
 * Finds the next entry holding the search string for the Find dialog. SearchCatalog walks the
 * entry indices from the current one in the chosen direction, parses each entry on first need, and
 * hands it to EntryMatches, which tests the chosen lines with the finder. All of it runs under a
 * cancellable progress dialog, and messages are pumped between entries and between lines.
 */
#include "search/CatalogSearch.h"

#include <memory>

#include "shell/text/MessageCodes.h"

namespace shelvo {

namespace {

// A line the entry lacks is null and never matches.
bool lineMatches(const char* line, const OccurrenceFinder& finder) {
    return line && finder.find(line) != OccurrenceFinder::npos;
}

}  // namespace

bool EntryMatches(const TCatObject& entry, const SearchSettings& settings,
                  const OccurrenceFinder& finder, Host* host) {
    const char* const* lines = entry.Lines;
    if (settings.ID && lineMatches(lines[1], finder)) return true;
    if (settings.File && lineMatches(lines[2], finder)) return true;
    if (host) host->pumpMessages();
    if (settings.Title && lineMatches(lines[4], finder)) return true;
    if (settings.Keys && lineMatches(lines[5], finder)) return true;
    if (host) host->pumpMessages();
    if (settings.Keys && lineMatches(lines[6], finder)) return true;
    return settings.Description && lineMatches(lines[7], finder);
}

SearchOutcome SearchCatalog(Catalog& catalog, std::int32_t current, const SearchSettings& settings,
                            Host& host, MessageReporter& reporter, SearchProgress& progress,
                            std::int32_t& found) {
    std::unique_ptr<ProgressDialog> dialog = OpenProgress(host, reporter, "-- Searching --");
    if (!dialog) return SearchOutcome::NoDialog;
    dialog->setLine(ProgressLine::Top, "Search String:");
    dialog->setLine(ProgressLine::Middle, settings.SearchString);

    const OccurrenceFinder finder(settings.SearchString, settings.Case != 0);
    const TCatObjArray& entries = catalog.entries;
    // The loop bound: an upper bound of 9 gives 10 slots, indices 0 to 9.
    const std::int32_t slots = entries.upperBound() + 1;
    const std::int32_t step = settings.Down ? 1 : -1;
    bool matched = false;
    bool canceled = false;
    // Starting at current + step skips the current entry; current -1 searching down starts at 0,
    // and current 0 searching up runs no step and ends NotFound.
    for (std::int32_t index = current + step; index >= 0 && index < slots; index += step) {
        host.pumpMessages();
        if (dialog->cancelRequested()) {
            canceled = true;
            break;
        }
        TCatObject* entry = entries.at(index);
        // An empty slot ends the search instead of being passed over.
        if (!entry) break;
        if (!progress.searches(index)) continue;
        // EntryMatches reads Lines[1..7], which are set only by Parse.
        if (!entry->Parsed) entry->Parse();
        progress.showScanPosition(index);
        if (EntryMatches(*entry, settings, finder, &host)) {
            found = index;
            matched = true;
            break;
        }
    }
    // A cancel pressed during the last entry still counts, though a match outranks it.
    host.pumpMessages();
    if (dialog->cancelRequested()) canceled = true;
    dialog->close();
    if (matched) return SearchOutcome::Found;
    return canceled ? SearchOutcome::Canceled : SearchOutcome::NotFound;
}

}  // namespace shelvo
