#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "MainWindowHarness.h"

namespace shelvo::test {
namespace {

const std::string kCaption = "-- Shelvo --  ";

class OpenTest : public ::testing::Test {
protected:
    Harness h;
    std::string first;

    // A loaded catalog of two captures (entries 1-2 and 3-5) with a download mark on
    // entry 4, the current one after the open is entry 3.
    void loadFirst() {
        first = h.catalog("first.cat", {2, 3});
        h.open(first);
        ASSERT_EQ(h.currentNumber(), 3);
        h.main.dispatch(kCmdPageDown);
        h.main.dispatch(kCmdMarkDownload);
        ASSERT_EQ(h.state().DownloadCount, 1);
    }
    std::string lastBoxCaption() { return h.host.boxes.empty() ? "" : h.host.boxes.back().caption; }
};

TEST_F(OpenTest, ReplaceOpensOnTheNewestSessionAndEnablesTheCatalogCommands) {
    EXPECT_FALSE(h.main.isEnabled(kCmdSave));
    std::string path = h.catalog("two.cat", {2, 3});
    h.open(path);
    EXPECT_EQ(h.main.CurrentFile, path);
    EXPECT_EQ(h.view.title, kCaption + path);
    EXPECT_EQ(h.currentNumber(), 3);
    EXPECT_EQ(h.state().Reading, 0);
    EXPECT_EQ(h.state().SortOrder, kSortStandard);
    for (int command : {kCmdSave, kCmdSaveAs, kCmdCopy, kCmdFind, kCmdSearchAgain, kCmdMarkDownload,
                        kCmdMarkDelete, kCmdSortDate}) {
        EXPECT_TRUE(h.view.menuEnabled(command)) << command;
    }
    EXPECT_FALSE(h.view.menuEnabled(kCmdWriteDL));
    EXPECT_TRUE(h.view.buttonEnabled(kCmdFirstEntry));
    EXPECT_FALSE(h.view.buttonEnabled(kCmdWriteDL));
    EXPECT_TRUE(h.view.menuChecked(kCmdSortStandard));
    EXPECT_FALSE(h.view.menuChecked(kCmdSortLibrary));
    EXPECT_EQ(h.main.RecentFiles[0], path);
    EXPECT_EQ(std::filesystem::current_path().string(), h.dir.path());
    EXPECT_TRUE(h.host.boxes.empty());
    // The catalog lies in the temp directory, which has no section file.
    EXPECT_EQ(h.view.status(1, 1), "  Section file missing");
}

TEST_F(OpenTest, AMissingFileGivesCodeTwoAndChangesNothing) {
    loadFirst();
    std::string missing = h.dir.file("gone.cat");
    h.open(missing);
    ASSERT_EQ(h.host.boxes.size(), 1u);
    EXPECT_EQ(h.host.boxes[0].text.substr(0, 24), "File or Path not found\r'");
    EXPECT_NE(h.host.boxes[0].text.find(missing), std::string::npos);
    EXPECT_NE(lastBoxCaption().find("#2"), std::string::npos);
    EXPECT_EQ(h.main.CurrentFile, first);
    EXPECT_EQ(h.view.title, kCaption + first);
    EXPECT_EQ(h.model().entries.count(), 5);
    EXPECT_EQ(h.state().DownloadCount, 1);
    EXPECT_EQ(h.currentNumber(), 4);
}

TEST_F(OpenTest, AMissingDirectoryGivesCodeThree) {
    h.open(h.dir.file("nodir/gone.cat"));
    ASSERT_EQ(h.host.boxes.size(), 1u);
    EXPECT_NE(lastBoxCaption().find("#3"), std::string::npos);
}

// A directory named on the command line or in the recent list: the open fails at once with
// the error of opening it, without asking about the marks of the loaded catalog.
TEST_F(OpenTest, ADirectoryFailsBeforeTheCloseCheck) {
    loadFirst();
    const std::string dir = h.dir.file("archive.cat");
    std::filesystem::create_directory(dir);
    h.open(dir);
    ASSERT_EQ(h.host.boxes.size(), 1u);
    EXPECT_NE(lastBoxCaption().find("#5"), std::string::npos);
    EXPECT_NE(h.host.boxes[0].text.find(dir), std::string::npos);
    EXPECT_EQ(h.main.CurrentFile, first);
    EXPECT_EQ(h.model().entries.count(), 5);
    EXPECT_EQ(h.state().DownloadCount, 1);
}

TEST_F(OpenTest, CancelToTheCloseCheckLeavesTheCatalogUntouched) {
    loadFirst();
    h.host.answerNext(kIdCancel);
    h.open(h.catalog("second.cat", {1}));
    EXPECT_EQ(h.main.CurrentFile, first);
    EXPECT_EQ(h.model().entries.count(), 5);
    EXPECT_EQ(h.state().DownloadCount, 1);
    EXPECT_EQ(h.state().Reading, 0);
}

TEST_F(OpenTest, ReplaceResetsCountsAndMarks) {
    loadFirst();
    h.main.dispatch(kCmdMarkDelete);
    h.host.answerNext(kIdNo);  // 727
    h.host.answerNext(kIdNo);  // 693
    h.open(h.catalog("second.cat", {1}));
    EXPECT_EQ(h.model().entries.count(), 1);
    EXPECT_EQ(h.state().DownloadCount, 0);
    EXPECT_EQ(h.state().DeleteCount, 0);
    EXPECT_FALSE(h.view.menuEnabled(kCmdWriteDL));
    EXPECT_EQ(h.view.status(0, 3), "1");
    EXPECT_EQ(h.view.status(2, 3), "1") << "one session";
}

// Every way a replace-mode read can fail leaves an empty window with the catalog commands
// grayed and the bare caption as title.
TEST_F(OpenTest, FailedReplaceReadsLeaveAnEmptyGrayedWindow) {
    struct Case {
        const char* what;
        std::string content;
        std::string code;
        int cancelAtPump;
    };
    const Case cases[] = {
        {"empty file", "", "#697", 0},
        {"no entries", "just text\r\nno records\r\n", "#697", 0},
        {"short capture", "LIB 1\r\n!SHORT!\r\n" + entryRecord(1), "#699", 0},
        {"cancelled", tapcisCatalog({3}), "#705", 1},
    };
    for (const Case& c : cases) {
        loadFirst();
        h.host.boxes.clear();
        h.host.answerNext(kIdNo);  // the close check's 727
        if (c.cancelAtPump) h.host.cancelAtPump(c.cancelAtPump);
        h.open(h.dir.write("bad.cat", c.content));
        EXPECT_NE(lastBoxCaption().find(c.code), std::string::npos) << c.what;
        EXPECT_TRUE(h.model().entries.isEmpty()) << c.what;
        EXPECT_EQ(h.view.title, kCaption) << c.what;
        EXPECT_EQ(h.main.CurrentFile, "") << c.what;
        EXPECT_EQ(h.state().Reading, 0) << c.what;
        EXPECT_EQ(h.state().DownloadCount, 0) << c.what;
        for (int command : {kCmdSave, kCmdFind, kCmdMarkDownload, kCmdMarkDelete, kCmdWriteDL}) {
            EXPECT_FALSE(h.main.isEnabled(command)) << c.what << " " << command;
        }
        EXPECT_FALSE(h.view.buttonEnabled(kCmdNextSession)) << c.what;
        EXPECT_TRUE(h.view.buttonEnabled(kCmdOpen)) << c.what;
        EXPECT_EQ(h.view.status(0, 1), "0") << c.what;
        EXPECT_EQ(h.view.status(0, 3), "0") << c.what;
        EXPECT_EQ(h.cat().EntryToPaint(), nullptr) << c.what;
    }
}

TEST_F(OpenTest, AppendContinuesTheSessionsAndKeepsTheFirstName) {
    loadFirst();
    std::string second = h.catalog("second.cat", {2, 2}, 101);
    h.open(second, true);
    EXPECT_TRUE(h.host.boxes.empty());
    ASSERT_EQ(h.model().entries.count(), 9);
    EXPECT_EQ(h.state().AppendMode, 0);
    // Old sessions 0 and 1; the appended captures follow as 2 and 3.
    EXPECT_EQ(h.model().entries.at(5)->SessionNo, 2);
    EXPECT_EQ(h.model().entries.at(8)->SessionNo, 3);
    EXPECT_EQ(h.model().SessionCounter, 3);
    EXPECT_EQ(h.currentNumber(), 103);
    EXPECT_EQ(h.main.CurrentFile, first);
    EXPECT_EQ(h.view.title, kCaption + first);
    EXPECT_EQ(h.main.RecentFiles[0], first);
    EXPECT_EQ(h.state().DownloadCount, 1);  // marks of the old entries stay
    EXPECT_TRUE(h.view.menuEnabled(kCmdWriteDL));
    EXPECT_EQ(h.view.status(0, 3), "9");
    // Session moves run across the join.
    h.main.dispatch(kCmdPrevSession);
    EXPECT_EQ(h.currentNumber(), 101);
    h.main.dispatch(kCmdPrevSession);
    EXPECT_EQ(h.currentNumber(), 3);
}

TEST_F(OpenTest, AppendPutsTheCatalogBackIntoTheStandardOrderFirst) {
    // Entries 8 to 12 have the file names f8.zip to f12.zip: by name f10, f11, f12, f8, f9.
    first = h.catalog("first.cat", {2, 3}, 8);
    h.open(first);
    h.main.dispatch(kCmdSortFilename);
    ASSERT_EQ(h.currentNumber(), 10);
    h.open(h.catalog("second.cat", {1}, 101), true);
    EXPECT_EQ(h.state().SortOrder, kSortStandard);
    EXPECT_TRUE(h.view.menuChecked(kCmdSortStandard));
    EXPECT_FALSE(h.view.menuChecked(kCmdSortFilename));
    ASSERT_EQ(h.model().entries.count(), 6);
    for (std::int32_t i = 0; i < 6; ++i) EXPECT_EQ(h.model().entries.at(i)->SeqNo, i);
    EXPECT_EQ(h.currentNumber(), 101);
}

TEST_F(OpenTest, FailedAppendKeepsTheOldCatalogWithWhatWasAdded) {
    loadFirst();
    // One capture is read, then a short capture stops the read.
    std::string text = tapcisCatalog({2}, 101) + "LIB 1\r\n!SHORT!\r\n" + entryRecord(200);
    h.open(h.dir.write("partial.cat", text), true);
    EXPECT_NE(lastBoxCaption().find("#699"), std::string::npos);
    EXPECT_EQ(h.model().entries.count(), 7);
    EXPECT_EQ(h.main.CurrentFile, first);
    EXPECT_EQ(h.view.title, kCaption + first);
    EXPECT_EQ(h.state().Reading, 0);
    EXPECT_TRUE(h.main.isEnabled(kCmdSave));
    EXPECT_EQ(h.state().DownloadCount, 1);

    EXPECT_EQ(h.model().SessionCounter, 2);  // the appended capture is session 2
    EXPECT_EQ(h.model().entries.at(6)->SessionNo, 2);

    // A short capture at once adds nothing: the counter and the current entry are as before.
    h.host.boxes.clear();
    std::int32_t index = h.state().CurIndex;
    h.open(h.dir.write("short.cat", "LIB 1\r\n!SHORT!\r\n" + entryRecord(300)), true);
    EXPECT_NE(lastBoxCaption().find("#699"), std::string::npos);
    EXPECT_EQ(h.model().entries.count(), 7);
    EXPECT_EQ(h.model().SessionCounter, 2);
    EXPECT_EQ(h.state().CurIndex, index);
    EXPECT_EQ(h.main.CurrentFile, first);
    EXPECT_EQ(h.view.status(2, 3), "3");
}

TEST_F(OpenTest, CancelledAppendThatLostTheOldEntriesLeavesNoNameToSaveOver) {
    loadFirst();
    h.host.cancelAtPump(1);
    h.open(h.catalog("second.cat", {2}, 101), true);
    EXPECT_NE(lastBoxCaption().find("#705"), std::string::npos);
    EXPECT_TRUE(h.model().entries.isEmpty());
    EXPECT_EQ(h.main.CurrentFile, "");
    EXPECT_EQ(h.view.title, kCaption);
    EXPECT_FALSE(h.main.isEnabled(kCmdSave));
    EXPECT_EQ(h.state().DownloadCount, 0);
    EXPECT_FALSE(h.main.isEnabled(kCmdWriteDL));
}

TEST_F(OpenTest, ANameWithoutDirectoryGetsTheCurrentDirectory) {
    h.catalog("plain.cat", {1});
    ASSERT_EQ(::chdir(h.dir.path().c_str()), 0);
    h.open("plain.cat");
    EXPECT_EQ(h.main.CurrentFile, h.dir.path() + "/plain.cat");
    EXPECT_EQ(h.view.title, kCaption + h.dir.path() + "/plain.cat");
}

TEST_F(OpenTest, ARelativeNameIsStoredAbsoluteSoItSurvivesTheDirectoryChange) {
    std::filesystem::create_directory(h.dir.file("sub"));
    h.dir.write("sub/rel.cat", tapcisCatalog({1}));
    ASSERT_EQ(::chdir(h.dir.path().c_str()), 0);
    h.open("./sub/rel.cat");
    EXPECT_EQ(h.main.CurrentFile, h.dir.path() + "/sub/rel.cat");
    EXPECT_EQ(std::filesystem::current_path().string(), h.dir.path() + "/sub");
    EXPECT_EQ(h.main.RecentFiles[0], h.dir.path() + "/sub/rel.cat");
}

TEST_F(OpenTest, AnAppendThatFailsBeforeReadingKeepsTheSessionCounter) {
    loadFirst();
    std::int32_t counter = h.model().SessionCounter;
    std::int32_t index = h.state().CurIndex;
    h.fs.failNth(FaultFileSystem::Op::Read, 1, 30);
    h.open(h.catalog("second.cat", {2}, 101), true);
    EXPECT_NE(lastBoxCaption().find("#30"), std::string::npos);
    EXPECT_EQ(h.model().entries.count(), 5);
    EXPECT_EQ(h.model().SessionCounter, counter);
    EXPECT_EQ(h.state().CurIndex, index);
    EXPECT_EQ(h.main.CurrentFile, first);
    EXPECT_EQ(h.view.title, kCaption + first);
    EXPECT_EQ(h.state().Reading, 0);
}

// The append first sorts into the Standard order, which moves the entries and makes the first
// one current; a failed append must show that entry, not the slot that was current before.
TEST_F(OpenTest, AFailedAppendFromAnotherOrderShowsTheEntryTheSortMadeCurrent) {
    // Entries 8 to 12; by file name f10, f11, f12, f8, f9.
    first = h.catalog("first.cat", {2, 3}, 8);
    h.open(first);
    h.main.dispatch(kCmdSortFilename);
    h.main.dispatch(kCmdPageDown);
    ASSERT_EQ(h.currentNumber(), 11);
    ASSERT_EQ(h.state().CurIndex, 1);

    h.fs.failNth(FaultFileSystem::Op::Read, 1, 30);
    h.open(h.catalog("second.cat", {2}, 101), true);
    EXPECT_NE(lastBoxCaption().find("#30"), std::string::npos);
    EXPECT_EQ(h.state().SortOrder, kSortStandard);
    EXPECT_EQ(h.currentNumber(), 8);
    EXPECT_EQ(h.view.status(0, 1), "1");
}

TEST(WinCisOpenTest, AppendFollowsTheOldSessionsWithoutTheTapCisStep) {
    Harness h("[Options]\nTapCISCat=0\n");
    ASSERT_FALSE(h.main.tapcis());
    auto capture = [](int first, int count) {
        std::string text = "<Session " + std::to_string(first) + ">\r\n";
        for (int n = first; n < first + count; ++n) text += entryRecord(n);
        return text;
    };
    h.open(h.dir.write("one.lbr", capture(1, 2) + capture(3, 2)));
    EXPECT_EQ(h.model().SessionCounter, 1);
    EXPECT_EQ(h.currentNumber(), 3);
    EXPECT_EQ(h.model().sessions.count(), 2);

    h.open(h.dir.write("two.lbr", capture(101, 1)), true);
    EXPECT_EQ(h.model().SessionCounter, 2);
    EXPECT_EQ(h.model().entries.at(4)->SessionNo, 2);
    EXPECT_EQ(h.currentNumber(), 101);
    EXPECT_EQ(h.main.CurrentFile, h.dir.file("one.lbr"));
}

TEST_F(OpenTest, ADirectoryThatCannotBeMadeCurrentIsReportedAndTheCatalogStays) {
    std::string path = h.catalog("one.cat", {1});
    h.fs.failNth(FaultFileSystem::Op::ChangeDirectory, 1, 5);
    h.open(path);
    ASSERT_EQ(h.host.boxes.size(), 1u);
    EXPECT_NE(h.host.boxes[0].text.find(h.dir.path()), std::string::npos);
    EXPECT_EQ(h.model().entries.count(), 1);
    EXPECT_EQ(h.main.CurrentFile, path);
    EXPECT_TRUE(h.main.isEnabled(kCmdSave));
}

// While a catalog is read the status bar follows the reader: the entry count and the last
// session grow, the current entry and session read 0 (replace) or stay as they were (append).
// Afterwards it reads "Count:" current " \\ " total and "Session:" current " \\ " total, both
// counted from 1.
TEST_F(OpenTest, StatusDuringAndAfterTheRead) {
    struct Case {
        bool append;
        std::string firstCurrent;  // box 0 item 1 when the reader first reports a count
        std::string firstSession;  // box 2 item 1 then
        std::vector<std::string> counts;
        std::string current, total, session, last;
    };
    const Case cases[] = {
        // A replace shows the emptied catalog's totals at once, not the old ones until the
        // reader's first refresh.
        {false, "0", "0", {"0", "1", "2", "3", "4", "5"}, "3", "5", "2", "2"},
        {true, "4", "2", {"6", "7"}, "6", "7", "3", "3"},
    };
    for (const Case& c : cases) {
        // Entries 1-2 and 3-5, entry 4 current and marked for download; the close check's
        // question 727 before a replace is answered No.
        loadFirst();
        if (!c.append) h.host.answerNext(kIdNo);
        std::map<std::pair<int, int>, std::string> shown = h.view.statusTexts;
        h.view.log.clear();
        h.open(c.append ? h.catalog("second.cat", {2}, 101) : first, c.append);
        std::vector<std::string> counts;
        bool firstSeen = false;
        for (const std::string& line : h.view.log) {
            if (line.rfind("status:", 0) != 0) continue;
            int box = line[7] - '0';
            int item = line[9] - '0';
            std::string text = line.substr(11);
            if (box == 0 && item == 3 && !firstSeen) {
                firstSeen = true;
                EXPECT_EQ(shown[std::make_pair(0, 1)], c.firstCurrent) << c.append;
                EXPECT_EQ(shown[std::make_pair(2, 1)], c.firstSession) << c.append;
            }
            if (box == 0 && item == 3 && (counts.empty() || counts.back() != text)) {
                counts.push_back(text);
            }
            shown[{box, item}] = text;
        }
        EXPECT_EQ(counts, c.counts) << c.append;
        EXPECT_EQ(h.view.status(0, 1), c.current) << c.append;
        EXPECT_EQ(h.view.status(0, 3), c.total) << c.append;
        EXPECT_EQ(h.view.status(2, 1), c.session) << c.append;
        EXPECT_EQ(h.view.status(2, 3), c.last) << c.append;
        ASSERT_NE(h.host.lastProgress(), nullptr);
        EXPECT_TRUE(h.host.lastProgress()->closed);
    }
}

}  // namespace
}  // namespace shelvo::test

namespace shelvo::test {
namespace {

TEST(LibraryStatusTest, TheStatusBarNamesTheCurrentEntrysLibrary) {
    TempDir sections;
    sections.write("forum.sec", "Header\r\nLibraries Available:\r\n 1 General Help\r\n");
    Harness h("[Startup]\nSectionPath=" + sections.path() + "\n");
    std::string text =
        "LIB 1\r\n!LONG!\r\n" + entryRecord(1, 1) + entryRecord(2, 7) + "LIB 1 !\b\r\n\r\n";
    h.open(h.dir.write("forum.cat", text));
    EXPECT_EQ(h.view.status(1, 1), "General Help");
    h.main.dispatch(kCmdPageDown);
    EXPECT_EQ(h.view.status(1, 1), "  Lib name not found");
}

TEST(LibraryStatusTest, AppendedEntriesWithoutLibraryTakeTheCurrentEntrysLibrary) {
    Harness h;
    // The read ends in library 9 but shows the first entry, of library 7; an appended entry
    // without a library field or header belongs to the library shown, not the one read last.
    h.open(h.dir.write("libs.cat", entryRecord(1, 7) + entryRecord(2, 9)));
    ASSERT_EQ(h.currentNumber(), 1);
    h.open(h.dir.write("nolib.cat",
                       "[70003,1]\r\nF3.ZIP/Bin  Bytes: 1000, Count: 5, 01-Feb-93\r\n\r\nT\r\n"),
           true);
    ASSERT_EQ(h.model().entries.count(), 3);
    EXPECT_EQ(h.model().entries.at(2)->LibNo, 7);
}

}  // namespace
}  // namespace shelvo::test
