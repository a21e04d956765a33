#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "search/SearchSettings.h"

namespace shelvo {

// What each Windows-1252 byte is compared as when the program matches text: without Match
// Case its upper case by the Windows-1252 rules (accented letters fold too), then its byte in
// the DOS code page 437. A character 437 has no place for (the euro sign, curly quotes, and
// with case ignored also the small letters whose capitals 437 lacks, such as a grave) is
// kNoPlace, which equals nothing, not even itself: a search string holding one finds nothing,
// and such a byte in the text is met by no byte of a search string. Were they all taken to one
// fallback character, "\x80" would find every "?" and a purge by text would delete entries
// nobody chose.
//
// The one table every matcher reads (the Find dialog, the entry list's filter, the command
// line); built once, never changed.
inline constexpr std::uint16_t kNoPlace = 0x100;
struct MatchFold {
    std::uint16_t of[256];
    std::uint16_t operator[](unsigned char byte) const { return of[byte]; }
};
const MatchFold& MatchFoldTable(bool matchCase);

// Finds a search string in text the way the program matches: byte by byte through
// MatchFoldTable, so an offset in the compared text is the offset in the given text.
//
// Built once per search: the search skips ahead by the last byte under the window (Horspool),
// so no line is copied or converted.
class OccurrenceFinder {
public:
    OccurrenceFinder(std::string_view searchString, bool matchCase);

    // Offset of the first occurrence in text, or npos. An empty search string occurs at 0;
    // one holding a character without a place in code page 437 occurs nowhere.
    std::size_t find(std::string_view text) const;
    // The same for a zero-terminated line.
    std::size_t find(const char* line) const;
    // The length of the search string: the length of every occurrence.
    std::size_t length() const { return length_; }
    // False when the search string holds a character without a place: it matches nothing.
    bool canMatch() const { return canMatch_; }

    static constexpr std::size_t npos = std::string_view::npos;

private:
    const MatchFold& fold_;
    // How far the window may move when its last byte is the index (a raw byte).
    std::size_t shift_[256];
    std::string pattern_;  // folded; empty when it cannot match
    std::size_t length_ = 0;
    bool canMatch_ = true;
};

// The offset within line at which the first occurrence of settings.SearchString begins, or
// nothing. Used by the search and by the entry display.
std::optional<std::size_t> FindOccurrence(std::string_view line, const SearchSettings& settings);

// Cuts line into the pieces the display draws: plain text and occurrences, each occurrence as
// long as the search string, the next one looked for after the end of the previous one, so
// occurrences never overlap. piece(offset, length, isOccurrence) is called in order. An empty
// search string marks nothing.
template <typename Piece>
void SplitAtOccurrences(std::string_view line, const SearchSettings& settings, Piece&& piece) {
    std::size_t done = 0;
    const std::size_t length = settings.SearchString.size();
    if (length > 0) {
        while (done < line.size()) {
            std::optional<std::size_t> at = FindOccurrence(line.substr(done), settings);
            if (!at) break;
            if (*at > 0) piece(done, *at, false);
            piece(done + *at, length, true);
            done += *at + length;
        }
    }
    if (done < line.size()) piece(done, line.size() - done, false);
}

// Whether the display marks occurrences in the lines of a group whose "Search What" flag is
// lineFlag: only after a search made the entry current, with Highlight Hits on, and with a
// search string to mark (one emptied in the Find dialog afterwards marks nothing).
inline bool HighlightsLines(int searchHit, const SearchSettings& settings, int lineFlag) {
    return searchHit == 1 && lineFlag != 0 && settings.Highlight != 0 &&
           !settings.SearchString.empty();
}

// The description as the display draws it while hits are highlighted: one line up to each CR,
// the next starting after the CR and its LF. Text after the last CR (only the last entry of a
// file without a final line end has any) is a line too.
std::vector<std::string_view> DescriptionLines(std::string_view description);

}  // namespace shelvo
