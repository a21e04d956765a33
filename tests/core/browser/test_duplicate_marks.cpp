/*
 * Tests the commands that set delete marks on duplicate and superseded entries and clear them.
 * Each test works on a Harness: a main window over a fake host, a recording view and scripted
 * dialogs. Commands go through dispatch as menu picks would. Results are read back from each
 * entry's DeleteMark, the DeleteCount in the window state, the host's message boxes and progress
 * dialog, and the view's menu checks and buttons.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MainWindowHarness.h"

namespace shelvo::test {
namespace {

// One record of library 1 with its own file name, size and date.
std::string record(const std::string& name, const std::string& size, const std::string& date) {
    // Every record has the same id line and text, so records differ only in file name, size and
    // date.
    return "[70001,1] Lib: 1\r\n" + name + "/Bin  Bytes: " + size + ", Count: 5, " + date +
           "\r\n\r\nTitle\r\nKeywords: k\r\n\r\nDescription\r\n\r\n";
}

// One capture with the same header and closing line that tapcisCatalog writes. The caller adds the
// blank line that ends the catalog.
std::string capture(const std::vector<std::string>& records) {
    std::string text = "LIB 1\r\n!LONG!\r\n\r\n";
    for (const std::string& r : records) text += r;
    return text + "LIB 1 !\b\r\n";
}

class DuplicateMarks : public ::testing::Test {
protected:
    Harness h;
    // The same capture of three files twice: entries 0 to 2 are the extra copies.
    void openTwice() {
        h.open(h.dir.write("twice.cat", tapcisCatalog({3}) + tapcisCatalog({3})));
        ASSERT_EQ(h.model().entries.count(), 6);
    }
    // The indexes of the entries whose DeleteMark is 1.
    std::vector<int> marked() {
        std::vector<int> out;
        for (std::int32_t i = 0; i < h.model().entries.count(); ++i) {
            if (h.model().entries.at(i)->DeleteMark == 1) out.push_back(i);
        }
        return out;
    }
    // Empty when no message box has been shown.
    std::string lastBox() { return h.host.boxes.empty() ? "" : h.host.boxes.back().text; }
};

TEST_F(DuplicateMarks, GrayedWithoutACatalog) {
    for (int command : {kCmdMarkDuplicates, kCmdMarkSuperseded, kCmdClearDeleteMarks}) {
        EXPECT_FALSE(h.main.isEnabled(command)) << command;
    }
    openTwice();
    for (int command : {kCmdMarkDuplicates, kCmdMarkSuperseded, kCmdClearDeleteMarks}) {
        EXPECT_TRUE(h.main.isEnabled(command)) << command;
    }
}

TEST_F(DuplicateMarks, MarksEveryExtraCopyKeepsEarlierMarksAndSaysHowManyInHowManyGroups) {
    openTwice();
    h.main.dispatch(kCmdFirstEntry);
    h.main.dispatch(kCmdPageDown);
    h.main.dispatch(kCmdMarkDelete);  // entry 1 by hand
    h.main.dispatch(kCmdLastEntry);
    h.main.dispatch(kCmdMarkDelete);  // entry 5, a kept copy, stays marked too
    h.main.dispatch(kCmdFirstEntry);
    ASSERT_TRUE(h.main.dispatch(kCmdMarkDuplicates));

    // Entries 0 and 2 are the new marks and entry 1 was already marked, giving "2 ... 1 more".
    // There are 3 groups, one per file that appears twice. Entry 5 keeps its hand mark but is not
    // counted, as it is a kept copy.
    EXPECT_EQ(marked(), (std::vector<int>{0, 1, 2, 5}));
    EXPECT_EQ(h.state().DeleteCount, 4);
    EXPECT_EQ(lastBox(),
              "2 entries marked for deletion in 3 groups of duplicate entries. 1 more was "
              "marked already.");
    // The current entry was among them: its menu item and button show the mark.
    EXPECT_TRUE(h.view.menuChecked(kCmdMarkDelete));
    EXPECT_TRUE(h.view.buttonDown(kCmdMarkDelete));
    // The progress dialog is closed and SortBusy is back to 0 once the command returns.
    ASSERT_NE(h.host.lastProgress(), nullptr);
    EXPECT_TRUE(h.host.lastProgress()->closed);
    EXPECT_EQ(h.state().SortBusy, 0);

    // Nothing new the second time.
    h.main.dispatch(kCmdMarkDuplicates);
    EXPECT_EQ(h.state().DeleteCount, 4);
    EXPECT_EQ(lastBox(),
              "0 entries marked for deletion in 3 groups of duplicate entries. 3 more were "
              "marked already.");
}

TEST_F(DuplicateMarks, CancelMarksNothing) {
    openTwice();
    h.host.cancelAtPump(2);  // the first pump after the dialog opened
    h.main.dispatch(kCmdMarkDuplicates);
    // Cancelling leaves no mark, and the progress dialog does not stay open.
    EXPECT_TRUE(marked().empty());
    EXPECT_EQ(h.state().DeleteCount, 0);
    EXPECT_EQ(lastBox(), "The search for duplicate entries was cancelled. No entry was marked.");
    EXPECT_FALSE(h.host.progressOpen());
}

TEST_F(DuplicateMarks, SupersededAreMarkedOnlyByTheirOwnCommand) {
    h.open(h.dir.write(
        "versions.cat",
        capture({record("TOOL.ZIP", "100", "01-Feb-93"), record("TOOL.ZIP", "200", "05-Mar-94")}) +
            capture({record("TOOL.ZIP", "200", "05-Mar-94")}) + "\r\n"));
    ASSERT_EQ(h.model().entries.count(), 3);
    h.main.dispatch(kCmdMarkDuplicates);
    // Only the second 200-byte TOOL.ZIP of 05-Mar-94 matches another entry in size and date, so
    // duplicates marks entry 1. Entry 0, the same file at 100 bytes and an earlier date, is left.
    EXPECT_EQ(marked(), std::vector<int>{1});
    h.main.dispatch(kCmdMarkSuperseded);
    // Superseded marks the older version, entry 0, which Mark Duplicates did not.
    EXPECT_EQ(marked(), (std::vector<int>{0, 1}));
    EXPECT_EQ(lastBox(), "1 entry marked for deletion in 1 group of superseded entries.");

    // The catalog has marks, so opening another asks whether to save it first; the scripted No
    // discards them.
    h.host.answerNext(kIdNo);  // leave the marked catalog without saving it
    h.open(h.dir.write("single.cat", capture({record("ONE.ZIP", "1", "01-Feb-93")}) + "\r\n"));
    h.main.dispatch(kCmdMarkSuperseded);
    EXPECT_EQ(lastBox(), "No superseded entries were found.");
}

TEST_F(DuplicateMarks, ClearAsksFirstAndRemovesEveryDeleteMark) {
    openTwice();
    h.main.dispatch(kCmdClearDeleteMarks);
    // With no marks, clearing only says so and asks nothing.
    EXPECT_EQ(lastBox(), "No entry is marked for deletion.");

    h.main.dispatch(kCmdMarkDuplicates);
    // Answering No keeps all three marks.
    h.host.answerNext(kIdNo);
    h.main.dispatch(kCmdClearDeleteMarks);
    EXPECT_EQ(lastBox(), "Clear the delete marks of 3 entries?");
    EXPECT_EQ(h.host.boxes.back().buttons, MsgButtons::YesNo);
    EXPECT_EQ(h.state().DeleteCount, 3);

    h.host.answerNext(kIdYes);
    h.main.dispatch(kCmdClearDeleteMarks);
    EXPECT_TRUE(marked().empty());
    EXPECT_EQ(h.state().DeleteCount, 0);
    // The current entry loses its mark, so its menu item is unchecked and its button is up.
    EXPECT_FALSE(h.view.menuChecked(kCmdMarkDelete));
    EXPECT_FALSE(h.view.buttonDown(kCmdMarkDelete));
}

}  // namespace
}  // namespace shelvo::test
