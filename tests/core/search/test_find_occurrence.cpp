#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "search/FindOccurrence.h"
#include "shell/text/CharCase.h"
#include "shell/text/CodePage.h"

namespace shelvo {
namespace {

SearchSettings settingsFor(const std::string& text, bool matchCase) {
    SearchSettings s;
    s.SearchString = text;
    s.Case = matchCase ? 1 : 0;
    return s;
}

// The code points code page 437 has a place for, gathered from its byte table.
const std::set<char32_t>& cp437Characters() {
    static const std::set<char32_t> set = [] {
        std::set<char32_t> s;
        for (int b = 0; b < 256; ++b) s.insert(Cp437ToUnicode(static_cast<unsigned char>(b)));
        return s;
    }();
    return set;
}

// What a byte is compared as, by the rule as stated: upper-cased by the ANSI rules when case
// does not matter, then the character it stands for; -1 for a character code page 437 has no
// place for, which the caller must never let equal anything.
long compared(char c, bool matchCase) {
    if (!matchCase) c = AnsiUpper(c);
    const char32_t cp = Cp1252ToUnicode(static_cast<unsigned char>(c));
    return cp437Characters().count(cp) ? static_cast<long>(cp) : -1;
}

// The rule taken literally: every position of the line, every byte of the text compared.
std::optional<std::size_t> naiveFind(const std::string& line, const std::string& text,
                                     bool matchCase) {
    for (char c : text) {
        if (compared(c, matchCase) < 0) return std::nullopt;
    }
    for (std::size_t at = 0; at + text.size() <= line.size(); ++at) {
        bool all = true;
        for (std::size_t k = 0; k < text.size() && all; ++k) {
            all = compared(line[at + k], matchCase) == compared(text[k], matchCase);
        }
        if (all) return at;
    }
    return std::nullopt;
}

TEST(FindOccurrence, TableOfCases) {
    const struct {
        const char* line;
        const char* text;
        bool matchCase;
        std::optional<std::size_t> at;
    } cases[] = {
        {"Hello World", "World", true, 6},
        {"Hello World", "world", true, std::nullopt},
        {"Hello World", "world", false, 6},
        {"HELLO", "hello", false, 0},
        {"hello", "HELLO", true, std::nullopt},
        // Accented letters fold by the Windows-1252 rules only when case does not matter.
        {"Caf\xE9 noir", "CAF\xC9", false, 0},
        {"Caf\xE9 noir", "CAF\xC9", true, std::nullopt},
        // y with diaeresis is in code page 437, its capital is not: with case ignored both are
        // compared as that capital and find nothing.
        {"\xFF", "\xFF", true, 0},
        {"\x9F", "\xFF", false, std::nullopt},
        {"\xFF", "\xFF", false, std::nullopt},
        {"STRASSE",
         "stra\xDF"
         "e",
         false, std::nullopt},         // sharp s has no capital
        {"\xB5m", "\xB5M", false, 0},  // micro sign stays itself
        // Ends of the line.
        {"abcxyz", "xyz", true, 3},
        {"abcxy", "xyz", true, std::nullopt},
        {"xyzabc", "xyz", true, 0},
        {"xy", "xyz", true, std::nullopt},
        {"", "a", true, std::nullopt},
        {"z", "z", true, 0},
        // Candidates that overlap the real occurrence.
        {"aaab", "aab", true, 1},
        {"abababc", "ababc", true, 2},
        {"aAaAb", "aab", false, 2},
        {"the the then", "then", true, 8},
        // A character the DOS code page lacks matches nothing: not the "?" a conversion to that
        // page writes for it, not another such character, not itself.
        {"What is new?", "\xC3", true, std::nullopt},   // A tilde
        {"What is new?", "\x92", true, std::nullopt},   // right single quote
        {"What is new?", "\x80", true, std::nullopt},   // euro sign
        {"What is new?", "\x8E", true, std::nullopt},   // Z caron
        {"What is new?", "\xE0", false, std::nullopt},  // a grave: its capital is not in 437
        {"What is new?", "\xE3", false, std::nullopt},  // a tilde
        {"What is new?", "\xFD", false, std::nullopt},  // y acute
        {"What is new?", "\x9A", false, std::nullopt},  // s caron
        {"What is new?", "new\x80", true, std::nullopt},
        {"\x80\x92", "\x92", true, std::nullopt},
        {"\x80", "\x80", true, std::nullopt},
        {"\xE0", "\xE0", false, std::nullopt},
        {"\xE0", "\xE0", true, 0},  // a grave itself is in 437
        {"x\x80y", "xy", true, std::nullopt},
        {"x\x80y?", "?", true, 3},
        // An empty search string stands at the start.
        {"abc", "", true, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FindOccurrence(c.line, settingsFor(c.text, c.matchCase)), c.at)
            << '"' << c.line << "\" / \"" << c.text << "\" case " << c.matchCase;
    }
}

// The fast finder against the rule taken literally, over lines and strings made of letters
// that fold into each other, accented ones, and bytes the DOS set lacks.
TEST(FindOccurrence, MatchesTheLiteralRuleOnRandomText) {
    const std::string alphabet = "aAbB\xE9\xC9?\x80\xE0\xC0 ";
    std::mt19937 random(42);
    auto make = [&](std::size_t length) {
        std::string s;
        for (std::size_t i = 0; i < length; ++i) s += alphabet[random() % alphabet.size()];
        return s;
    };
    for (int round = 0; round < 4000; ++round) {
        const std::string line = make(random() % 40);
        const std::string text = make(1 + random() % 5);
        const bool matchCase = round % 2 == 0;
        EXPECT_EQ(FindOccurrence(line, settingsFor(text, matchCase)),
                  naiveFind(line, text, matchCase))
            << '"' << line << "\" / \"" << text << '"';
    }
}

// Every byte value as the one byte of a search text, against every byte value in a text, with
// and without case: each finds the other exactly when the rule says they are the same
// character of code page 437. A byte without a place there is found by nothing and finds
// nothing.
TEST(FindOccurrence, EveryByteAgainstEveryByteFollowsTheRule) {
    for (const bool matchCase : {true, false}) {
        for (int n = 0; n < 256; ++n) {
            const std::string needle(1, static_cast<char>(n));
            const OccurrenceFinder finder(needle, matchCase);
            for (int t = 0; t < 256; ++t) {
                const std::string line(1, static_cast<char>(t));
                const long a = compared(needle[0], matchCase);
                const long b = compared(line[0], matchCase);
                const bool same = a >= 0 && b >= 0 && a == b;
                EXPECT_EQ(finder.find(line), same ? 0 : OccurrenceFinder::npos)
                    << "needle " << n << " text " << t << " case " << matchCase;
            }
        }
    }
}

// The same reference with the placeless byte inside longer texts and search strings, where a
// window that skips ahead could step over it or onto it.
TEST(FindOccurrence, PlacelessBytesInsideLongerTexts) {
    for (const bool matchCase : {true, false}) {
        for (int n = 0x80; n < 256; ++n) {
            const char c = static_cast<char>(n);
            const std::string texts[] = {std::string("ab") + c + "cd",
                                         std::string("What is new") + c + "?", std::string(1, c),
                                         std::string("ab?cd")};
            const std::string needles[] = {std::string("b") + c + "c", std::string(1, c) + "c",
                                           std::string("ab") + c, "b?c"};
            for (const std::string& line : texts) {
                for (const std::string& needle : needles) {
                    EXPECT_EQ(FindOccurrence(line, settingsFor(needle, matchCase)),
                              naiveFind(line, needle, matchCase))
                        << "byte " << n << " case " << matchCase;
                }
            }
        }
    }
}

TEST(SplitAtOccurrences, MarksEveryOccurrenceWithoutOverlap) {
    const struct {
        const char* line;
        const char* text;
        std::string pieces;  // "[marked]" and plain text
    } cases[] = {
        {"one TEST two test three", "test", "one [TEST] two [test] three"},
        {"aaaaa", "aa", "[aa][aa]a"},
        {"test", "test", "[test]"},
        {"nothing here", "test", "nothing here"},
        {"anything", "", "anything"},
        {"what?", "\x80", "what?"},
        {"", "x", ""},
    };
    for (const auto& c : cases) {
        SearchSettings s = settingsFor(c.text, false);
        std::string out;
        std::string_view line(c.line);
        SplitAtOccurrences(line, s, [&](std::size_t at, std::size_t length, bool marked) {
            std::string piece(line.substr(at, length));
            out += marked ? "[" + piece + "]" : piece;
        });
        EXPECT_EQ(out, c.pieces) << c.line;
    }
}

TEST(DescriptionLines, OneLinePerCrAndTheRestAfterTheLast) {
    using Lines = std::vector<std::string_view>;
    EXPECT_EQ(DescriptionLines("one\r\ntwo\r\n"), (Lines{"one", "two"}));
    EXPECT_EQ(DescriptionLines("one\r\ntwo"), (Lines{"one", "two"}));
    EXPECT_EQ(DescriptionLines("one\rtwo\r"), (Lines{"one", "two"}));
    EXPECT_EQ(DescriptionLines("\r\n\r\nx\r\n"), (Lines{"", "", "x"}));
    EXPECT_EQ(DescriptionLines(""), Lines{});
}

TEST(HighlightsLines, OnlyAfterASearchWithTheGroupAndHighlightOnAndAString) {
    SearchSettings s = settingsFor("x", true);
    EXPECT_TRUE(HighlightsLines(1, s, 1));
    EXPECT_FALSE(HighlightsLines(0, s, 1));
    EXPECT_FALSE(HighlightsLines(1, s, 0));
    s.Highlight = 0;
    EXPECT_FALSE(HighlightsLines(1, s, 1));
    s.Highlight = 1;
    s.SearchString.clear();
    EXPECT_FALSE(HighlightsLines(1, s, 1));
}

}  // namespace
}  // namespace shelvo
