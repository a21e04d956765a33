/*
 * Tests CatalogFraming, which turns a catalog's kept entries into TapCIS or WinCIS bytes. frame()
 * builds a Catalog from a table row, hands each non-deleted entry to addEntry, and calls finish. A
 * refused entry instead stops the output with a "<refused n>" marker. The parameterized test
 * compares that output with the bytes expected for each row. A separate test checks how one full
 * entry with a description is written.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "catfile/CatalogFraming.h"
#include "model/Catalog.h"

namespace shelvo {
namespace {

// An entry of the table: number n gives the text "[n]" CR LF "F"; written it becomes
// E(n) = "[n]" CR LF "F" CR LF.
struct E {
    // n names the entry, lib and session go to TCatObject, hasLib of 1 says the entry had a Lib:
    // field, and deleted keeps it out of framing.
    int n;
    int lib;
    int session;
    int hasLib = 0;
    bool deleted = false;
};

std::string written(int n) { return "[" + std::to_string(n) + "]\r\nF\r\n"; }

struct FramingCase {
    const char* name;
    bool tapcis;
    std::vector<E> entries;
    std::vector<std::pair<std::string, int>> sessions;  // title and session number
    // The bytes framing should produce, or a prefix ending in "<refused n>".
    std::string expected;
};

// A TapCIS session opening. longMark adds the "!LONG!" line, which the cases expect when the
// session's first entry has a Lib field.
std::string open(const std::string& lib, bool longMark = false) {
    return "\r\n\r\nLIB " + lib + (longMark ? "\r\n!LONG!" : "") + "\r\n\n\r\n\r\n";
}
// endSession ends a session that another follows, and close ends the last one with one more CR LF.
std::string endSession(const std::string& lib) { return "\r\nLIB " + lib + " !\b\r\n\r\n"; }
std::string close(const std::string& lib) { return "\r\nLIB " + lib + " !\b\r\n\r\n\r\n"; }

std::string frame(const FramingCase& c) {
    Catalog catalog;
    for (const E& e : c.entries) {
        // The entry text lacks its final line end, so the CR LF in written(n) comes from the
        // framing.
        std::string text = "[" + std::to_string(e.n) + "]\r\nF";
        char* block = new char[text.size() + 1];
        std::memcpy(block, text.c_str(), text.size() + 1);
        auto* entry = new TCatObject(block, static_cast<std::int16_t>(e.lib), e.session,
                                     e.hasLib == 1, catalog.entries.count());
        entry->Parse();
        entry->DeleteMark = e.deleted ? 1 : 0;
        catalog.entries.add(entry);
    }
    for (const auto& [title, number] : c.sessions)
        catalog.sessions.add(new TSessionObject(title, number));
    CatalogFraming framing(catalog, c.tapcis);
    std::string out;
    for (std::int32_t i = 0; i < catalog.entries.count(); ++i) {
        const TCatObject* entry = catalog.entries.at(i);
        // Deleted entries are skipped here. A refusal returns before finish, so a refused case's
        // output has no closing lines.
        if (entry->DeleteMark == 0 && !framing.addEntry(*entry, out))
            return out + "<refused " + std::to_string(c.entries[i].n) + ">";
    }
    // Writes the closing of the last session. When nothing was written it adds nothing, as the
    // NothingWritten cases show.
    framing.finish(out);
    return out;
}

// A 99-character title with no line end, for the case where framing must supply it.
const std::string kLongTitle = "<" + std::string(98, 'x');

// Worked example, TapCisChangeOfLibraryInModeZero: the first entry has no Lib field, so the
// session opens without !LONG!, and the move from library 3 to 5 writes "\r\nLIB 5\r\n\r\n" before
// entry 2. With Lib fields (mode one) the same move writes nothing. WinCIS output writes session
// titles instead of LIB lines and ends with one CR LF.
const FramingCase kCases[] = {
    {"TapCisOneEntry", true, {{1, 3, 0}}, {}, open("3") + written(1) + close("3")},
    {"TapCisEntryWithLibField",
     true,
     {{1, 3, 0, 1}},
     {},
     open("3", true) + written(1) + close("3")},
    {"TapCisChangeOfSession",
     true,
     {{1, 3, 0}, {2, 4, 1, 1}},
     {},
     open("3") + written(1) + endSession("3") + open("4", true) + written(2) + close("4")},
    {"TapCisChangeOfLibraryInModeZero",
     true,
     {{1, 3, 0}, {2, 5, 0}, {3, 5, 0}},
     {},
     open("3") + written(1) + "\r\nLIB 5\r\n\r\n" + written(2) + written(3) + close("5")},
    {"TapCisChangeOfLibraryInModeOneWritesNothing",
     true,
     {{1, 3, 0, 1}, {2, 5, 0, 1}},
     {},
     open("3", true) + written(1) + written(2) + close("3")},
    {"TapCisModeIsTheFirstEntryOfTheSession",
     true,
     {{1, 3, 0, 1}, {2, 5, 0, 1}, {3, 6, 1, 0}, {4, 7, 1, 1}},
     {},
     open("3", true) + written(1) + written(2) + endSession("3") + open("6") + written(3) +
         "\r\nLIB 7\r\n\r\n" + written(4) + close("7")},
    {"TapCisNegativeLibrary", true, {{1, -1, 0}}, {}, open("-1") + written(1) + close("-1")},
    {"TapCisDeletedEntriesLeaveNoTrace",
     true,
     {{1, 3, 0, 0, true}, {2, 4, 0}, {3, 4, 1, 0, true}, {4, 4, 2}},
     {},
     open("4") + written(2) + endSession("4") + open("4") + written(4) + close("4")},
    {"TapCisNothingWritten", true, {{1, 3, 0, 0, true}}, {}, ""},
    {"WinCisSessions",
     false,
     {{1, 3, 0, 1}, {2, 3, 1, 1}},
     {{"<A>\r\n", 0}, {"<B>\r\n", 1}},
     "<A>\r\n" + written(1) + "\r\n<B>\r\n" + written(2) + "\r\n"},
    {"WinCisChangeOfLibraryWritesNoLibLine",
     false,
     {{1, 3, 0, 1}, {2, 5, 0, 1}},
     {{"<A>\r\n", 0}},
     "<A>\r\n" + written(1) + written(2) + "\r\n"},
    {"WinCisFirstSessionDeletedKeepsTheEntrysOwnHeader",
     false,
     {{1, 3, 0, 1, true}, {2, 3, 1, 1}, {3, 3, 2, 1}},
     {{"<A>\r\n", 0}, {"<B>\r\n", 1}, {"<C>\r\n", 2}},
     "<B>\r\n" + written(2) + "\r\n<C>\r\n" + written(3) + "\r\n"},
    {"WinCisWithoutSessionObjects",
     false,
     {{1, 3, 0, 1}, {2, 3, 1, 1}},
     {},
     written(1) + written(2) + "\r\n"},
    {"WinCisSessionWithoutObject",
     false,
     {{1, 3, 0, 1}, {2, 3, 1, 1}},
     {{"<A>\r\n", 0}},
     "<A>\r\n" + written(1) + written(2) + "\r\n"},
    {"WinCisCutTitleGetsItsLineEnd",
     false,
     {{1, 3, 0, 1}},
     {{kLongTitle, 0}},
     kLongTitle + "\r\n" + written(1) + "\r\n"},
    {"WinCisHeaderWithoutEntriesIsNotPutAboveTheNextOnes",
     false,
     {{1, 3, 0, 1}, {2, 3, 1, 1}},
     {{"<A>\r\n", 0}, {"<empty>\r\n", 1}, {"<B>\r\n", 1}},
     "<A>\r\n" + written(1) + "\r\n<B>\r\n" + written(2) + "\r\n"},
    {"WinCisEntriesBeforeTheFirstHeader",
     false,
     {{1, 3, 0, 1}, {2, 3, 1, 1}},
     {{"<A>\r\n", 1}},
     written(1) + "\r\n<A>\r\n" + written(2) + "\r\n"},
    {"WinCisNothingWritten", false, {{1, 3, 0, 1, true}}, {{"<A>\r\n", 0}}, ""},
    // An entry without a "Lib:" field is read into the library of the entry before it. When
    // that entry is written too, nothing is added; when it is deleted, a TapCIS "LIB n" line
    // keeps the kept entry where it was, and WinCIS, which has no such line, refuses.
    {"TapCisModeOneKeptEntryBeforeWritesNothing",
     true,
     {{1, 3, 0, 1}, {2, 5, 0, 1}, {3, 5, 0}},
     {},
     open("3", true) + written(1) + written(2) + written(3) + close("3")},
    {"TapCisModeOneDeletedEntryBeforeGivesALibLine",
     true,
     {{1, 3, 0, 1}, {2, 5, 0, 1, true}, {3, 5, 0}, {4, 5, 0}},
     {},
     open("3", true) + written(1) + "\r\nLIB 5\r\n\r\n" + written(3) + written(4) + close("5")},
    {"TapCisModeOneFirstEntryDeletedOpensWithTheKeptOnesLibrary",
     true,
     {{1, 5, 0, 1, true}, {2, 5, 0}, {3, 6, 0, 1}},
     {},
     open("5") + written(2) + "\r\nLIB 6\r\n\r\n" + written(3) + close("6")},
    {"TapCisModeZeroDeletedEntryBeforeKeepsItsLibLine",
     true,
     {{1, 3, 0}, {2, 5, 0, 1, true}, {3, 5, 0}},
     {},
     open("3") + written(1) + "\r\nLIB 5\r\n\r\n" + written(3) + close("5")},
    {"TapCisLibraryALibLineCannotHoldIsRefused",
     true,
     {{1, 3, 0, 1}, {2, 123, 0, 1, true}, {3, 123, 0}},
     {},
     open("3", true) + written(1) + "<refused 3>"},
    {"TapCisLibraryALibLineCannotHoldIsWrittenBehindItsEntry",
     true,
     {{1, 3, 0, 1}, {2, 123, 0, 1}, {3, 123, 0}},
     {},
     open("3", true) + written(1) + written(2) + written(3) + close("3")},
    {"WinCisKeptEntryBeforeWritesNothing",
     false,
     {{1, 3, 0, 1}, {2, 5, 0, 1}, {3, 5, 0}},
     {{"<A>\r\n", 0}},
     "<A>\r\n" + written(1) + written(2) + written(3) + "\r\n"},
    {"WinCisDeletedEntryBeforeIsRefused",
     false,
     {{1, 3, 0, 1}, {2, 5, 0, 1, true}, {3, 5, 0}},
     {{"<A>\r\n", 0}},
     "<A>\r\n" + written(1) + "<refused 3>"},
    {"WinCisFirstEntryOfASessionIsInLibraryZero",
     false,
     {{1, 5, 0, 1, true}, {2, 0, 0}, {3, 4, 1, 1, true}, {4, 0, 1}},
     {{"<A>\r\n", 0}, {"<B>\r\n", 1}},
     "<A>\r\n" + written(2) + "\r\n<B>\r\n" + written(4) + "\r\n"},
    {"NoLibraryStaysAsItWas",
     true,
     {{1, 3, 0, 1}, {2, -1, 0, 0}},
     {},
     open("3", true) + written(1) + written(2) + close("3")},
};

class Framing : public testing::TestWithParam<FramingCase> {};

TEST_P(Framing, WritesTheBytesOfTheFormat) {
    const FramingCase& c = GetParam();
    EXPECT_EQ(frame(c), c.expected);
}

// Each test is named after its case, and gtest requires those names to be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, Framing, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<FramingCase>& p) {
                             return std::string(p.param.name);
                         });

TEST(Framing, WritesEveryLineOfAnEntryWithItsDescription) {
    Catalog catalog;
    const std::string text =
        "[1,2] Lib: 4\r\nA.ZIP/Bin  Bytes: 1\r\n\r\nTitle\r\nKeys\r\n\r\nline one\r\nline "
        "two\r\n\r\n\r\n\r\n";
    char* block = new char[text.size() + 1];
    std::memcpy(block, text.c_str(), text.size() + 1);
    // Library 4 with a Lib field, so the opening carries !LONG!.
    auto* entry = new TCatObject(block, 4, 0, true, 0);
    entry->Parse();
    catalog.entries.add(entry);
    CatalogFraming framing(catalog, true);
    std::string out;
    // There is no finish call, so the output ends with the entry itself.
    framing.addEntry(*entry, out);
    // The description keeps one line end of the run after it, and gets its own CR LF.
    EXPECT_EQ(out, open("4", true) +
                       "[1,2] Lib: 4\r\nA.ZIP/Bin  Bytes: 1\r\n\r\nTitle\r\nKeys\r\n\r\nline "
                       "one\r\nline two\r\n\r\n");
}

}  // namespace
}  // namespace shelvo
