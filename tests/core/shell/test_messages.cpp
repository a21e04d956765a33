/*
 * Tests how MessageReporter turns a message code and an argument into one message box on a
 * FakeHost. The host records each box's text, caption, buttons and icon, every beep, and whether a
 * quit was asked for. Each case builds a fresh host and reporter, queues the button the host
 * answers with, reports once and checks the single box recorded. Codes come in three kinds: plain
 * errors that cancel an operation, fatal ones that request a quit, and questions whose answer is
 * kept in LastAnswer. Further tests pin the caption, the 139-character cut of the argument and the
 * literal copying of the argument.
 */
#include <gtest/gtest.h>

#include <string>

#include "FakeHost.h"
#include "shell/text/Messages.h"

namespace shelvo {
namespace {

// One plain report: the code, the argument passed in, and the text and caption the box must show.
struct PlainCase {
    int code;
    std::string argument;
    std::string text;
    std::string caption;
};

// Every code but the fatal ones and the questions gives an OK box with the exclamation icon
// that ends in "Canceling operation." and leaves 2.
TEST(ReportMessage, PlainMessagesByCodeClass) {
    // Texts take the argument in different ways: most quote it on a line of its own, 61 and 1 show
    // it bare, 679 and 715 show no quotes even for an empty argument unlike 88, and an unknown
    // code appends it right after "Unknown error". The caption shows the code as an unsigned
    // 16-bit number, so -1 becomes 65535, -32768 becomes 32768 and 32767 stays as it is.
    const PlainCase cases[] = {
        {2, "x.cat", "File or Path not found\r'x.cat'\r\rCanceling operation.",
         "-- Shelvo --    #2"},
        {3, "c:\\tapcis\\store", "Path not found\r'c:\\tapcis\\store'\r\rCanceling operation.",
         "-- Shelvo --    #3"},
        {32, "/tmp/a.cat", "Sharing violation\r'/tmp/a.cat'\r\rCanceling operation.",
         "-- Shelvo --    #32"},
        {40, "a", "Reserved error\r'a'\r\rCanceling operation.", "-- Shelvo --    #40"},
        {61, "lpt1", "Print queue full\rlpt1\r\rCanceling operation.", "-- Shelvo --    #61"},
        {88, "", "Net write fault\r''\r\rCanceling operation.", "-- Shelvo --    #88"},
        {679, "", "Insufficient memory.  Terminating catalog read.\r\rCanceling operation.",
         "-- Shelvo --    #679"},
        {689, "needle", "Search string not found\r'needle'\r\rCanceling operation.",
         "-- Shelvo --    #689"},
        {691, "", "\r\r\r\rCanceling operation.", "-- Shelvo --    #691"},
        {705, "", "Operator canceled\r\r\r\rCanceling operation.", "-- Shelvo --    #705"},
        {715, "", "Insufficient disk space\rDelete some files and retry.\r\r\rCanceling operation.",
         "-- Shelvo --    #715"},
        // The last code of the program's own range is still its own text.
        {732, "", "Save without corruption?\r\rCanceling operation.", "-- Shelvo --    #732"},
        // Codes outside 1..88 and 677..732 are unknown errors.
        {89, "z", "Unknown errorz\r\rCanceling operation.", "-- Shelvo --    #89"},
        {676, "", "Unknown error\r\rCanceling operation.", "-- Shelvo --    #676"},
        {733, " q", "Unknown error q\r\rCanceling operation.", "-- Shelvo --    #733"},
        {734, "", "Unknown error\r\rCanceling operation.", "-- Shelvo --    #734"},
        // Files that are no regular file, or far too large, are refused by name.
        {735, "/dev/null",
         "Not a regular file\rLeft as it is.\r'/dev/null'\r\rCanceling operation.",
         "-- Shelvo --    #735"},
        {737, "/x.ini", "File too large\rLeft as it is.\r'/x.ini'\r\rCanceling operation.",
         "-- Shelvo --    #737"},
        {-1, "", "Unknown error\r\rCanceling operation.", "-- Shelvo --    #65535"},
        {-32768, "", "Unknown error\r\rCanceling operation.", "-- Shelvo --    #32768"},
        {32767, "", "Unknown error\r\rCanceling operation.", "-- Shelvo --    #32767"},
    };
    for (const PlainCase& c : cases) {
        // A new host and reporter for each case, so boxes, beeps and LastAnswer cannot carry over
        // from the case before.
        FakeHost host;
        // The queued button is what the box returns, and a plain report hands it back unchanged.
        host.answerNext(kIdOk);
        MessageReporter reporter(host);
        int button = reporter.ReportMessage(c.code, c.argument);
        ASSERT_EQ(host.boxes.size(), 1u) << "code " << c.code;
        const FakeHost::Box& box = host.boxes[0];
        EXPECT_EQ(box.text, c.text) << "code " << c.code;
        EXPECT_EQ(box.caption, c.caption) << "code " << c.code;
        EXPECT_EQ(box.buttons, MsgButtons::Ok) << "code " << c.code;
        EXPECT_EQ(box.icon, MsgIcon::Exclamation) << "code " << c.code;
        // Exactly one beep per report, carrying the same icon as the box.
        EXPECT_EQ(host.beeps, std::vector<MsgIcon>{MsgIcon::Exclamation}) << "code " << c.code;
        EXPECT_EQ(button, kIdOk) << "code " << c.code;
        // A plain report leaves 2 in LastAnswer whatever button came back.
        EXPECT_EQ(reporter.LastAnswer, 2) << "code " << c.code;
        EXPECT_FALSE(host.quitRequested) << "code " << c.code;
    }
}

// Only the text varies for fatal codes; caption, buttons and icon follow the same rules as for
// plain codes.
struct FatalCase {
    int code;
    std::string argument;
    std::string text;
};

TEST(ReportMessage, FatalCodesEndTheProgram) {
    const FatalCase cases[] = {
        {1, "x", "Invalid function code\rx\r\rApplication error - terminating Shelvo."},
        {7, "x", "Memory Control Block error\r'x'\r\rApplication error - terminating Shelvo."},
        {703, "", "Insufficient memory\r\rApplication error - terminating Shelvo."},
    };
    for (const FatalCase& c : cases) {
        // No answer is queued, since nothing checked here depends on the button.
        FakeHost host;
        MessageReporter reporter(host);
        reporter.ReportMessage(c.code, c.argument);
        ASSERT_EQ(host.boxes.size(), 1u) << "code " << c.code;
        EXPECT_EQ(host.boxes[0].text, c.text) << "code " << c.code;
        EXPECT_EQ(host.boxes[0].caption, "-- Shelvo --    #" + std::to_string(c.code));
        EXPECT_EQ(host.boxes[0].buttons, MsgButtons::Ok) << "code " << c.code;
        EXPECT_EQ(host.boxes[0].icon, MsgIcon::Exclamation) << "code " << c.code;
        EXPECT_EQ(host.beeps, std::vector<MsgIcon>{MsgIcon::Exclamation}) << "code " << c.code;
        // A fatal report leaves 3 in LastAnswer and asks the host to end the program.
        EXPECT_EQ(reporter.LastAnswer, 3) << "code " << c.code;
        EXPECT_TRUE(host.quitRequested) << "code " << c.code;
    }
}

// One question: the button the host answers with, the buttons the box must offer and the value
// that answer must leave in LastAnswer.
struct QuestionCase {
    int code;
    std::string argument;
    int answer;
    MsgButtons buttons;
    std::string text;
    int lastAnswer;
};

// Questions use the question icon. On a Yes/No/Cancel box, Yes leaves 6, No leaves 7 and Cancel
// leaves 2 in LastAnswer.
TEST(ReportMessage, QuestionsStoreTheAnswer) {
    const QuestionCase cases[] = {
        {693, "", kIdYes, MsgButtons::YesNoCancel,
         "Items marked for deletion\r\r\rWrite the changes to disk?", 6},
        {693, "", kIdNo, MsgButtons::YesNoCancel,
         "Items marked for deletion\r\r\rWrite the changes to disk?", 7},
        {727, "", kIdCancel, MsgButtons::YesNoCancel,
         "Items marked for download\r\r\rWrite script file to disk?", 2},
        {731, "", kIdCancel, MsgButtons::YesNoCancel,
         "Suspected file corruption\rfound reading catalog file\r\r\rSave without corruption?", 2},
        {731, "", kIdNo, MsgButtons::YesNoCancel,
         "Suspected file corruption\rfound reading catalog file\r\r\rSave without corruption?", 7},
        {695, "", kIdNo, MsgButtons::YesNo,
         "Catalog write failed\rIgnoring will lose marked item information.\r\rIgnore anyway?", 7},
        {695, "", kIdYes, MsgButtons::YesNo,
         "Catalog write failed\rIgnoring will lose marked item information.\r\rIgnore anyway?", 6},
        {701, "c:\\ibmnet.cat", kIdYes, MsgButtons::YesNo,
         "File is unchanged\r'c:\\ibmnet.cat'\r\rWrite to Disk anyway?", 6},
        // A Yes/No box counts everything but Yes as No.
        {701, "a.cat", kIdCancel, MsgButtons::YesNo,
         "File is unchanged\r'a.cat'\r\rWrite to Disk anyway?", 7},
    };
    for (const QuestionCase& c : cases) {
        FakeHost host;
        host.answerNext(c.answer);
        MessageReporter reporter(host);
        int button = reporter.ReportMessage(c.code, c.argument);
        ASSERT_EQ(host.boxes.size(), 1u) << "code " << c.code;
        EXPECT_EQ(host.boxes[0].text, c.text) << "code " << c.code;
        EXPECT_EQ(host.boxes[0].caption, "-- Shelvo --    #" + std::to_string(c.code));
        EXPECT_EQ(host.boxes[0].buttons, c.buttons) << "code " << c.code;
        EXPECT_EQ(host.boxes[0].icon, MsgIcon::Question) << "code " << c.code;
        EXPECT_EQ(host.beeps, std::vector<MsgIcon>{MsgIcon::Question}) << "code " << c.code;
        // The result stays the raw answer even where LastAnswer maps it, as for Cancel on a Yes/No
        // box.
        EXPECT_EQ(button, c.answer) << "code " << c.code;
        EXPECT_EQ(reporter.LastAnswer, c.lastAnswer)
            << "code " << c.code << " answered " << c.answer;
        EXPECT_FALSE(host.quitRequested) << "code " << c.code;
    }
}

// Only the caption is checked, so no answer is queued.
TEST(ReportMessage, CaptionOf693HasFourBlanksBeforeTheNumberSign) {
    FakeHost host;
    MessageReporter reporter(host);
    reporter.ReportMessage(693, "");
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].caption, "-- Shelvo --    #693");
}

// A question answered Yes leaves 6, and the plain report after it overwrites that with 2, so only
// the latest report counts.
TEST(ReportMessage, LastAnswerIsZeroUntilTheFirstReportAndKeepsTheLatest) {
    FakeHost host;
    MessageReporter reporter(host);
    EXPECT_EQ(reporter.LastAnswer, 0);
    host.answerNext(kIdYes);
    reporter.ReportMessage(731, "");
    EXPECT_EQ(reporter.LastAnswer, 6);
    reporter.ReportMessage(2, "a");
    EXPECT_EQ(reporter.LastAnswer, 2);
}

// Arguments of 138 and 139 characters appear whole; those of 140 and 200 lose everything after the
// 139th.
TEST(ReportMessage, ArgumentIsCutToItsFirst139Characters) {
    struct Case {
        std::size_t length;
        std::size_t shown;
    };
    for (Case c : {Case{138, 138}, Case{139, 139}, Case{140, 139}, Case{200, 139}}) {
        std::string argument;
        // Cycling through a to z makes a cut in the wrong place change the visible text.
        for (std::size_t i = 0; i < c.length; ++i) argument += static_cast<char>('a' + i % 26);
        FakeHost host;
        MessageReporter reporter(host);
        reporter.ReportMessage(2, argument);
        ASSERT_EQ(host.boxes.size(), 1u);
        EXPECT_EQ(host.boxes[0].text, "File or Path not found\r'" + argument.substr(0, c.shown) +
                                          "'\r\rCanceling operation.")
            << "argument of " << c.length;
    }
}

// A path of the file system is UTF-8: the cut counts characters and never splits one, or the
// window would no longer read the text as UTF-8 and would garble every accented letter.
TEST(ReportMessage, TheCutNeverSplitsACharacter) {
    struct Case {
        const char* name;
        std::string argument;
        std::string shown;
    };
    const std::string e = "\xC3\xA9";  // é
    const std::string euro = "\xE2\x82\xAC";
    const std::string clef = "\xF0\x9D\x84\x9E";
    const std::string a138(138, 'a');
    // In the first case 138 letters plus é make exactly 139 characters, so "xyz" goes. An argument
    // that is not valid UTF-8, such as the Windows-1252 bytes or a leading stray continuation
    // byte, is cut by bytes: one stray byte plus 138 letters already reach 139, so the é after
    // them is dropped.
    const Case cases[] = {
        {"two-byte letter as the 139th character", a138 + e + "xyz", a138 + e},
        {"two-byte letter as the 140th character", a138 + "b" + e, a138 + "b"},
        {"accented letters throughout",
         [&] {
             std::string s;
             for (int i = 0; i < 150; ++i) s += e;
             return s;
         }(),
         [&] {
             std::string s;
             for (int i = 0; i < 139; ++i) s += e;
             return s;
         }()},
        {"three- and four-byte characters", a138 + euro + clef, a138 + euro},
        {"Windows-1252 bytes are characters of one byte", a138 + "\xE9\xE9\xE9", a138 + "\xE9"},
        {"a stray continuation byte makes it bytes", "\x82" + a138 + e, "\x82" + a138},
    };
    for (const Case& c : cases) {
        FakeHost host;
        MessageReporter reporter(host);
        reporter.ReportMessage(2, c.argument);
        ASSERT_EQ(host.boxes.size(), 1u) << c.name;
        EXPECT_EQ(host.boxes[0].text,
                  "File or Path not found\r'" + c.shown + "'\r\rCanceling operation.")
            << c.name;
    }
}

// The argument is copied into the text, not used as a format, so %s, %d, %n and the doubled %%
// come out unchanged.
TEST(ReportMessage, PercentSignsInTheArgumentAreShownAsTheyAre) {
    FakeHost host;
    MessageReporter reporter(host);
    reporter.ReportMessage(2, "/tmp/100%s%d%n%%.cat");
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text,
              "File or Path not found\r'/tmp/100%s%d%n%%.cat'\r\rCanceling operation.");
}

// Code 36 with the longest argument that is not cut shows the whole text arrives, with no limit on
// the combined length.
TEST(ReportMessage, ALongPathMakesALongMessageWithoutOtherCuts) {
    // 139 characters of argument plus a text of the table: more than any 100-byte buffer.
    std::string argument(139, 'p');
    FakeHost host;
    MessageReporter reporter(host);
    reporter.ReportMessage(36, argument);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text,
              "Sharing buffer overflow\r'" + argument + "'\r\rCanceling operation.");
}

// Strings fetched with LoadText before a report must keep their values after it.
TEST(ReportMessage, TextsTheCallerLoadedSurviveAReport) {
    FakeHost host;
    MessageReporter reporter(host);
    const std::string mask = LoadText(10);
    const std::string name = LoadText(21);
    reporter.ReportMessage(731, "");
    EXPECT_EQ(mask, "*.cat");
    EXPECT_EQ(name, "shelvo.ini");
}

}  // namespace
}  // namespace shelvo
