/*
 * Converts text between Windows-1252, code page 437, Unicode code points and UTF-8. A byte of one
 * page reaches the other by way of its code point: it is looked up in that page's table, and the
 * code point is then searched in the other page's table, with a fallback byte when it has no place
 * there. Utf8SequenceAt checks and decodes one UTF-8 sequence; Utf8ToCp1252 and FirstCharacters
 * walk text with it.
 */
#include "shell/text/CodePage.h"

namespace shelvo {

namespace {

// Code points of the bytes 0x80 to 0x9F in Windows-1252; the undefined ones keep their own.
constexpr char32_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Code points of the bytes 0x80 to 0xFF in code page 437.
constexpr char32_t kCp437High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  //
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  //
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  //
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  //
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  //
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  //
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  //
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  //
};

}  // namespace

char32_t Cp1252ToUnicode(unsigned char byte) {
    // Only the bytes 0x80 to 0x9F need the table; every other byte is its own code point.
    return byte >= 0x80 && byte < 0xA0 ? kCp1252High[byte - 0x80] : static_cast<char32_t>(byte);
}

bool UnicodeToCp1252(char32_t cp, unsigned char& byte) {
    // Code points below 0x80 and from 0xA0 to 0xFF are their own byte; any other is found by a
    // linear scan of the 32-entry table. False leaves byte untouched.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
        byte = static_cast<unsigned char>(cp);
        return true;
    }
    for (unsigned i = 0; i < 32; ++i) {
        if (kCp1252High[i] == cp) {
            byte = static_cast<unsigned char>(0x80 + i);
            return true;
        }
    }
    return false;
}

char32_t Cp437ToUnicode(unsigned char byte) {
    // Bytes below 0x80 are ASCII; from 0x80 up, each comes from the 128-entry table.
    return byte >= 0x80 ? kCp437High[byte - 0x80] : static_cast<char32_t>(byte);
}

bool UnicodeToCp437(char32_t cp, unsigned char& byte) {
    // No range maps to itself above 0x80, so every such code point is searched for; one not in the
    // page gives false and leaves byte untouched.
    if (cp < 0x80) {
        byte = static_cast<unsigned char>(cp);
        return true;
    }
    for (unsigned i = 0; i < 128; ++i) {
        if (kCp437High[i] == cp) {
            byte = static_cast<unsigned char>(0x80 + i);
            return true;
        }
    }
    return false;
}

bool AnsiToOem(char c, unsigned char& oem) {
    return UnicodeToCp437(Cp1252ToUnicode(static_cast<unsigned char>(c)), oem);
}

// Gives fallback when the character has no place in code page 437.
char AnsiToOem(char c, char fallback) {
    unsigned char out = 0;
    return AnsiToOem(c, out) ? static_cast<char>(out) : fallback;
}

// The reverse path: code page 437 to a code point, then to Windows-1252, or fallback.
char OemToAnsi(char c, char fallback) {
    unsigned char out = 0;
    return UnicodeToCp1252(Cp437ToUnicode(static_cast<unsigned char>(c)), out)
               ? static_cast<char>(out)
               : fallback;
}

void AppendUtf8(std::string& out, char32_t cp) {
    // Encodes by range in one to four bytes; U+00E9 gives 0xC3 0xA9.
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string Cp1252ToUtf8(std::string_view bytes) {
    std::string out;
    // Each input byte yields at least one output byte, so the size is a lower bound.
    out.reserve(bytes.size());
    for (char c : bytes) AppendUtf8(out, Cp1252ToUnicode(static_cast<unsigned char>(c)));
    return out;
}

bool Utf8ToCp1252(std::string_view utf8, std::string& out, std::string& offending) {
    out.clear();
    offending.clear();
    // Stops at the first sequence that is invalid or has no byte in the page; out then holds what
    // was converted before it.
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t cp = 0;
        const std::size_t length = Utf8SequenceAt(utf8, i, &cp);
        const bool valid = length != 0;
        unsigned char byte = 0;
        // The five undefined bytes stand for themselves when read; typed, they are no
        // character of the page.
        if (!valid || (cp >= 0x80 && cp <= 0x9F) || !UnicodeToCp1252(cp, byte)) {
            offending =
                valid ? std::string(utf8.substr(i, length)) : std::string(utf8.substr(i, 1));
            return false;
        }
        out += static_cast<char>(byte);
        i += length;
    }
    return true;
}

// i must be below text.size(): the lead byte is read unchecked. The result is the sequence length
// (1 to 4), or 0 when no valid sequence starts at i.
std::size_t Utf8SequenceAt(std::string_view text, std::size_t i, char32_t* codePoint) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) {
        if (codePoint) *codePoint = lead;
        return 1;
    }
    std::size_t length = 0;
    char32_t cp = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        cp = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        cp = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        cp = lead & 0x07u;
    } else {
        return 0;
    }
    // A sequence cut short by the end of the text gives 0 rather than reading past it.
    if (text.size() - i < length) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0u) != 0x80u) return 0;
        cp = (cp << 6) | (byte(i + k) & 0x3Fu);
    }
    // Refuses overlong forms, values above 0x10FFFF and surrogates; E0 80 80 decodes to 0, below
    // the 0x800 a three-byte form must reach.
    const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < smallest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    if (codePoint) *codePoint = cp;
    return length;
}

// cutAt becomes the offset where character number count starts; for C3 A9 61 62 and count 2 it is
// 3, giving the first three bytes.
std::string FirstCharacters(std::string_view text, std::size_t count) {
    std::size_t end = 0;
    std::size_t cutAt = text.size();
    std::size_t characters = 0;
    while (end < text.size()) {
        const std::size_t length = Utf8SequenceAt(text, end);
        if (length == 0) return std::string(text.substr(0, count));  // not UTF-8: bytes
        if (characters == count && cutAt == text.size()) cutAt = end;
        ++characters;
        end += length;
    }
    // Text of count characters or fewer is returned whole.
    return std::string(text.substr(0, characters > count ? cutAt : text.size()));
}

}  // namespace shelvo
