#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>

#include "model/TCatObject.h"

namespace shelvo {
namespace {

// Copies the text with its terminator into a new block and hands it to the entry; the defaults
// give library 3, session 2, a library field and sequence number 7, which the first test checks.
std::unique_ptr<TCatObject> makeEntry(const std::string& text, std::int16_t libNo = 3,
                                      std::int32_t sessionNo = 2, bool hasLib = true,
                                      std::int32_t seqNo = 7) {
    char* block = new char[text.size() + 1];
    std::memcpy(block, text.c_str(), text.size() + 1);
    return std::make_unique<TCatObject>(block, libNo, sessionNo, hasLib, seqNo);
}

// Turns an absent line into the text "<absent>", so a missing line and an empty one compare as
// different strings.
std::string line(const TCatObject& e, int k) {
    return e.Lines[k] ? std::string(e.Lines[k]) : std::string("<absent>");
}

TEST(TCatObjectCreate, KeepsTheNumbersAndLeavesEverythingElseEmpty) {
    auto e = makeEntry("[1,2]\r\nX/Bin Bytes: 1, Count: 2, 01-Feb-93\r\n");
    EXPECT_EQ(e->LibNo, 3);
    EXPECT_EQ(e->SessionNo, 2);
    EXPECT_EQ(e->HasLibField, 1);
    EXPECT_EQ(e->SeqNo, 7);
    // Until Parse() is called, Parsed is 0 and only Lines[0] is set.
    EXPECT_EQ(e->Parsed, 0);
    EXPECT_STREQ(e->Lines[0], "[1,2]\r\nX/Bin Bytes: 1, Count: 2, 01-Feb-93\r\n");
    for (int k = 1; k < 8; ++k) EXPECT_EQ(e->Lines[k], nullptr) << "line " << k;
    EXPECT_STREQ(e->FileName, "");
    EXPECT_STREQ(e->FileDate, "");
    // 7 bytes for "[1,2]\r\n" plus 37 for the file line with its CR LF give 44; the terminator is
    // not counted.
    EXPECT_EQ(e->textLength(), 44u);

    // Library -1 and a missing library field are kept as given; creation does not check them.
    auto noLib = makeEntry("[1,2]", -1, 0, false, 0);
    EXPECT_EQ(noLib->HasLibField, 0);
    EXPECT_EQ(noLib->LibNo, -1);
}

struct SplitCase {
    const char* name;
    const char* text;
    const char* lines[7];  // lines 1 to 7; nullptr means absent
    unsigned maxWidth;
};
// Lets gtest print a case by its name instead of its raw pointers and bytes.
void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

class TCatObjectSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(TCatObjectSplit, CutsTheDisplayLines) {
    const SplitCase& c = GetParam();
    auto e = makeEntry(c.text);
    // Pieces end at a CR, and a single LF right after it is skipped; a lone LF stays part of the
    // piece's text.
    e->Parse();
    for (int k = 1; k <= 7; ++k) {
        const std::string want = c.lines[k - 1] ? c.lines[k - 1] : "<absent>";
        EXPECT_EQ(line(*e, k), want) << c.name << ", line " << k;
    }
    // In the "LF alone ends no line" case, "[7,8]\nNAME" is one terminated piece 10 wide, while
    // the unterminated "T" adds nothing to MaxWidth.
    EXPECT_EQ(e->MaxWidth, c.maxWidth) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TCatObjectSplit,
    ::testing::Values(
        // Only the terminated lines count toward the width; a last line without CR does not.
        SplitCase{"id line only",
                  "[70001,234]",
                  {"[70001,234]", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
                  0},
        SplitCase{"CR at the very end gives an empty next line",
                  "[7,8]\r",
                  {"[7,8]", "", nullptr, nullptr, nullptr, nullptr, nullptr},
                  5},
        SplitCase{"CR without LF",
                  "[7,8]\rNAME",
                  {"[7,8]", "NAME", nullptr, nullptr, nullptr, nullptr, nullptr},
                  5},
        SplitCase{"only one LF is skipped",
                  "[7,8]\r\n\nNAME",
                  {"[7,8]", "\nNAME", nullptr, nullptr, nullptr, nullptr, nullptr},
                  5},
        SplitCase{"LF alone ends no line",
                  "[7,8]\nNAME\r\nT",
                  {"[7,8]\nNAME", "T", nullptr, nullptr, nullptr, nullptr, nullptr},
                  10},
        SplitCase{"seven lines, widest in the middle",
                  "[1]\r\nF\r\n\r\nA long title\r\nK\r\n\r\nD",
                  {"[1]", "F", "", "A long title", "K", "", "D"},
                  12},
        SplitCase{"description keeps its inner line ends",
                  "[1]\r\nF\r\n\r\nT\r\nK\r\n\r\nab\r\ncd\r\n",
                  {"[1]", "F", "", "T", "K", "", "ab\r\ncd\r\n"},
                  4},
        SplitCase{"empty description after the CR of line 6",
                  "[1]\r\nF\r\n\r\nT\r\nK\r\n\r\n",
                  {"[1]", "F", "", "T", "K", "", ""},
                  3},
        SplitCase{
            "empty text", "", {"", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}, 0}));

struct DescCase {
    const char* name;
    const char* description;  // everything after line 6
    const char* kept;
    unsigned length;
    unsigned breaks;
    unsigned maxWidth;  // lines 1 to 6 are at most 3 wide in these cases
};
// Shown in test names and failure messages instead of the bytes of the case.
void PrintTo(const DescCase& c, std::ostream* os) { *os << c.name; }

class TCatObjectDescription : public ::testing::TestWithParam<DescCase> {};

TEST_P(TCatObjectDescription, TrimsAndMeasures) {
    const DescCase& c = GetParam();
    auto e = makeEntry(std::string("[1]\r\nF\r\n\r\nT\r\nK\r\n\r\n") + c.description);
    e->Parse();
    ASSERT_NE(e->Lines[7], nullptr) << c.name;
    // A trailing run of CRs and LFs is cut to its first two characters, so "line two\r\n\r\n\r\n"
    // ends as "line two\r\n" and "abc\n\r\n" ends as "abc\n\r".
    EXPECT_EQ(std::string(e->Lines[7]), c.kept) << c.name;
    // DescLength is the length of the kept text, 20 for "line one\r\nline two\r\n"; in every case
    // DescBreaks equals the number of CRs left in it.
    EXPECT_EQ(e->DescLength, c.length) << c.name;
    EXPECT_EQ(e->DescBreaks, c.breaks) << c.name;
    // The expected widths fit a description piece that counts its own CR and the LF that opens it:
    // in "line one\r\nline two\r\n", the piece "\nline two\r" gives 10.
    EXPECT_EQ(e->MaxWidth, c.maxWidth) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TCatObjectDescription,
    ::testing::Values(
        // The LF after a CR starts the next piece and so counts toward its width.
        DescCase{"several blank lines keep one CR LF", "line one\r\nline two\r\n\r\n\r\n",
                 "line one\r\nline two\r\n", 20, 2, 10},
        DescCase{"a run of exactly two stays", "abc\r\n", "abc\r\n", 5, 1, 4},
        DescCase{"a run of three is cut to its first two", "abc\r\n\r", "abc\r\n", 5, 1, 4},
        DescCase{"LF CR LF keeps LF CR", "abc\n\r\n", "abc\n\r", 5, 1, 5},
        DescCase{"no line end", "abcdefg", "abcdefg", 7, 0, 7},
        DescCase{"only blank lines", "\r\n\r\n\r\n", "\r\n", 2, 1, 3},
        DescCase{"a long last piece", "a\r\nbcdefghij", "a\r\nbcdefghij", 12, 1, 10}));

struct FileLineCase {
    const char* name;
    const char* fileLine;  // nullptr: the entry has no line 2
    const char* fileName;
    const char* sizeText;
    const char* fileDate;
    const char* parenDate;
};
void PrintTo(const FileLineCase& c, std::ostream* os) { *os << c.name; }

class TCatObjectFileLine : public ::testing::TestWithParam<FileLineCase> {};

TEST_P(TCatObjectFileLine, ParsesNameSizeAndDates) {
    const FileLineCase& c = GetParam();
    std::string text = "[70001,234]";
    // Only the id line is given when fileLine is null; otherwise a file line, a blank line and a
    // title follow it, each ended by CR LF.
    if (c.fileLine) text += std::string("\r\n") + c.fileLine + "\r\n\r\nTitle\r\n";
    auto e = makeEntry(text);
    e->Parse();
    // In both the "name/type Bytes: size, Count: n, date" layout and the "NAME date size" layout,
    // the name is lower-cased and cut to 18 characters, as is the size; a DD-Mon-YY date becomes
    // YYMMDD.
    EXPECT_STREQ(e->FileName, c.fileName) << c.name;
    EXPECT_STREQ(e->SizeText, c.sizeText) << c.name;
    // Conversion sees at most 11 characters of the date token, so "05-Mar-93xxxxxxxxxxxx" is cut
    // to "05-Mar-93xx", whose year "93xx", month 03 and day 05 give "93xx0305".
    EXPECT_STREQ(e->FileDate, c.fileDate) << c.name;
    // ParenDate takes FileDate's value when no date stands in parentheses; only the first 99
    // characters of the line are read, so a date reaching past that point is seen only in part.
    EXPECT_STREQ(e->ParenDate, c.parenDate) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TCatObjectFileLine,
    ::testing::Values(
        FileLineCase{"no file line", nullptr, "", "", "000100", "000100"},
        FileLineCase{"empty file line", "", "", "", "000100", "000100"},
        FileLineCase{"delimiters only", " :, ", "", "", "000100", "000100"},
        FileLineCase{"full Bytes layout",
                     "PKZ204G.EXE/Bin Bytes: 202574, Count: 4512, "
                     "01-Feb-93(05-Mar-93)",
                     "pkz204g.exe", "202574", "930201", "930305"},
        FileLineCase{"no parenthesised date",
                     "PKZ204G.EXE/Bin Bytes: 202574, Count: 4512, "
                     "01-Feb-93",
                     "pkz204g.exe", "202574", "930201", "930201"},
        FileLineCase{"parenthesis never closed", "A.B/Bin Bytes: 1, Count: 2, 01-Feb-93(05-Mar-93",
                     "a.b", "1", "930201", "930305"},
        FileLineCase{"nothing before the parenthesis", "A.B/Bin Bytes: 1, Count: 2, (05-Mar-93)",
                     "a.b", "1", "000100", "930305"},
        FileLineCase{"name alone", "README.TXT/Asc", "readme.txt", "", "000100", "000100"},
        FileLineCase{"Bytes without a size", "A.B/Bin Bytes:", "a.b", "", "000100", "000100"},
        FileLineCase{"no Count", "A.B/Bin Bytes: 77", "a.b", "77", "000100", "000100"},
        FileLineCase{"Count without its number", "A.B/Bin Bytes: 77, Count:", "a.b", "77", "000100",
                     "000100"},
        FileLineCase{"Count without a date", "A.B/Bin Bytes: 77, Count: 3", "a.b", "77", "000100",
                     "000100"},
        FileLineCase{"NAME date size", "FILE.ZIP 12-Jan-93 4096", "file.zip", "4096", "930112",
                     "930112"},
        FileLineCase{"NAME date alone is not converted", "FILE.ZIP 12-Jan-93", "file.zip", "",
                     "12-Jan-93", "12-Jan-93"},
        FileLineCase{"Bytes is matched with its case", "A.B/Bin bytes: 5, Count: 4, 01-Feb-93",
                     "a.b", "5", "0001bytes", "0001bytes"},
        FileLineCase{"lower-case month stays as written", "A.B/Bin Bytes: 1, Count: 2, 05-jan-93",
                     "a.b", "1", "05-jan-93", "05-jan-93"},
        FileLineCase{"unknown month with a month letter", "A.B/Bin Bytes: 1, Count: 2, 05-Abc-93",
                     "a.b", "1", "93Abc05", "93Abc05"},
        FileLineCase{"numeric month stays as written", "A.B/Bin Bytes: 1, Count: 2, 05-12-93",
                     "a.b", "1", "05-12-93", "05-12-93"},
        FileLineCase{"missing year and month", "A.B 05 1", "a.b", "1", "000105", "000105"},
        FileLineCase{"missing year", "A.B 05-Dec 1", "a.b", "1", "001205", "001205"},
        FileLineCase{"December and November", "A.B/Bin Bytes: 1, Count: 2, 31-Dec-99(30-Nov-99)",
                     "a.b", "1", "991231", "991130"},
        FileLineCase{"name cut to 18 after the slash is gone",
                     "ABCDEFGHIJKLMNOPQRSTUV.ZIP/Bin Bytes: 1, Count: 2, 01-Jan-93",
                     "abcdefghijklmnopqr", "1", "930101", "930101"},
        FileLineCase{"size cut to 18",
                     "A.B/Bin Bytes: 1234567890123456789012, Count: 2, "
                     "01-Jan-93",
                     "a.b", "123456789012345678", "930101", "930101"},
        FileLineCase{"size cut to 18 in the NAME date size layout",
                     "A.B 01-Jan-93 1234567890123456789012", "a.b", "123456789012345678", "930101",
                     "930101"},
        FileLineCase{"long date pieces stay within the field",
                     "A.B/Bin Bytes: 1, Count: 2, 05-September-1993(05-Mar-1993)", "a.b", "1",
                     "00Septembe0", "19930305"},
        FileLineCase{"long date token cut to 11 before conversion", "A.B 05-Mar-93xxxxxxxxxxxx 9",
                     "a.b", "9", "93xx0305", "93xx0305"},
        FileLineCase{"only the first 99 characters are looked at",
                     "A.B/Bin Bytes: 1, Count: 2,                                               "
                     "                    01-Feb-93",
                     "a.b", "1", "00Fe01", "00Fe01"}));

// The date order of the whole program rests on this table, so every month is checked.
TEST(TCatObjectFileLine, EveryMonthNameGivesItsNumber) {
    const char* names[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (int m = 0; m < 12; ++m) {
        const std::string line = std::string("A.B/Bin Bytes: 1, Count: 2, 07-") + names[m] +
                                 "-94(09-" + names[m] + "-95)";
        auto e = makeEntry("[70001,234]\r\n" + line + "\r\n\r\nTitle\r\n");
        e->Parse();
        // Three bytes hold two digits and the terminator; m + 1 turns the 0-based index into month
        // 01 to 12.
        char number[3];
        std::snprintf(number, sizeof number, "%02d", m + 1);
        // Day 07 of 94 and day 09 of 95 must read back as 94MM07 and 95MM09, so a month mapped to
        // the wrong number fails here, and so does a mix-up of the file and parenthesised dates.
        EXPECT_EQ(std::string(e->FileDate), std::string("94") + number + "07") << names[m];
        EXPECT_EQ(std::string(e->ParenDate), std::string("95") + number + "09") << names[m];
    }
}

// The marks are the person's: a parse that comes after marking keeps every one of them.
TEST(TCatObjectParse, KeepsTheMarksAndSetsParsed) {
    // Every pairing of the two marks, including a DownloadMark of 2, is set before the first
    // Parse(), so a parse that wrote to them would show up.
    const struct {
        std::int16_t download;
        std::int16_t del;
    } cases[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {2, 1}};
    for (const auto& c : cases) {
        auto e = makeEntry("[1]\r\nA.B 01-Jan-93 5\r\n");
        e->DownloadMark = c.download;
        e->DeleteMark = c.del;
        e->Parse();
        EXPECT_EQ(e->Parsed, 1);
        EXPECT_EQ(e->DownloadMark, c.download);
        EXPECT_EQ(e->DeleteMark, c.del);
    }
}

TEST(TCatObjectParse, SecondCallChangesNothing) {
    auto e = makeEntry("[1]\r\nA.B 01-Jan-93 5\r\n\r\nT\r\nK\r\n\r\nDesc\r\n\r\n\r\n");
    e->Parse();
    e->DownloadMark = 2;
    // The DownloadMark set between the two calls must survive the second one, which leaves the
    // parsed fields as they were.
    e->Parse();
    EXPECT_EQ(line(*e, 2), "A.B 01-Jan-93 5");
    EXPECT_EQ(line(*e, 7), "Desc\r\n");
    EXPECT_STREQ(e->FileDate, "930101");
    EXPECT_EQ(e->DescBreaks, 1);
    EXPECT_EQ(e->DownloadMark, 2);
}

}  // namespace
}  // namespace shelvo
