#pragma once

#include <string>
#include <string_view>

namespace shelvo {

// Case rules that never depend on the locale, so a comparison gives the same answer on every
// machine.

// ASCII letters only: names of sections, keys, masks and DOS file names.
constexpr char AsciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
constexpr char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
// Equal when the texts differ only in the case of ASCII letters.
bool EqualNoCaseAscii(std::string_view a, std::string_view b);

// The upper case of a Windows-1252 byte as Windows gives it for that code page: ASCII letters,
// the accented letters 0xE0 to 0xFE (except the division sign 0xF7), and š, œ, ž, ÿ. ß and µ
// have no capital in the page and stay.
char AnsiUpper(char c);
std::string AnsiUpper(std::string_view text);

}  // namespace shelvo
