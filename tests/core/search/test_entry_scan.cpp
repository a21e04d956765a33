#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "model/TextArena.h"
#include "search/CatalogSearch.h"
#include "search/EntryScan.h"
#include "shell/text/CharCase.h"

namespace shelvo {
namespace {

// An entry made as the reader makes them, in an arena, its text given with its length.
TCatObject* entryIn(TextArena& arena, const std::string& text) {
    return TCatObject::CreateIn(arena, text.data(), text.size(), 1, 1, false, 0);
}

// The reference: the Find dialog's matching over the parsed lines of another copy.
bool findMatches(TextArena& arena, const std::string& entryText, const SearchSettings& settings) {
    TCatObject* entry = entryIn(arena, entryText);
    entry->Parse();
    const bool hit =
        EntryMatches(*entry, settings, OccurrenceFinder(settings.SearchString, settings.Case != 0));
    entry->~TCatObject();
    return hit;
}

SearchSettings lines(int mask, const std::string& text, bool matchCase) {
    SearchSettings s;
    s.ID = mask & 1;
    s.File = mask >> 1 & 1;
    s.Title = mask >> 2 & 1;
    s.Keys = mask >> 3 & 1;
    s.Description = mask >> 4 & 1;
    s.SearchString = text;
    s.Case = matchCase ? 1 : 0;
    return s;
}

TEST(EntryScan, FindsWhatTheFindDialogFindsInTheLinesItSearches) {
    // Each line of this entry holds one word; the line after the file line is never searched.
    const std::string text =
        "[70001,1] idword\r\nFILE.ZIP/Bin fileword\r\nthirdword\r\n   Title   : titleword\r\n"
        "Keywords: keyword\r\nsecondkeys\r\nDescription descword\r\nmore desc\r\n\r\n\r\n\r\n";
    const struct {
        const char* text;
        int mask;  // ID 1, File 2, Title 4, Keys 8, Description 16
        bool hit;
    } cases[] = {
        {"idword", 1, true},         {"idword", 30, false},          {"fileword", 2, true},
        {"fileword", 29, false},     {"thirdword", 31, false},       {"titleword", 4, true},
        {"keyword", 8, true},        {"secondkeys", 8, true},        {"secondkeys", 23, false},
        {"descword", 16, true},      {"descword\r\nmore", 16, true},  // across description lines
        {"word\r\nFILE", 31, false},  // across the line end the split makes
        {"IDWORD", 1, true},         {"more desc", 15, false},       {"", 0, false},
    };
    TextArena arena;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.mask));
        const SearchSettings settings = lines(c.mask, c.text, false);
        EXPECT_EQ(findMatches(arena, text, settings),
                  c.hit && std::string(c.text) != "word\r\nFILE");
        const EntryScan scan(c.text, false, settings);
        if (!scan.usable()) continue;
        TCatObject* entry = entryIn(arena, text);
        EXPECT_EQ(scan.matches(*entry), findMatches(arena, text, settings));
        entry->Parse();
        EXPECT_EQ(scan.matches(*entry), findMatches(arena, text, settings));
        entry->~TCatObject();
    }
}

// The reference test: over many generated entries (accented letters of both cases, digits,
// blanks, short and missing lines, a stray NUL) and texts cut from them with their case
// changed, the scan's answer equals the Find dialog's matching on the parsed lines, for every
// choice of lines and both case rules, whether the scanned entry was parsed or not.
TEST(EntryScan, AgreesWithTheFindDialogsMatchingOverGeneratedEntries) {
    std::mt19937 random(27);
    const std::string alphabet =
        "abcdeABCDE  .\xE9\xC9\xE0\xC0\xF1\xD1\xDF\xFF\x9A\x8A"
        "0123";
    auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    std::vector<std::string> texts;
    for (int e = 0; e < 120; ++e) {
        std::string entry;
        const std::size_t lineCount = 1 + pick(10);
        for (std::size_t l = 0; l < lineCount; ++l) {
            const std::size_t length = pick(l == 7 ? 120 : 24);
            for (std::size_t k = 0; k < length; ++k) entry += alphabet[pick(alphabet.size())];
            if (l + 1 < lineCount) entry += pick(4) == 0 ? "\r" : "\r\n";
        }
        if (pick(10) == 0) entry[pick(entry.size() + 1) % (entry.size() + 1)] = '\0';
        texts.push_back(entry);
    }
    std::vector<std::string> patterns;
    for (int p = 0; p < 150; ++p) {
        const std::string& from = texts[pick(texts.size())];
        if (from.empty()) continue;
        const std::size_t at = pick(from.size());
        std::string cut = from.substr(at, 1 + pick(5));
        for (char& c : cut) {
            if (pick(3) == 0) c = AnsiUpper(c);
        }
        patterns.push_back(cut);
    }
    patterns.push_back("\xC9\xC9");
    patterns.push_back("ZZZ");
    TextArena arena;
    std::vector<TCatObject*> unparsed;
    std::vector<TCatObject*> parsed;
    for (const std::string& t : texts) {
        unparsed.push_back(entryIn(arena, t));
        parsed.push_back(entryIn(arena, t));
        parsed.back()->Parse();
    }
    int compared = 0;
    for (const std::string& pattern : patterns) {
        for (bool matchCase : {false, true}) {
            for (int mask : {31, 1, 2, 4, 8, 16, 21}) {
                const SearchSettings settings = lines(mask, pattern, matchCase);
                const EntryScan scan(pattern, matchCase, settings);
                if (!scan.usable()) continue;
                const OccurrenceFinder finder(pattern, matchCase);
                for (std::size_t e = 0; e < texts.size(); ++e) {
                    const bool expected = EntryMatches(*parsed[e], settings, finder);
                    ASSERT_EQ(scan.matches(*unparsed[e]), expected)
                        << "entry " << e << " text '" << pattern << "' lines " << mask;
                    ASSERT_EQ(scan.matches(*parsed[e]), expected)
                        << "parsed entry " << e << " text '" << pattern << "' lines " << mask;
                    ++compared;
                }
            }
        }
    }
    EXPECT_GT(compared, 100000);
    for (TCatObject* entry : unparsed) entry->~TCatObject();
    for (TCatObject* entry : parsed) entry->~TCatObject();
}

TEST(EntryScan, SmartCaseCountsOnlyLettersThatHaveALowerCase) {
    const struct {
        const char* text;
        bool capital;
    } cases[] = {{"pkzip", false},  {"PKzip", true}, {"123 .-", false}, {"caf\xE9", false},
                 {"CAF\xC9", true}, {"\xC9", true},  {"\xDF", false},   {"", false}};
    for (const auto& c : cases) EXPECT_EQ(HoldsCapital(c.text), c.capital) << c.text;
}

}  // namespace
}  // namespace shelvo
