/*
 * Tests the program's numbered texts. LoadText gives the text stored under a number, or the empty
 * text when there is none. FormatText fills the "%s" places of a text in order. CaptionText trims
 * text one. TextTableEntry gives the raw table entry, or nullptr. JoinTexts builds one text from
 * pieces that start with "!". The checks cover exact wording, the 99-character limit, the DOS
 * error mapping 499 + 2 × code, and that each MSL script part reaches "FINIS" in steps of five;
 * JoinTexts is driven by a local table so continuation and truncation can be tested apart from the
 * real texts.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "shell/text/MessageCodes.h"
#include "shell/text/Messages.h"
#include "shell/text/TextIds.h"

namespace shelvo {
namespace {

// Pairs a text number with the exact text LoadText must give for it, blanks and "\r" included.
struct TextCase {
    int id;
    const char* text;
};

TEST(LoadText, GivesTheQuotedTexts) {
    const TextCase cases[] = {
        {1, "-- Shelvo --  "},
        {6, "LIB "},
        {7, "Lib:"},
        {8, "Libraries Available:"},
        {9, "Library:  "},
        {10, "*.cat"},
        {12, "SHLVXXXXXX"},
        {13, "0"},
        {14, "0000"},
        {17, "Session:"},
        {18, " \\ "},
        {19, "Count:"},
        {20, "File List"},
        {21, "shelvo.ini"},
        {24, "DL %i"},
        {25, "BRO/LIB:ALL/LONG %s"},
        {26, "DOW /PROTO:B"},
        {28, "*.lbr"},
        {499, "%s\r\r%s"},
        {501, "Invalid function code\r%s"},
        {502, "Application error - terminating Shelvo."},
        {503, "File or Path not found\r'%s'"},
        {504, "Canceling operation."},
        {505, "Path not found\r'%s'"},
        {573, "Reserved error\r'%s'"},                 // code 37
        {597, "Reserved error\r'%s'"},                 // code 49
        {599, "Network request not supported\r'%s'"},  // code 50
        {621, "Print queue full\r%s"},                 // code 61
        {625, "Print file cancelled\r%s"},             // code 63
        {627, "Net name deleted\r'%s'"},               // code 64
        {645, "Reserved error\r'%s'"},                 // code 73
        {657, "Reserved error\r'%s'"},                 // code 79
        {659, "File exists\r'%s'"},                    // code 80
        {673, "Invalid parameter\r'%s'"},              // code 87
        {675, "Net write fault\r'%s'"},                // code 88
        {679, "Insufficient memory.  Terminating catalog read.%s"},
        {691, "\r\r%s"},
        {694, "Write the changes to disk?"},
        {703, "Insufficient memory%s"},
        {707, "  Section file missing"},
        {709, "  Lib name not found"},
        {715, "Insufficient disk space\rDelete some files and retry.\r%s"},
        {731, "Suspected file corruption\rfound reading catalog file\r%s"},
        {732, "Save without corruption?"},
        {733, "Unknown error%s"},
        {735, "Not a regular file\rLeft as it is.\r'%s'"},
        {737, "File too large\rLeft as it is.\r'%s'"},
        {1000, "E A TAPCIS script to automate downloads"},
        {1060, ";CompuServe+                MSL-1"},
        {1120, "W ce !"},
        {1125, "FINIS"},
        {1160, "S "},
        {1200, ";       should go, followed by ^M.  Include any path."},
        {1205, "S "},
        {1255, "FINIS"},
        {1260, "S off^M"},
    };
    // The number is streamed into the failure message so that a wrong entry can be found among the
    // many cases.
    for (const TextCase& c : cases) {
        EXPECT_STREQ(LoadText(c.id).c_str(), c.text) << "text " << c.id;
    }
}

// The arguments go in order into the successive "%s"; one holding "%s" is shown as it is, and a
// "%s" beyond the last argument stays.
TEST(FormatText, PutsTheArgumentsInOrderAndNeverReadsOneAsAFormat) {
    // FormatText takes its arguments as an initializer list of string views, so each case can give
    // any number of them, from one to three here.
    const struct {
        int id;
        std::initializer_list<std::string_view> arguments;
        const char* text;
    } cases[] = {
        {kTxtMarkedInGroups,
         {"1 entry", "2 groups", "duplicate"},
         "1 entry marked for deletion in 2 groups of duplicate entries."},
        {kTxtMarkNoneFound, {"%s%d"}, "No %s%d entries were found."},
        {kTxtMarkedInGroups, {"3 entries"}, "3 entries marked for deletion in %s of %s entries."},
        {kTxtMarkedAlready + 1, {"4", "extra"}, " 4 more were marked already."},
        {kTxtKindSuperseded, {"unused"}, "superseded"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatText(c.id, c.arguments), c.text) << c.id;
}

TEST(LoadText, StatusBarSamplesHaveTheirWidths) {
    // Text 15 is a status-bar sample of 25 zeros.
    EXPECT_EQ(std::string(LoadText(15)), std::string(25, '0'));
    // The widest sample fills the whole 99 characters a text can hold.
    EXPECT_EQ(std::string(LoadText(16)), std::string(99, '0'));
}

TEST(LoadText, NumbersWithoutTextGiveTheEmptyText) {
    // Covers negative numbers, zero, the gaps between used numbers, and numbers past the last
    // text.
    for (int id : {-5, 0, 2, 11, 27, 29, 498, 500, 506, 676, 677, 734, 999, 1001, 1261, 4094}) {
        EXPECT_STREQ(LoadText(id).c_str(), "") << "text " << id;
    }
}

TEST(LoadText, EveryTextFitsItsBufferAndNoneIsContinued) {
    // The range -1 to 1300 spans every number the other tests use; TextTableEntry returns nullptr
    // for a number with no entry, and such numbers are skipped.
    for (int id = -1; id <= 1300; ++id) {
        const char* raw = TextTableEntry(id);
        if (raw == nullptr) continue;
        EXPECT_LE(std::strlen(raw), 99u) << "text " << id;
        // A leading "!" is the continuation mark JoinTexts acts on, so no stored text may begin
        // with it.
        EXPECT_NE(raw[0], '!') << "text " << id;
    }
}

TEST(LoadText, EveryDosErrorCodeHasATextWithOnePlaceForTheArgument) {
    for (int code = 1; code <= 88; ++code) {
        // Error code n has its text at 499 + 2n; for example, code 2 gives text 503, "File or Path
        // not found\r'%s'".
        std::string text = LoadText(499 + 2 * code);
        ASSERT_FALSE(text.empty()) << "code " << code;
        std::size_t first = text.find("%s");
        EXPECT_NE(first, std::string::npos) << "code " << code;
        // Searching again from one past the first "%s" proves that the text holds exactly one
        // place for the argument.
        EXPECT_EQ(text.find("%s", first + 1), std::string::npos) << "code " << code;
        // Only the print-queue texts show the argument without quotes.
        bool quoted = text.find("'%s'") != std::string::npos;
        // Code 1 (text 501) is also expected unquoted, as are codes 61 to 63 (texts 621 to 625).
        EXPECT_EQ(quoted, code != 1 && (code < 61 || code > 63)) << "code " << code;
    }
}

// The codes the errno table gives are the ones a person meets; their wording is checked
// one by one.
TEST(LoadText, TextsOfTheCodesTheErrnoTableGives) {
    const std::pair<int, const char*> cases[] = {
        {2, "File or Path not found\r'%s'"},
        {3, "Path not found\r'%s'"},
        {4, "Too many open files\r'%s'"},
        {5, "Access denied\r'%s'"},
        {6, "Invalid handle\r'%s'"},
        {8, "Insufficient memory\r'%s'"},
        {17, "Invalid operation across devices\r'%s'"},
        {19, "Write protected\r'%s'"},
        {29, "Write fault\r'%s'"},
        {31, "General failure\r'%s'"},
        {32, "Sharing violation\r'%s'"},
        {80, "File exists\r'%s'"},
        {87, "Invalid parameter\r'%s'"},
    };
    // The same 499 + 2 × code mapping as above; code 80, for example, reads text 659.
    for (const auto& [code, text] : cases) EXPECT_EQ(LoadText(499 + 2 * code), text) << code;
}

TEST(LoadText, MslCreditLinesAreComments) {
    // Checks the seven texts 1015, 1020, …, 1045.
    for (int id = 1015; id <= 1045; id += 5) {
        std::string text = LoadText(id);
        ASSERT_FALSE(text.empty()) << "text " << id;
        EXPECT_EQ(text[0], ';') << "text " << id;
    }
}

TEST(LoadText, MslPartsRunInStepsOfFiveUpToFinis) {
    // Each part of the script is read from its first text until "FINIS"; a gap would cut
    // the script short.
    const int firsts[] = {kTxtMslHeaderFirst, kTxtMslBlockFirst, kTxtMslFileNameEnd,
                          kTxtMslLocalNameEnd};
    // Where each part's walk must land; for instance, the header part ends at text 1125, which
    // holds "FINIS".
    const int finis[] = {1125, 1165, 1210, 1255};
    for (int part = 0; part < 4; ++part) {
        int id = firsts[part];
        // A missing number gives the empty text, so the ASSERT below stops the walk at the first
        // gap instead of letting it run past the table.
        while (std::string(LoadText(id)) != kMslFinis) {
            ASSERT_STRNE(LoadText(id).c_str(), "") << "gap at text " << id;
            id += kTxtMslStep;
        }
        EXPECT_EQ(id, finis[part]);
    }
}

// A text is the caller's own: later calls, missing numbers among them, leave it alone.
TEST(LoadText, AReturnedTextIsNotChangedByLaterCalls) {
    // The results are copied into strings before further calls, including LoadText(2), which has
    // no text.
    const std::string first = LoadText(1);
    const std::string second = LoadText(10);
    const std::string third = LoadText(28);
    const std::string fourth = LoadText(21);
    EXPECT_EQ(LoadText(2), "");
    EXPECT_EQ(first, "-- Shelvo --  ");
    EXPECT_EQ(second, "*.cat");
    EXPECT_EQ(third, "*.lbr");
    EXPECT_EQ(fourth, "shelvo.ini");
}

TEST(LoadText, TheCaptionOfADialogIsTextOneWithoutItsTrailingBlanks) {
    // Text 1 ends in two blanks, and both are dropped here.
    EXPECT_EQ(CaptionText(), "-- Shelvo --");
}

// A static table built on first use. It stands in for the real text table, with pieces chosen to
// show each continuation rule.
const std::map<int, const char*>& continuedTable() {
    static const std::map<int, const char*> table = {
        {10, "!abc"},
        {11, "!def"},
        {12, "ghi"},
        {13, "not read"},
        {20, "!tail missing"},
        {30, "no!continuation"},
        {31, "not read"},
        {40, "!"},
        {41, "after an empty piece"},
        {50, "!0123456789"},
        {51, "!0123456789"},
        {52, "!0123456789"},
        {53, "end"},
    };
    return table;
}

// Gives nullptr for a number absent from the table, which is the form JoinTexts expects from its
// lookup.
const char* lookupContinued(int id) {
    auto it = continuedTable().find(id);
    return it == continuedTable().end() ? nullptr : it->second;
}

TEST(JoinTexts, ExclamationMarkContinuesWithTheNextNumber) {
    struct Case {
        int id;
        std::size_t size;
        const char* joined;
    };
    // A piece starting with "!" loses the mark and continues with the next number; a piece without
    // it ends the join. So 10, 11 and 12 give "abcdefghi", and 13 is never read. For 50 into 26
    // bytes, the full join would be 33 characters ("0123456789" three times, then "end"); it is
    // cut to 25 characters plus the terminator.
    const Case cases[] = {
        {10, 100, "abcdefghi"},
        {11, 100, "defghi"},
        {20, 100, "tail missing"},
        {30, 100, "no!continuation"},
        {40, 100, "after an empty piece"},
        {99, 100, ""},
        // The join is cut to the buffer and stays terminated.
        {10, 6, "abcde"},
        {50, 26, "0123456789012345678901234"},
        {50, 1, ""},
    };
    for (const Case& c : cases) {
        char buf[100];
        // Filling with 'x' exposes any byte JoinTexts leaves unwritten, so the string comparison
        // shows that JoinTexts writes its own terminator within size bytes.
        std::memset(buf, 'x', sizeof buf);
        JoinTexts(lookupContinued, c.id, buf, c.size);
        EXPECT_STREQ(buf, c.joined) << "text " << c.id << " into " << c.size << " bytes";
    }
}

}  // namespace
}  // namespace shelvo
