#pragma once

#include <cstdint>

#include "model/Catalog.h"
#include "model/TCatObject.h"
#include "search/FindOccurrence.h"
#include "search/SearchSettings.h"
#include "shell/text/Messages.h"
#include "shell/ui/Host.h"

namespace shelvo {

// Whether a parsed entry holds the search string in one of the lines the settings choose,
// tested in the order ID line, file line, title, first and second keyword line, description.
// Line 3 (after the file line) is never examined; a line the entry lacks never matches.
// host, when given, pumps messages after the file line and after the first keyword line, as
// the window's search does.
bool EntryMatches(const TCatObject& entry, const SearchSettings& settings,
                  const OccurrenceFinder& finder, Host* host = nullptr);

// What the window shows while the search passes over the entries.
class SearchProgress {
public:
    virtual ~SearchProgress() = default;
    // The entry at index is being examined: its number, library and session go to the status
    // bar, while the current entry stays what it was.
    virtual void showScanPosition(std::int32_t index) = 0;
    // Whether the search looks at the entry at index at all (a filtered list hides some).
    virtual bool searches(std::int32_t) const { return true; }
};

enum class SearchOutcome {
    Found,
    NotFound,
    Canceled,  // not found because the user cancelled
    NoDialog,  // the progress dialog could not be created (message 679 reported)
};

// The search of the Find dialog and of "Search again": from the entry after current (before
// it when searching up), one entry at a time, never the current entry, never past either end
// and never round again; entries progress.searches() turns down are passed over. Runs under a
// progress dialog that can be cancelled, pumping messages for every entry. On Found, found holds
// the index.
SearchOutcome SearchCatalog(Catalog& catalog, std::int32_t current, const SearchSettings& settings,
                            Host& host, MessageReporter& reporter, SearchProgress& progress,
                            std::int32_t& found);

}  // namespace shelvo
