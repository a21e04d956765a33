#include <gtest/gtest.h>

#include <optional>
#include <random>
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

// The rule as stated: copy both, upper-case both by the ANSI rules when case does not matter,
// take both into the OEM set, find the bytes.
std::optional<std::size_t> naiveFind(const std::string& line, const std::string& text,
                                     bool matchCase) {
    auto convert = [matchCase](std::string s) {
        if (!matchCase) s = AnsiUpper(s);
        for (char& c : s) c = AnsiToOem(c);
        return s;
    };
    std::size_t at = convert(line).find(convert(text));
    if (at == std::string::npos) return std::nullopt;
    return at;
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
        {"\x9F", "\xFF", false, 0},  // y with diaeresis and its capital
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
        // Compared in the DOS code page: characters it lacks meet as the same fallback.
        {"what?", "\x80", true, 4},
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
    const std::string alphabet = "aAbB\xE9\xC9?\x80 ";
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
