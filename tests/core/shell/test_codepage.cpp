/*
 * Tests the tables for code pages 437 and 1252 against the C library's iconv converters, and
 * checks round trips and a few known characters. Also covers the ANSI/OEM byte converters with
 * their fallbacks, 1252 to UTF-8 conversion, and ASCII and ANSI case folding. The iconv test skips
 * itself when the system has neither converter.
 */
#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdint>
#include <set>
#include <string>

#include "shell/text/CharCase.h"
#include "shell/text/CodePage.h"

namespace shelvo {
namespace {

// The character the C library's converter gives for one byte of a code page; 0xFFFFFFFF
// when it knows none.
char32_t viaIconv(const char* page, unsigned char byte) {
    // The converter goes from the named page to UTF-32LE; on failure iconv_open returns the handle
    // value -1.
    iconv_t cd = ::iconv_open("UTF-32LE", page);
    if (cd == reinterpret_cast<iconv_t>(-1)) return 0xFFFFFFFF;
    char in[1] = {static_cast<char>(byte)};
    unsigned char out[8] = {};
    char* inPtr = in;
    char* outPtr = reinterpret_cast<char*>(out);
    std::size_t inLeft = 1;
    std::size_t outLeft = sizeof out;
    const std::size_t rc = ::iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    ::iconv_close(cd);
    // One byte should give exactly one four-byte code unit, so 4 of the 8 output bytes stay free;
    // any other count is treated as unknown.
    if (rc == static_cast<std::size_t>(-1) || outLeft != 4) return 0xFFFFFFFF;
    // The bytes are assembled little-endian. out[3] is widened to 32 bits before the 24-bit shift
    // so that a high byte does not overflow int.
    return static_cast<char32_t>(out[0] | (out[1] << 8) | (out[2] << 16) |
                                 (static_cast<std::uint32_t>(out[3]) << 24));
}

// Both tables agree with the system's converters on every byte they define.
TEST(CodePage, TablesAgreeWithTheSystemConverters) {
    // 'A' is used as a probe, because a system without the converters fails even for plain ASCII.
    if (viaIconv("CP437", 'A') != U'A' || viaIconv("CP1252", 'A') != U'A') {
        GTEST_SKIP() << "the C library has no converters for these code pages";
    }
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<unsigned char>(b);
        // Code page 437 is compared on all 256 bytes with no exception, so the table and the
        // converter must both define every byte.
        EXPECT_EQ(Cp437ToUnicode(byte), viaIconv("CP437", byte)) << "437 byte " << b;
        const char32_t ansi = viaIconv("CP1252", byte);
        // The five undefined bytes of 1252 are unknown to the converter.
        if (ansi != 0xFFFFFFFF) {
            EXPECT_EQ(Cp1252ToUnicode(byte), ansi) << "1252 byte " << b;
        }
    }
}

TEST(CodePage, KnownCharactersAndRoundTrips) {
    EXPECT_EQ(Cp1252ToUnicode(0x80), U'\u20AC');
    EXPECT_EQ(Cp1252ToUnicode(0xE9), U'\u00E9');
    EXPECT_EQ(Cp1252ToUnicode(0x81), U'\u0081') << "undefined bytes stand for themselves";
    EXPECT_EQ(Cp437ToUnicode(0x82), U'\u00E9');
    EXPECT_EQ(Cp437ToUnicode(0xC9), U'\u2554');
    // 0xFF of page 437 is the no-break space.
    EXPECT_EQ(Cp437ToUnicode(0xFF), U'\u00A0');
    // If the 256 bytes give 256 distinct characters, no two bytes share a character, so the
    // reverse lookup is never ambiguous.
    std::set<char32_t> seen437;
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<unsigned char>(b);
        unsigned char back = 0;
        // The round trip also covers the five undefined 1252 bytes, since they map to themselves.
        ASSERT_TRUE(UnicodeToCp1252(Cp1252ToUnicode(byte), back)) << b;
        EXPECT_EQ(back, byte);
        ASSERT_TRUE(UnicodeToCp437(Cp437ToUnicode(byte), back)) << b;
        EXPECT_EQ(back, byte);
        seen437.insert(Cp437ToUnicode(byte));
    }
    EXPECT_EQ(seen437.size(), 256u) << "every byte its own character";
    unsigned char none = 0;
    // Box drawing has no 1252 byte and the euro has no 437 byte, so the reverse conversion returns
    // false.
    EXPECT_FALSE(UnicodeToCp1252(U'\u2554', none));
    EXPECT_FALSE(UnicodeToCp437(U'\u20AC', none));
}

TEST(CodePage, AnsiAndOemBytesConvertBothWays) {
    struct Case {
        char ansi;
        char oem;
    };
    // Each pair is the same character in both pages; for example é is 0xE9 in 1252 and 0x82 in
    // 437, matching the single-page checks above.
    const Case cases[] = {{'A', 'A'},       {'\xE9', '\x82'}, {'\xC4', '\x8E'}, {'\xFC', '\x81'},
                          {'\xDF', '\xE1'}, {'\xA3', '\x9C'}, {'\xB5', '\xE6'}, {'\xF7', '\xF6'}};
    for (const Case& c : cases) {
        EXPECT_EQ(AnsiToOem(c.ansi), c.oem) << static_cast<int>(c.ansi);
        EXPECT_EQ(OemToAnsi(c.oem), c.ansi) << static_cast<int>(c.oem);
    }
    EXPECT_EQ(AnsiToOem('\x80'), '?') << "the euro sign has no place in 437";
    unsigned char oem = 0;
    EXPECT_FALSE(AnsiToOem('\x80', oem)) << "so the comparing form says none";
    // A real '?' may convert or fail, but it never comes out as some other byte.
    EXPECT_FALSE(AnsiToOem('?', oem) && oem != '?');
    ASSERT_TRUE(AnsiToOem('\xE9', oem));
    EXPECT_EQ(oem, 0x82);
    // The second argument is the byte returned when 1252 has no such character.
    EXPECT_EQ(OemToAnsi('\xC9', '#'), '#') << "nor box drawing in 1252";
}

TEST(CodePage, Cp1252ToUtf8KeepsEveryByte) {
    EXPECT_EQ(Cp1252ToUtf8("caf\xE9 \x80"), "caf\xC3\xA9 \xE2\x82\xAC");
    // The embedded NUL survives because the length comes from the string, and the undefined byte
    // 0x81 becomes the two-byte sequence C2 81.
    EXPECT_EQ(Cp1252ToUtf8(std::string("\x81\x00", 2)), std::string("\xC2\x81\x00", 3));
}

TEST(CharCase, AsciiFoldingIgnoresEverythingElse) {
    EXPECT_TRUE(EqualNoCaseAscii("Recent File List", "RECENT file LIST"));
    EXPECT_FALSE(EqualNoCaseAscii("caf\xE9", "CAF\xC9")) << "accents are no ASCII";
    EXPECT_FALSE(EqualNoCaseAscii("abc", "abcd"));
    // '[' and '{' differ by 0x20 just as case pairs do, yet only letters are folded.
    EXPECT_FALSE(EqualNoCaseAscii("[", "{")) << "only letters fold";
    EXPECT_EQ(AsciiUpper('z'), 'Z');
    EXPECT_EQ(AsciiLower('Q'), 'q');
    EXPECT_EQ(AsciiLower('\xC9'), '\xC9');
}

// Windows' upper case on code page 1252: the accented small letters have capitals one row
// up, the four of the 0x80 row their own; the division sign, sharp s and micro sign stay.
TEST(CharCase, AnsiUpperFoldsTheAccentedLettersOf1252) {
    struct Case {
        char lower;
        char upper;
    };
    const Case cases[] = {{'a', 'A'},       {'z', 'Z'},       {'\xE0', '\xC0'}, {'\xE9', '\xC9'},
                          {'\xFE', '\xDE'}, {'\x9A', '\x8A'}, {'\x9C', '\x8C'}, {'\x9E', '\x8E'},
                          {'\xFF', '\x9F'}, {'\xF7', '\xF7'}, {'\xDF', '\xDF'}, {'\xB5', '\xB5'},
                          {'\xC9', '\xC9'}, {'1', '1'},       {'[', '['},       {'\x8A', '\x8A'}};
    for (const Case& c : cases) {
        EXPECT_EQ(AnsiUpper(c.lower), c.upper)
            << static_cast<int>(static_cast<unsigned char>(c.lower));
    }
    // The string form maps each byte on its own, so the drive colon, backslashes and dot pass
    // through unchanged.
    EXPECT_EQ(AnsiUpper("c:\\tapcis\\Caf\xE9.cat"), "C:\\TAPCIS\\CAF\xC9.CAT");
    // Upper-casing never changes a byte that is already upper case or no letter.
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        // Applying AnsiUpper twice must equal applying it once, which is checked for all 256 byte
        // values.
        EXPECT_EQ(AnsiUpper(AnsiUpper(c)), AnsiUpper(c)) << b;
    }
}

}  // namespace
}  // namespace shelvo
