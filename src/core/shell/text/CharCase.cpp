/*
 * Case rules on single bytes, free of the locale: EqualNoCaseAscii folds both texts with
 * AsciiLower byte by byte, and AnsiUpper raises one Windows-1252 byte, its string form applying
 * that to each byte of a copy.
 */
#include "shell/text/CharCase.h"

namespace shelvo {

bool EqualNoCaseAscii(std::string_view a, std::string_view b) {
    // Folding never changes the length, so texts of different sizes can never be equal.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    }
    return true;
}

char AnsiUpper(char c) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x80) return AsciiUpper(c);
    switch (u) {
        case 0x9A:  // š
        case 0x9C:  // œ
        case 0x9E:  // ž
            return static_cast<char>(u - 0x10);
        case 0xFF:  // ÿ
            return static_cast<char>(0x9F);
        case 0xF7:  // ÷
            return c;
        default:
            // Bytes from 0xE0 up drop by 0x20; other high bytes stay as they are.
            return u >= 0xE0 ? static_cast<char>(u - 0x20) : c;
    }
}

std::string AnsiUpper(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = AnsiUpper(c);
    return out;
}

}  // namespace shelvo
