/*
 * Tests the Write D/L File command over a five-entry catalog. Entries are marked for download one
 * by one, and the scripted Write D/L dialogs inspect and edit the DownloadRecord before pressing
 * OK through WriteDLActions. The results are read from the request file five.dow in the scratch
 * directory, the DownloadCount and SaveBusy state, and whether the command is enabled. Further
 * tests cover Cancel, help mode, a dialog that cannot be created, the request written from the
 * exit check, and a failed write that keeps the dialog open.
 */
#include <gtest/gtest.h>

#include "MainWindowHarness.h"

namespace shelvo::test {
namespace {

// "&Write D/L File" over a catalog of five entries F1.ZIP to F5.ZIP, the request file going
// into the scratch directory.
class WriteDownloadTest : public ::testing::Test {
protected:
    Harness h;
    void SetUp() override {
        // Both the catalog and the section directories point at the scratch directory, which is
        // where five.dow is written.
        h.main.settings().Record.CatalogDir = h.dir.path();
        h.main.settings().Record.SectionDir = h.dir.path();
        h.open(h.catalog("five.cat", {5}));
    }
    void markDownloadAt(int number) {
        // Starting from the first entry, number − 1 PageDowns reach the entry, and marking it
        // leaves it current.
        h.main.dispatch(kCmdFirstEntry);
        for (int n = 1; n < number; ++n) h.main.dispatch(kCmdPageDown);
        h.main.dispatch(kCmdMarkDownload);
    }
    std::string record(int n) {
        // One request in the file: the file name in lower case, then entryId(n), then the download
        // line.
        return "DL 1\r\nBRO/LIB:ALL/LONG f" + std::to_string(n) + ".zip" + entryId(n) +
               "\r\nDOW /PROTO:B\r\n";
    }
    // The request file takes the catalog's name with the .dow extension.
    std::string requestFile() { return readFile(h.dir.file("five.dow")); }
    bool writeDlGrayed() {
        return !h.view.menuEnabled(kCmdWriteDL) && !h.view.buttonEnabled(kCmdWriteDL) &&
               !h.main.isEnabled(kCmdWriteDL);
    }
};

TEST_F(WriteDownloadTest, RejectingOneLeavesItMarkedAndTheCommandEnabled) {
    for (int n : {2, 4, 5}) markDownloadAt(n);  // the current entry is F5.ZIP
    std::int16_t busyWhileWriting = 0;
    // ORs SaveBusy at each pump, so a 1 shows that the flag was set at some point during the
    // write.
    h.host.onPump = [&] { busyWhileWriting |= h.state().SaveBusy; };
    h.dialogs.writeDLs.push_back([](DownloadRecord& r, WriteDLActions& actions) {
        EXPECT_EQ(r.DownloadLines.lines.size(), 3u);
        EXPECT_EQ(r.DownloadLines.lines[1], "f4.zip\t00:01\t1000\t3");
        // Index 1 is F4.ZIP's line, and moving it to Rejected leaves F2 and F5 to be written.
        r.DownloadLines.selected = {1};
        actions.MoveToRejected();
        EXPECT_TRUE(actions.Ok());
        return DialogResult::Ok;
    });
    EXPECT_TRUE(h.main.dispatch(kCmdWriteDL));
    EXPECT_EQ(requestFile(), record(2) + record(5));
    EXPECT_EQ(busyWhileWriting, 1);
    EXPECT_EQ(h.state().SaveBusy, 0);
    // F4.ZIP keeps its mark, so one download remains and Write D/L stays enabled.
    EXPECT_EQ(h.state().DownloadCount, 1);
    EXPECT_FALSE(writeDlGrayed());
    // The current entry was requested: checked and grayed, and its button disabled.
    EXPECT_TRUE(h.view.menuChecked(kCmdMarkDownload));
    EXPECT_FALSE(h.view.menuEnabled(kCmdMarkDownload));
    EXPECT_FALSE(h.view.buttonEnabled(kCmdMarkDownload));

    h.dialogs.writeDLs.push_back([](DownloadRecord& r, WriteDLActions& actions) {
        // The second time, only the still-marked F4.ZIP is listed.
        EXPECT_EQ(r.DownloadLines.lines, std::vector<std::string>{"f4.zip\t00:01\t1000\t3"});
        EXPECT_TRUE(actions.Ok());
        return DialogResult::Ok;
    });
    h.main.dispatch(kCmdWriteDL);
    // The second write appends to the file rather than replacing it.
    EXPECT_EQ(requestFile(), record(2) + record(5) + record(4));
    EXPECT_EQ(h.state().DownloadCount, 0);
    EXPECT_TRUE(writeDlGrayed());
}

TEST_F(WriteDownloadTest, CancelWritesNothingAndHelpModeShowsTopic269) {
    markDownloadAt(1);
    h.main.dispatch(kCmdWriteDL);  // unscripted: cancelled
    EXPECT_EQ(h.dialogs.writeDLRecords.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(h.dir.file("five.dow")));
    EXPECT_EQ(h.state().DownloadCount, 1);

    // Help mode shows topic 269 without opening the dialog, as the unchanged record count shows.
    h.main.dispatchHelp(kCmdWriteDL);
    EXPECT_EQ(h.host.helpTopics, std::vector<int>{269});
    EXPECT_EQ(h.dialogs.writeDLRecords.size(), 1u);

    h.dialogs.writeDLs.push_back(
        [](DownloadRecord&, WriteDLActions&) { return DialogResult::CannotCreate; });
    h.main.dispatch(kCmdWriteDL);
    ASSERT_FALSE(h.host.boxes.empty());
    EXPECT_NE(h.host.boxes.back().caption.find("#679"), std::string::npos);
}

TEST_F(WriteDownloadTest, TheCloseCheckWritesTheRequestAndThenCloses) {
    markDownloadAt(3);
    h.host.answerNext(kIdYes);  // 727: write the script file?
    h.dialogs.writeDLs.push_back([](DownloadRecord&, WriteDLActions& actions) {
        EXPECT_TRUE(actions.Ok());
        return DialogResult::Ok;
    });
    // Exiting with a download still marked asks first. Yes opens the dialog, and its OK writes the
    // file before the quit.
    h.main.dispatch(kCmdExit);
    EXPECT_TRUE(h.host.quitRequested);
    EXPECT_EQ(requestFile(), record(3));
}

TEST_F(WriteDownloadTest, AFailedWriteKeepsTheDialogOpenAndTheMarks) {
    markDownloadAt(1);
    h.dir.write("five.dow", "earlier\r\n");
    h.dialogs.writeDLs.push_back([this](DownloadRecord&, WriteDLActions& actions) {
        // The first OK meets the armed Rename failure and returns false, leaving the dialog open
        // and SaveBusy cleared. The second OK then succeeds.
        h.fs.failNth(FaultFileSystem::Op::Rename, 1, 5);
        EXPECT_FALSE(actions.Ok()) << "the dialog stays open";
        EXPECT_EQ(h.state().SaveBusy, 0);
        EXPECT_TRUE(actions.Ok()) << "pressed again once the cause is gone";
        return DialogResult::Ok;
    });
    h.main.dispatch(kCmdWriteDL);
    // The earlier content survives the failed attempt, and the successful write appends after it.
    EXPECT_EQ(requestFile(), "earlier\r\n" + record(1));
    EXPECT_EQ(h.state().DownloadCount, 0);
}

}  // namespace
}  // namespace shelvo::test
