#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "catfile/CatalogReader.h"
#include "model/Catalog.h"
#include "search/FindOccurrence.h"
#include "search/SearchSettings.h"

namespace shelvo {

// The search of a catalog as it is read, for the command line's search and the archive
// search: only entries whose whole raw text holds the search text are made at all (every line
// searched is a piece of that text, so an entry without it anywhere cannot match, and most
// entries of a search are such entries); each one made is parsed while its text is still in
// the processor's cache and handed to the sink when one of the chosen lines holds the text,
// matched as the Find dialog matches. Pass it to the reader as both observer and filter.
class MatchAsRead final : public ReaderObserver, public EntryFilter {
public:
    using Sink = std::function<void(TCatObject& entry)>;
    // settings must outlive the read.
    MatchAsRead(Catalog& catalog, const SearchSettings& settings, Sink sink);

    void entryCountChanged() override;
    void sessionCounterChanged() override {}
    void libraryChanged() override {}
    bool wanted(const EntryDraft& entry) override;

    // The entries handed to the sink so far.
    std::int64_t matches() const { return matches_; }

private:
    Catalog& catalog_;
    const SearchSettings& settings_;
    const OccurrenceFinder finder_;
    Sink sink_;
    std::int64_t matches_ = 0;
};

// The title line as a person reads it: without its blanks and its "Title   :" label. Empty
// for an entry without one.
std::string_view EntryTitleText(const char* line);

// The file name as the catalog writes it (the parsed name is lower-cased for sorting).
std::string ShownFileName(const TCatObject& entry);

// A parsed date (YYMMDD) as ISO 8601 text, "1993-02-01": years 70 to 99 are 19xx and 00 to 69
// 20xx, as the sort orders them. A date the parse left as written is given back unchanged.
std::string IsoDate(std::string_view yymmdd);

}  // namespace shelvo
