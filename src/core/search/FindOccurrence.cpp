#include "search/FindOccurrence.h"

#include <cstring>

#include "shell/text/CharCase.h"
#include "shell/text/CodePage.h"

namespace shelvo {

OccurrenceFinder::OccurrenceFinder(std::string_view searchString, bool matchCase) {
    for (int b = 0; b < 256; ++b) {
        char c = static_cast<char>(b);
        if (!matchCase) c = AnsiUpper(c);
        fold_[b] = static_cast<unsigned char>(AnsiToOem(c));
    }
    pattern_.reserve(searchString.size());
    for (char c : searchString) {
        pattern_ += static_cast<char>(fold_[static_cast<unsigned char>(c)]);
    }
    const std::size_t m = pattern_.size();
    // Horspool over the converted bytes: a byte that is not among the first m - 1 of the
    // pattern lets the window jump its whole length.
    std::size_t convertedShift[256];
    for (std::size_t& s : convertedShift) s = m == 0 ? 1 : m;
    for (std::size_t k = 0; k + 1 < m; ++k) {
        convertedShift[static_cast<unsigned char>(pattern_[k])] = m - 1 - k;
    }
    for (int b = 0; b < 256; ++b) shift_[b] = convertedShift[fold_[b]];
}

std::size_t OccurrenceFinder::find(std::string_view text) const {
    const std::size_t m = pattern_.size();
    if (m == 0) return 0;
    const std::size_t n = text.size();
    if (n < m) return npos;
    const auto* t = reinterpret_cast<const unsigned char*>(text.data());
    const auto* p = reinterpret_cast<const unsigned char*>(pattern_.data());
    const unsigned char last = p[m - 1];
    const std::size_t end = n - m;
    std::size_t i = 0;
    while (i <= end) {
        const unsigned char c = t[i + m - 1];
        if (fold_[c] == last) {
            std::size_t k = 0;
            while (k + 1 < m && fold_[t[i + k]] == p[k]) ++k;
            if (k + 1 >= m) return i;
        }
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
        if (start < description.size() && description[start] == '\n') ++start;
    }
    return lines;
}

}  // namespace shelvo
