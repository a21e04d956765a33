/*
 * Drives the main window through its harness to check the download and delete marks on the current
 * entry, and the close check that acts on them. MarkTest opens a five-entry catalog before each
 * test and marks an entry by walking to it with First and Page Down. It then reads back the menu
 * item, the toolbar button and the window's own enabled state, which must all agree.
 * CloseCheckTest queues answers for message boxes and the request dialog before calling CanClose.
 * It then compares the box codes shown, how often the catalog writer's progress dialog opened, the
 * file on disk, and the window's busy flags and counts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "MainWindowHarness.h"
#include "catfile/CatalogWriter.h"

namespace shelvo::test {
namespace {

class MarkTest : public ::testing::Test {
protected:
    Harness h;
    void SetUp() override { h.open(h.catalog("five.cat", {5})); }
    // Numbers count from 1 in catalog order: number 3 is First, then two Page Downs. Marking
    // toggles, so a second call on the same number removes the mark, which the first test relies
    // on.
    void markDownloadAt(int number) {
        h.main.dispatch(kCmdFirstEntry);
        for (int n = 1; n < number; ++n) h.main.dispatch(kCmdPageDown);
        h.main.dispatch(kCmdMarkDownload);
    }
    // True only when all three agree on enabled. writeDlGrayed is not its plain negation: a mixed
    // state makes both helpers false, so either check fails.
    bool writeDlEnabled() {
        return h.view.menuEnabled(kCmdWriteDL) && h.view.buttonEnabled(kCmdWriteDL) &&
               h.main.isEnabled(kCmdWriteDL);
    }
    bool writeDlGrayed() {
        return !h.view.menuEnabled(kCmdWriteDL) && !h.view.buttonEnabled(kCmdWriteDL) &&
               !h.main.isEnabled(kCmdWriteDL);
    }
};

TEST_F(MarkTest, WriteDlStaysEnabledUntilTheLastDownloadMarkIsRemoved) {
    EXPECT_TRUE(writeDlGrayed());
    markDownloadAt(1);
    EXPECT_TRUE(writeDlEnabled());
    markDownloadAt(3);
    markDownloadAt(5);
    EXPECT_EQ(h.state().DownloadCount, 3);

    // Removing any mark but the last leaves the count above zero, so Write DL stays enabled at
    // counts 2 and 1 and grays only at 0.
    markDownloadAt(3);  // unmark one
    EXPECT_EQ(h.state().DownloadCount, 2);
    EXPECT_TRUE(writeDlEnabled());
    markDownloadAt(1);
    EXPECT_TRUE(writeDlEnabled());
    markDownloadAt(5);
    EXPECT_EQ(h.state().DownloadCount, 0);
    EXPECT_TRUE(writeDlGrayed());
}

TEST_F(MarkTest, MarksShowInMenuButtonsAndFollowTheCurrentEntry) {
    h.main.dispatch(kCmdMarkDownload);
    EXPECT_TRUE(h.view.menuChecked(kCmdMarkDownload));
    EXPECT_TRUE(h.view.buttonDown(kCmdMarkDownload));
    // The mark change repaints the entry without erasing the background, and that repaint is the
    // last thing the view logged.
    EXPECT_EQ(h.view.log.back(), "repaint:noerase");
    h.main.dispatch(kCmdMarkDelete);
    EXPECT_TRUE(h.view.menuChecked(kCmdMarkDelete));
    EXPECT_TRUE(h.view.buttonDown(kCmdMarkDelete));
    EXPECT_EQ(h.state().DeleteCount, 1);

    // The next entry carries no marks, so the items and buttons follow the new current entry
    // rather than the counts.
    h.main.dispatch(kCmdPageDown);
    EXPECT_FALSE(h.view.menuChecked(kCmdMarkDownload));
    EXPECT_FALSE(h.view.buttonDown(kCmdMarkDownload));
    EXPECT_FALSE(h.view.menuChecked(kCmdMarkDelete));
    EXPECT_FALSE(h.view.buttonDown(kCmdMarkDelete));

    h.main.dispatch(kCmdPageUp);
    EXPECT_TRUE(h.view.menuChecked(kCmdMarkDownload));
    EXPECT_TRUE(h.view.buttonDown(kCmdMarkDelete));
    h.main.dispatch(kCmdMarkDelete);
    EXPECT_EQ(h.state().DeleteCount, 0);
    EXPECT_FALSE(h.view.buttonDown(kCmdMarkDelete));
}

TEST_F(MarkTest, ARequestedEntryShowsCheckedAndGrayedAndCannotBeToggled) {
    h.main.dispatch(kCmdPageDown);
    // A download mark of 2 is the requested state this test names. It is set directly on the
    // entry, so the count is not raised; moving away and back makes the view read the entry again.
    h.cat().CurrentEntry()->DownloadMark = 2;
    h.main.dispatch(kCmdPageUp);
    h.main.dispatch(kCmdPageDown);
    EXPECT_TRUE(h.view.menuChecked(kCmdMarkDownload));
    EXPECT_FALSE(h.view.menuEnabled(kCmdMarkDownload));
    EXPECT_TRUE(h.view.buttonDown(kCmdMarkDownload));
    EXPECT_FALSE(h.view.buttonEnabled(kCmdMarkDownload));

    // dispatch reports false because the item is disabled, and a direct ToggleDownloadMark refuses
    // too, so the mark stays 2 and the count stays 0.
    EXPECT_FALSE(h.main.dispatch(kCmdMarkDownload));  // the Insert key does nothing
    h.cat().ToggleDownloadMark();                     // nor does a stray call
    EXPECT_EQ(h.cat().CurrentEntry()->DownloadMark, 2);
    EXPECT_EQ(h.state().DownloadCount, 0);

    h.main.dispatch(kCmdPageDown);  // an ordinary entry enables the item again
    EXPECT_TRUE(h.view.menuEnabled(kCmdMarkDownload));
    EXPECT_TRUE(h.main.dispatch(kCmdMarkDownload));
}

// The close check, answer by answer, with the real catalog and request writers; the
// fault-injecting file system makes a write fail.
class CloseCheckTest : public MarkTest {
protected:
    // How often the catalog writer ran: each run opens its progress dialog.
    std::size_t writes() const {
        // Counts progress dialogs by caption, so dialogs from other operations are not counted as
        // writes.
        return static_cast<std::size_t>(
            std::count_if(h.host.progresses.begin(), h.host.progresses.end(),
                          [](const auto& p) { return p->caption == kWritingCaption; }));
    }
};

TEST_F(CloseCheckTest, RefusesWithoutAskingWhileBusy) {
    h.main.dispatch(kCmdMarkDelete);
    // Each busy flag is set alone and cleared before the next, so a failure points at one flag,
    // and no box may appear for any of them.
    for (std::int16_t CatWindowState::*flag :
         {&CatWindowState::Reading, &CatWindowState::SaveBusy, &CatWindowState::SortBusy}) {
        h.state().*flag = 1;
        EXPECT_FALSE(h.cat().CanClose());
        h.state().*flag = 0;
    }
    EXPECT_TRUE(h.host.boxes.empty());
}

TEST_F(CloseCheckTest, NothingMarkedClosesWithoutQuestions) {
    EXPECT_TRUE(h.cat().CanClose());
    EXPECT_TRUE(h.host.boxes.empty());
}

TEST_F(CloseCheckTest, DeleteMarksAnswered) {
    struct Case {
        const char* what;
        std::vector<int> answers;
        bool corrupt;
        bool writeFails;
        bool mayClose;
        std::vector<std::string> boxes;
        std::size_t writes;
    };
    // A failed write is reported by the writer (715: the disk is full), then 695 asks
    // whether to close all the same.
    const Case cases[] = {
        {"Cancel keeps the catalog", {kIdCancel}, false, false, false, {"#693"}, 0},
        {"No closes without writing", {kIdNo}, false, false, true, {"#693"}, 0},
        {"Yes writes and closes", {kIdYes}, false, false, true, {"#693"}, 1},
        {"Yes, write fails, ignore",
         {kIdYes, kIdOk, kIdYes},
         false,
         true,
         true,
         {"#693", "#715", "#695"},
         1},
        {"Yes, write fails, keep",
         {kIdYes, kIdOk, kIdNo},
         false,
         true,
         false,
         {"#693", "#715", "#695"},
         1},
        {"Yes, corrupt, Cancel", {kIdYes, kIdCancel}, true, false, false, {"#693", "#731"}, 0},
        {"Yes, corrupt, No: close unsaved",
         {kIdYes, kIdNo},
         true,
         false,
         true,
         {"#693", "#731"},
         0},
        {"Yes, corrupt, Yes: save", {kIdYes, kIdYes}, true, false, true, {"#693", "#731"}, 1},
    };
    // Each case first toggles this mark off, rewrites and reopens the file, then marks it again.
    // Every case therefore starts with one delete mark on a file that matches its read.
    h.main.dispatch(kCmdMarkDelete);
    const std::string path = h.main.CurrentFile;
    std::int16_t saveBusyWhileWriting = 0;
    // The pump runs while the writer's progress dialog is open, so OR-ing SaveBusy here records
    // whether the flag was up during the write.
    h.host.onPump = [&] { saveBusyWhileWriting |= h.state().SaveBusy; };
    for (const Case& c : cases) {
        h.host.boxes.clear();
        h.host.progresses.clear();
        saveBusyWhileWriting = 0;
        // The catalog put back as it was, and read again: the window replaces only the file
        // it read, and asks before replacing one changed behind its back.
        h.main.dispatch(kCmdMarkDelete);
        h.dir.write("five.cat", tapcisCatalog({5}));
        h.open(path);
        h.main.dispatch(kCmdMarkDelete);
        h.host.boxes.clear();
        h.host.progresses.clear();
        const std::string before = readFile(path);
        // With this flag set, a Yes brings box 731. Its answer then picks Cancel, closing unsaved,
        // or saving.
        h.main.SuspectedCorruption = c.corrupt ? 1 : 0;
        // Faults from the previous case are cleared first, so only the failing cases write into a
        // faulty file system.
        h.fs.clearFaults();
        if (c.writeFails) h.fs.failFrom(FaultFileSystem::Op::Write, 1, 39);
        for (int answer : c.answers) h.host.answerNext(answer);
        EXPECT_EQ(h.cat().CanClose(), c.mayClose) << c.what;
        EXPECT_EQ(h.host.codes(), c.boxes) << c.what;
        EXPECT_EQ(writes(), c.writes) << c.what;
        // Only a write that went through changes the file: the marked entry is gone.
        const bool written = c.writes == 1 && !c.writeFails;
        // In the failing cases the writer ran, yet the file must still read as before.
        EXPECT_EQ(readFile(path) != before, written) << c.what;
        if (c.writes == 1) {
            EXPECT_EQ(saveBusyWhileWriting, 1) << c.what;
        }
        // Whatever the answer, CanClose leaves the busy flag down, the mark counted and the same
        // file current; it only decides whether closing may go on.
        EXPECT_EQ(h.state().SaveBusy, 0) << c.what;
        EXPECT_EQ(h.state().DeleteCount, 1) << c.what;
        EXPECT_EQ(h.main.CurrentFile, path) << c.what;
    }
    h.fs.clearFaults();
    EXPECT_GT(h.view.focusCalls, 0);
}

TEST_F(CloseCheckTest, DownloadMarksAnswered) {
    h.main.dispatch(kCmdMarkDownload);

    // Cancel refuses the close and No allows it; neither one opens the request dialog.
    h.host.answerNext(kIdCancel);
    EXPECT_FALSE(h.cat().CanClose());
    h.host.answerNext(kIdNo);
    EXPECT_TRUE(h.cat().CanClose());
    EXPECT_TRUE(h.dialogs.writeDLRecords.empty());

    // Yes opens the request dialog with the save flag up; cancelled there, the close goes on,
    // so the program can always be left.
    std::int16_t busy = 0;
    h.dialogs.writeDLs.push_back([&](DownloadRecord&, WriteDLActions&) {
        // Captured inside the dialog to show that the save flag is up while it runs.
        busy = h.state().SaveBusy;
        return DialogResult::Cancel;
    });
    h.host.answerNext(kIdYes);
    EXPECT_TRUE(h.cat().CanClose());
    EXPECT_EQ(h.dialogs.writeDLRecords.size(), 1u);
    EXPECT_EQ(busy, 1);
    EXPECT_EQ(h.state().SaveBusy, 0);
    // Cancelling the request dialog leaves the download mark and its count as they were.
    EXPECT_EQ(h.state().DownloadCount, 1);
}

// Yes to the download question while the request file cannot be written: after the box that
// says so, the delete question still comes, and its answer decides.
TEST_F(CloseCheckTest, AFailedRequestWriteGoesOnToTheDeleteQuestion) {
    h.main.settings().Record.CatalogDir = h.dir.path();
    h.main.dispatch(kCmdMarkDownload);
    h.main.dispatch(kCmdMarkDelete);
    auto failingRequest = [this](DownloadRecord&, WriteDLActions& actions) {
        // The fault is set only inside the dialog, so Ok's write is the one that fails. It is
        // cleared before returning, so the later boxes and steps run without it.
        h.fs.failFrom(FaultFileSystem::Op::CreateTemp, 1, 5);
        EXPECT_FALSE(actions.Ok());
        h.fs.clearFaults();
        return DialogResult::Cancel;
    };
    h.dialogs.writeDLs.push_back(failingRequest);
    h.host.answerNext(kIdYes);     // 727
    h.host.answerNext(kIdOk);      // the failed write
    h.host.answerNext(kIdCancel);  // 693
    EXPECT_FALSE(h.cat().CanClose());
    // The failed request write gets its own box between the download question and the delete
    // question.
    EXPECT_EQ(h.host.codes(), (std::vector<std::string>{"#727", "#5", "#693"}));

    h.host.boxes.clear();
    h.dialogs.writeDLs.push_back(failingRequest);
    h.host.answerNext(kIdYes);
    h.host.answerNext(kIdOk);
    h.host.answerNext(kIdNo);
    // No to the delete question closes, and the failed request write left no request file behind.
    EXPECT_TRUE(h.cat().CanClose());
    EXPECT_EQ(h.host.codes(), (std::vector<std::string>{"#727", "#5", "#693"}));
    EXPECT_EQ(h.state().SaveBusy, 0);
    EXPECT_EQ(h.state().DownloadCount, 1);
    EXPECT_FALSE(std::filesystem::exists(h.dir.file("five.dow")));
}

TEST_F(CloseCheckTest, DownloadQuestionComesBeforeTheDeleteQuestion) {
    h.main.dispatch(kCmdMarkDownload);
    h.main.dispatch(kCmdMarkDelete);
    // Both questions are answered No; the recorded codes show the download question asked first.
    h.host.answerNext(kIdNo);
    h.host.answerNext(kIdNo);
    EXPECT_TRUE(h.cat().CanClose());
    EXPECT_EQ(h.host.codes(), (std::vector<std::string>{"#727", "#693"}));
}

}  // namespace
}  // namespace shelvo::test
