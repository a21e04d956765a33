/*
 * Matches entries while the reader makes them, and formats the fields a result shows. wanted lets
 * through only entries whose raw text holds the search text. entryCountChanged parses the newest
 * entry and hands it to the sink when the chosen lines match. The free functions turn a parsed
 * entry's title, file name and date into shown text.
 */
#include "archive/MatchAsRead.h"

#include <algorithm>
#include <utility>

#include "search/CatalogSearch.h"
#include "shell/text/CharCase.h"

namespace shelvo {

MatchAsRead::MatchAsRead(Catalog& catalog, const SearchSettings& settings, Sink sink)
    : catalog_(catalog),
      settings_(settings),
      finder_(settings.SearchString, settings.Case != 0),
      sink_(std::move(sink)) {}

void MatchAsRead::entryCountChanged() {
    const std::int32_t count = catalog_.entries.count();
    if (count == 0) return;
    TCatObject* entry = catalog_.entries.at(count - 1);
    if (!entry->Parsed) entry->Parse();
    if (!EntryMatches(*entry, settings_, finder_)) return;
    ++matches_;
    if (sink_) sink_(*entry);
}

bool MatchAsRead::wanted(const EntryDraft& entry) {
    return finder_.find(entry.text) != OccurrenceFinder::npos;
}

std::string_view EntryTitleText(const char* line) {
    if (!line) return {};
    auto trim = [](std::string_view s) {
        while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
        while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
        return s;
    };
    std::string_view t = trim(line);
    // Example: "  Title   : Foo " gives "Foo"; "Titles" stays as it is, since no colon follows the
    // label.
    if (t.substr(0, 5) == "Title") {
        std::string_view rest = trim(t.substr(5));
        if (!rest.empty() && rest.front() == ':') t = trim(rest.substr(1));
    }
    return t;
}

std::string ShownFileName(const TCatObject& entry) {
    const std::string_view parsed(entry.FileName);
    std::string_view line(entry.Lines[2] ? entry.Lines[2] : "");
    while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
    // Example: parsed "tapcis.zip" with the line "  TAPCIS.ZIP  1234" gives "TAPCIS.ZIP"; a line
    // whose start differs keeps the parsed name.
    line = line.substr(0, parsed.size());
    return EqualNoCaseAscii(line, parsed) ? std::string(line) : std::string(parsed);
}

std::string IsoDate(std::string_view yymmdd) {
    if (yymmdd.size() != 6 ||
        !std::all_of(yymmdd.begin(), yymmdd.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::string(yymmdd);
    }
    // Example: "930201" gives "1993-02-01" and "050101" gives "2005-01-01".
    const std::string century = yymmdd[0] >= '7' ? "19" : "20";
    return century + std::string(yymmdd.substr(0, 2)) + "-" + std::string(yymmdd.substr(2, 2)) +
           "-" + std::string(yymmdd.substr(4, 2));
}

}  // namespace shelvo
