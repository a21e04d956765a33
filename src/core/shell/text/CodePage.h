#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace shelvo {

// The two 8-bit character sets the program meets: Windows-1252 ("ANSI"), in which catalog
// and program texts are kept, and code page 437 ("OEM"), the DOS set the catalogs were
// captured in. Bytes 0x00 to 0x7F are ASCII in both and map to themselves.

// The character a Windows-1252 byte stands for. The five bytes the code page leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) give the code point of the same number, as
// Windows does, so every byte survives a round trip.
char32_t Cp1252ToUnicode(unsigned char byte);
// The Windows-1252 byte of a character; false when the code page has none.
bool UnicodeToCp1252(char32_t cp, unsigned char& byte);

// The character a code page 437 byte stands for (0x80 to 0xFF: accented letters, box
// drawing, Greek, mathematics).
char32_t Cp437ToUnicode(unsigned char byte);
// The code page 437 byte of a character; false when the code page has none.
bool UnicodeToCp437(char32_t cp, unsigned char& byte);

// The code page 437 byte of a Windows-1252 byte in oem; false when 437 has no place for its
// character (the euro sign, curly quotes, and most capitals with a grave or tilde among others).
bool AnsiToOem(char c, unsigned char& oem);
// Byte-to-byte conversions between the two pages: a character the other page lacks becomes
// the fallback. Only for text that is shown or written; never compare texts converted this
// way, since every character a page lacks would then equal the fallback and each other.
char AnsiToOem(char c, char fallback = '?');
char OemToAnsi(char c, char fallback = '?');

// Windows-1252 bytes as UTF-8.
std::string Cp1252ToUtf8(std::string_view bytes);
// UTF-8 text (typed by a person: a command line, a dialog) as Windows-1252 bytes, in out.
// False, with the first character the page lacks (or the first byte that is no UTF-8) in
// offending, when the text cannot be written in the page: turned into "?" it would stand for
// another text and find what the person did not ask for.
bool Utf8ToCp1252(std::string_view utf8, std::string& out, std::string& offending);
// A code point as UTF-8, appended to out.
void AppendUtf8(std::string& out, char32_t cp);
// Length of the UTF-8 sequence that starts at text[i] (1 for ASCII), its code point in
// *codePoint when given; 0 when none starts there (a stray continuation byte, a truncated,
// overlong or surrogate sequence, or a code point past U+10FFFF).
std::size_t Utf8SequenceAt(std::string_view text, std::size_t i, char32_t* codePoint = nullptr);

// The first count characters of text: code points when text is valid UTF-8 (as names from
// the file system are), otherwise bytes, one character each in the 8-bit sets. A cut never
// splits a character, so the text keeps decoding the way it did whole.
std::string FirstCharacters(std::string_view text, std::size_t count);

}  // namespace shelvo
