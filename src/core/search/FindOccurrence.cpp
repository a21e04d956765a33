/*
 * Builds the byte fold tables once and matches search strings through them. OccurrenceFinder folds
 * the pattern and turns Horspool shifts over folded bytes into a table indexed by the raw text
 * byte, so find never converts the text. FindOccurrence builds a new finder for each call, and
 * DescriptionLines cuts a description at each CR.
 */
#include "search/FindOccurrence.h"

#include <cstring>

#include "shell/text/CharCase.h"
#include "shell/text/CodePage.h"

namespace shelvo {

namespace {

MatchFold makeFold(bool matchCase) {
    MatchFold fold{};
    for (int b = 0; b < 256; ++b) {
        char c = static_cast<char>(b);
        // Upper-casing comes before AnsiToOem, so a small letter takes its capital's 437 byte, or
        // kNoPlace when 437 lacks that capital.
        if (!matchCase) c = AnsiUpper(c);
        unsigned char oem = 0;
        fold.of[b] = AnsiToOem(c, oem) ? oem : kNoPlace;
    }
    return fold;
}

}  // namespace

const MatchFold& MatchFoldTable(bool matchCase) {
    static const MatchFold withCase = makeFold(true);
    static const MatchFold withoutCase = makeFold(false);
    return matchCase ? withCase : withoutCase;
}

OccurrenceFinder::OccurrenceFinder(std::string_view searchString, bool matchCase)
    : fold_(MatchFoldTable(matchCase)), length_(searchString.size()) {
    pattern_.reserve(searchString.size());
    for (char c : searchString) {
        const std::uint16_t folded = fold_[static_cast<unsigned char>(c)];
        // A single unplaceable byte makes the whole string unmatchable; the emptied pattern gives
        // m of 0 below.
        if (folded == kNoPlace) {
            canMatch_ = false;
            pattern_.clear();
            break;
        }
        pattern_ += static_cast<char>(folded);
    }
    const std::size_t m = pattern_.size();
    // Horspool over the folded bytes: a byte that is not among the first m - 1 of the pattern
    // (kNoPlace never is) lets the window jump its whole length.
    std::size_t foldedShift[kNoPlace + 1];
    // For the folded pattern ABC, m is 3: A gets shift 2, B gets 1, and every other value gets 3,
    // C included.
    for (std::size_t& s : foldedShift) s = m == 0 ? 1 : m;
    for (std::size_t k = 0; k + 1 < m; ++k) {
        foldedShift[static_cast<unsigned char>(pattern_[k])] = m - 1 - k;
    }
    // foldedShift has a slot past 255 for kNoPlace, which keeps the full length.
    for (int b = 0; b < 256; ++b) shift_[b] = foldedShift[fold_.of[b]];
}

std::size_t OccurrenceFinder::find(std::string_view text) const {
    if (!canMatch_) return npos;
    const std::size_t m = pattern_.size();
    if (m == 0) return 0;
    const std::size_t n = text.size();
    if (n < m) return npos;
    const auto* t = reinterpret_cast<const unsigned char*>(text.data());
    const auto* p = reinterpret_cast<const unsigned char*>(pattern_.data());
    const std::uint16_t last = p[m - 1];
    const std::size_t end = n - m;
    std::size_t i = 0;
    while (i <= end) {
        const unsigned char c = t[i + m - 1];
        if (fold_.of[c] == last) {
            std::size_t k = 0;
            while (k + 1 < m && fold_.of[t[i + k]] == p[k]) ++k;
            if (k + 1 >= m) return i;
        }
        // The shift is keyed by the raw last byte under the window, matched or not.
        i += shift_[c];
    }
    return npos;
}

std::size_t OccurrenceFinder::find(const char* line) const {
    return find(std::string_view(line, std::strlen(line)));
}

std::optional<std::size_t> FindOccurrence(std::string_view line, const SearchSettings& settings) {
    const OccurrenceFinder finder(settings.SearchString, settings.Case != 0);
    const std::size_t at = finder.find(line);
    if (at == OccurrenceFinder::npos) return std::nullopt;
    return at;
}

std::vector<std::string_view> DescriptionLines(std::string_view description) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < description.size()) {
        const std::size_t cr = description.find('\r', start);
        if (cr == std::string_view::npos) {
            lines.push_back(description.substr(start));
            break;
        }
        lines.push_back(description.substr(start, cr - start));
        start = cr + 1;
        // An LF right after the CR belongs to the line end; a trailing CR adds no empty last line.
        if (start < description.size() && description[start] == '\n') ++start;
    }
    return lines;
}

}  // namespace shelvo
