#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "search/SearchSettings.h"

namespace shelvo {

// Finds a search string in text the way the program matches: without Match Case both sides
// are upper-cased by the Windows-1252 rules (accented letters fold too), then both are taken
// into the DOS code page 437, and the bytes are compared. Both conversions keep lengths, so an
// offset in the converted text is the offset in the given text.
//
// Built once per search: a table takes every byte straight to what it is compared as, and the
// search skips ahead by the last byte under the window (Horspool), so no line is copied or
// converted.
class OccurrenceFinder {
public:
    OccurrenceFinder(std::string_view searchString, bool matchCase);

    // Offset of the first occurrence in text, or npos. An empty search string occurs at 0.
    std::size_t find(std::string_view text) const;
    // The same for a zero-terminated line.
    std::size_t find(const char* line) const;
    // The length of the search string: the length of every occurrence.
    std::size_t length() const { return pattern_.size(); }
    // What a byte of the text is compared as, and the search string so converted: a scan of
    // its own (the entry list's) matches exactly as find() does by comparing through these.
    unsigned char fold(unsigned char byte) const { return fold_[byte]; }
    const std::string& converted() const { return pattern_; }

    static constexpr std::size_t npos = std::string_view::npos;

private:
    unsigned char fold_[256];
    // How far the window may move when its last byte is the index (a raw byte).
    std::size_t shift_[256];
    std::string pattern_;  // converted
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
