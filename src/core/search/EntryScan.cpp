#include "search/EntryScan.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "shell/text/CharCase.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace shelvo {

namespace {

// Above this many raw bytes for one folded byte the table is used instead of vector compares.
constexpr int kMostVectorBytes = 4;

}  // namespace

EntryScan::EntryScan(std::string_view text, bool matchCase, const SearchSettings& settings)
    : fold_(MatchFoldTable(matchCase)), settings_(settings) {
    for (const char c : text) {
        const std::uint16_t folded = fold_[static_cast<unsigned char>(c)];
        // A character without a place matches nothing, as the Find dialog has it.
        if (folded == kNoPlace) canMatch_ = false;
        pattern_.push_back(folded);
    }
    for (const unsigned char end : {'\r', '\n', '\0'}) {
        for (const std::uint16_t folded : pattern_) {
            if (folded == fold_[end]) usable_ = false;
        }
    }
    // An empty text occurs in every line an entry has; the list shows every row for it anyway.
    if (pattern_.empty()) usable_ = false;
    if (!usable_ || !canMatch_) return;
    const std::uint16_t head = pattern_.front();
    const std::uint16_t tail = pattern_.back();
    for (int b = 0; b < 256; ++b) {
        const std::uint16_t folded = fold_[static_cast<unsigned char>(b)];
        if (folded == head) {
            if (b < 0x80)
                first_[firstCount_++] = static_cast<unsigned char>(b);
            else
                firstHigh_ = true;
        }
        if (folded == tail) {
            if (b < 0x80)
                last_[lastCount_++] = static_cast<unsigned char>(b);
            else
                lastHigh_ = true;
        }
    }
}

bool EntryScan::lineChosen(int line) const {
    switch (line) {
        case 1:
            return settings_.ID != 0;
        case 2:
            return settings_.File != 0;
        case 4:
            return settings_.Title != 0;
        case 5:
        case 6:
            return settings_.Keys != 0;
        case 7:
            return settings_.Description != 0;
        default:
            return false;  // the line after the file line is never searched
    }
}

// An occurrence at offset at (its bytes compared already): whether it stands in a chosen line
// and within the part of that line a zero-terminated reading sees.
bool EntryScan::accepted(const TCatObject& entry, const unsigned char* block,
                         std::size_t at) const {
    const auto* text = reinterpret_cast<const char*>(block);
    int line = 1;
    const char* start = text;
    if (entry.Parsed) {
        for (int k = 7; k >= 1; --k) {
            if (entry.Lines[k] && entry.Lines[k] <= text + at) {
                line = k;
                start = entry.Lines[k];
                break;
            }
        }
    } else {
        // The parse's split: each of the first six lines ends at its CR, the next starts
        // after the CR and an LF following it; the description runs to the end.
        const char* const end = text + entry.textLength();
        for (int k = 2; k <= 7; ++k) {
            const auto* cr = static_cast<const char*>(
                std::memchr(start, '\r', static_cast<std::size_t>(end - start)));
            if (!cr || cr >= text + at) break;
            start = cr + 1;
            if (start < end && *start == '\n') ++start;
            line = k;
        }
    }
    if (!lineChosen(line)) return false;
    const std::size_t before = static_cast<std::size_t>(text + at - start) + pattern_.size();
    return std::memchr(start, '\0', before) == nullptr;
}

bool EntryScan::matches(const TCatObject& entry) const {
    const auto* block = reinterpret_cast<const unsigned char*>(entry.Lines[0]);
    if (!block) return false;
    const std::size_t n = entry.textLength();
    if (!canMatch_) return false;
    const std::size_t m = pattern_.size();
    if (n < m) return false;
    const std::uint16_t* p = pattern_.data();
    const std::size_t lastStart = n - m;
    auto candidate = [&](std::size_t at) {
        for (std::size_t k = 0; k < m; ++k) {
            if (fold_[block[at + k]] != p[k]) return false;
        }
        return accepted(entry, block, at);
    };
    std::size_t i = 0;
#if defined(__SSE2__)
    if (firstCount_ <= kMostVectorBytes && lastCount_ <= kMostVectorBytes) {
        // Up to four ASCII bytes each (a letter has two), fewer repeated, so the loop has no
        // count to follow; every byte above 0x7F counts as a place when one of those folds to
        // the text's byte (they are rare in catalogs, and the fold table checks every place).
        // Where no ASCII byte folds to it, 0x80 stands in, a byte the high test admits anyway.
        __m128i firsts[kMostVectorBytes];
        __m128i lasts[kMostVectorBytes];
        for (int k = 0; k < kMostVectorBytes; ++k) {
            firsts[k] = _mm_set1_epi8(
                static_cast<char>(firstCount_ == 0 ? 0x80 : first_[std::min(k, firstCount_ - 1)]));
            lasts[k] = _mm_set1_epi8(
                static_cast<char>(lastCount_ == 0 ? 0x80 : last_[std::min(k, lastCount_ - 1)]));
        }
        const __m128i firstHigh =
            firstHigh_ || firstCount_ == 0 ? _mm_set1_epi8(-1) : _mm_setzero_si128();
        const __m128i lastHigh =
            lastHigh_ || lastCount_ == 0 ? _mm_set1_epi8(-1) : _mm_setzero_si128();
        const __m128i zero = _mm_setzero_si128();
        // Sixteen starting places at once: those whose first and last byte both fit.
        for (; i + 16 <= lastStart + 1; i += 16) {
            const __m128i heads = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + i));
            const __m128i tails =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + i + m - 1));
            const __m128i h =
                _mm_or_si128(_mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(heads, firsts[0]),
                                                       _mm_cmpeq_epi8(heads, firsts[1])),
                                          _mm_or_si128(_mm_cmpeq_epi8(heads, firsts[2]),
                                                       _mm_cmpeq_epi8(heads, firsts[3]))),
                             _mm_and_si128(firstHigh, _mm_cmplt_epi8(heads, zero)));
            const __m128i t = _mm_or_si128(
                _mm_or_si128(
                    _mm_or_si128(_mm_cmpeq_epi8(tails, lasts[0]), _mm_cmpeq_epi8(tails, lasts[1])),
                    _mm_or_si128(_mm_cmpeq_epi8(tails, lasts[2]), _mm_cmpeq_epi8(tails, lasts[3]))),
                _mm_and_si128(lastHigh, _mm_cmplt_epi8(tails, zero)));
            auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(h, t)));
            while (mask != 0) {
                const auto bit = static_cast<std::size_t>(std::countr_zero(mask));
                if (candidate(i + bit)) return true;
                mask &= mask - 1;
            }
        }
    }
#endif
    const std::uint16_t head = p[0];
    const std::uint16_t tail = p[m - 1];
    for (; i <= lastStart; ++i) {
        if (fold_[block[i]] == head && fold_[block[i + m - 1]] == tail && candidate(i)) {
            return true;
        }
    }
    return false;
}

bool HoldsCapital(std::string_view text) {
    static const auto kCapitals = [] {
        std::array<bool, 256> capitals{};
        for (int b = 0; b < 256; ++b) {
            const char upper = AnsiUpper(static_cast<char>(b));
            if (upper != static_cast<char>(b)) capitals[static_cast<unsigned char>(upper)] = true;
        }
        return capitals;
    }();
    for (const char c : text) {
        if (kCapitals[static_cast<unsigned char>(c)]) return true;
    }
    return false;
}

}  // namespace shelvo
