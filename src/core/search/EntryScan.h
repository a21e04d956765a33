#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "model/TCatObject.h"
#include "search/FindOccurrence.h"
#include "search/SearchSettings.h"

namespace shelvo {

// Whether an entry holds a text in the lines the Find dialog's settings choose, matched as
// OccurrenceFinder matches (the same fold, taken from it), decided on the entry's whole text
// block at once: no parse, no line split, no strlen. The block is scanned for places where
// the first and the last byte of the text could stand (sixteen bytes at a time where the
// processor has vector compares), a place is checked byte by byte through the fold, and only
// for a hit is the line it stands in found, CR or the NUL a parse put in its place ending the
// first six lines, as the parse splits them. The answer equals EntryMatches on the parsed
// entry.
class EntryScan {
public:
    EntryScan(std::string_view text, bool matchCase, const SearchSettings& settings);

    // False for an empty text and for one holding a byte that folds as a line end does (only
    // EntryMatches over the parsed lines can tell such a text's hits): the caller matches the
    // old way then.
    bool usable() const { return usable_; }
    // Unparsed or parsed alike; never parses.
    bool matches(const TCatObject& entry) const;

private:
    bool accepted(const TCatObject& entry, const unsigned char* block, std::size_t at) const;
    bool lineChosen(int line) const;

    // The program's one fold table (the Find dialog's), and the text folded through it.
    const MatchFold& fold_;
    std::vector<std::uint16_t> pattern_;
    bool canMatch_ = true;
    SearchSettings settings_;
    bool usable_ = true;
    // The ASCII bytes that fold to the text's first and last byte, and whether bytes above
    // ASCII do too.
    unsigned char first_[128] = {};
    unsigned char last_[128] = {};
    int firstCount_ = 0;
    int lastCount_ = 0;
    bool firstHigh_ = false;
    bool lastHigh_ = false;
};

// Whether the text holds a capital letter by the program's case rules (a letter that has a
// lower case which upper-cases to it): the filter's smart case matches case only then.
bool HoldsCapital(std::string_view text);

}  // namespace shelvo
