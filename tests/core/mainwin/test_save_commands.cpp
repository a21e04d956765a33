#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CatalogText.h"
#include "MainWindowHarness.h"
#include "ReadRun.h"
#include "shell/text/MessageCodes.h"

namespace shelvo {
namespace {

using test::Harness;
using test::numbersIn;
using test::readFile;
using Op = FaultFileSystem::Op;

// Save, Save As and the close check with the real writer over a catalog of two captures.
class SaveCommandTest : public ::testing::Test {
protected:
    Harness h;
    std::string path;
    std::string original;
    void SetUp() override {
        path = h.catalog("one.cat", {2, 2});
        original = readFile(path);
        h.open(path);
        h.main.dispatch(kCmdFirstEntry);
        h.main.dispatch(kCmdMarkDelete);
    }
};

TEST_F(SaveCommandTest, SaveWritesTheCatalogWithoutTheDeletedEntryAndKeepsABackup) {
    h.main.dispatch(kCmdSave);
    EXPECT_TRUE(h.host.boxes.empty());
    EXPECT_EQ(numbersIn(path), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(readFile(h.dir.file("one.~at")), original);
    EXPECT_EQ(h.state().SaveBusy, 0);
    // Still loaded and marked: the window shows the same catalog.
    EXPECT_EQ(h.model().entries.count(), 4);
    EXPECT_EQ(h.state().DeleteCount, 1);
    EXPECT_EQ(h.main.CurrentFile, path);
}

TEST_F(SaveCommandTest, SaveIsRefusedWhileTheCloseCheckWouldBeToo) {
    // The writer pumps messages: a close request then must not pass.
    bool refused = false;
    h.host.onPump = [&] {
        if (h.state().SaveBusy) refused = !h.cat().CanClose();
    };
    h.main.dispatch(kCmdSave);
    h.host.onPump = nullptr;
    EXPECT_TRUE(refused);
}

TEST_F(SaveCommandTest, SaveAsWritesTheNewFileAndNamesTheCatalogAfterIt) {
    const std::string target = h.dir.file("copy.cat");
    h.dialogs.saves.push_back({DialogResult::Ok, target});
    h.main.dispatch(kCmdSaveAs);
    EXPECT_TRUE(h.host.boxes.empty());
    EXPECT_EQ(numbersIn(target), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(readFile(path), original);
    EXPECT_EQ(h.main.CurrentFile, target);
    EXPECT_EQ(h.view.title, "-- Shelvo --  " + target);
    EXPECT_EQ(h.main.RecentFiles[0], target);
    EXPECT_EQ(h.main.RecentFiles[1], path);
}

TEST_F(SaveCommandTest, FailedSaveAsKeepsNameAndRecentFiles) {
    const std::string target = h.dir.file("copy.cat");
    h.fs.failNth(Op::Rename, 1, 5);
    h.dialogs.saves.push_back({DialogResult::Ok, target});
    h.main.dispatch(kCmdSaveAs);
    EXPECT_EQ(h.host.codes(), std::vector<std::string>{"#5"});
    EXPECT_FALSE(std::filesystem::exists(target));
    EXPECT_EQ(h.main.CurrentFile, path);
    EXPECT_EQ(h.main.RecentFiles[0], path);
}

TEST_F(SaveCommandTest, SaveAsAsksAboutCorruptionBeforeWriting) {
    const std::string target = h.dir.file("copy.cat");
    h.main.SuspectedCorruption = 1;
    h.dialogs.saves.push_back({DialogResult::Ok, target});
    h.host.answerNext(kIdNo);
    h.main.dispatch(kCmdSaveAs);
    EXPECT_EQ(h.host.codes(), std::vector<std::string>{"#731"});
    EXPECT_FALSE(std::filesystem::exists(target));

    h.dialogs.saves.push_back({DialogResult::Ok, target});
    h.host.answerNext(kIdYes);
    h.main.dispatch(kCmdSaveAs);
    EXPECT_EQ(numbersIn(target), (std::vector<int>{2, 3, 4}));
}

TEST_F(SaveCommandTest, ACatalogShownInAnotherOrderIsSavedInStandardOrderAndStaysSo) {
    h.main.dispatch(kCmdSortDate);
    ASSERT_EQ(h.state().SortOrder, kSortDate);
    h.main.dispatch(kCmdSave);
    EXPECT_TRUE(h.host.boxes.empty());
    EXPECT_EQ(h.state().SortOrder, kSortStandard);
    EXPECT_TRUE(h.main.isChecked(kCmdSortStandard));
    EXPECT_EQ(numbersIn(path), (std::vector<int>{2, 3, 4}));
}

TEST_F(SaveCommandTest, WithoutAWayBackToStandardOrderNothingIsWritten) {
    h.main.dispatch(kCmdSortDate);
    // The sort back cannot open its progress dialog.
    h.host.failProgressCreation(1);
    h.main.dispatch(kCmdSave);
    EXPECT_EQ(h.host.codes(), std::vector<std::string>{"#679"});
    EXPECT_EQ(h.state().SortOrder, kSortDate);
    EXPECT_EQ(readFile(path), original);
}

TEST_F(SaveCommandTest, ASwitchedCatalogTypeIsWrittenWithItsFraming) {
    h.main.settings().Record.TapCIS = 0;
    h.main.dispatch(kCmdSave);
    const std::string text = readFile(path);
    EXPECT_EQ(text.find("LIB "), std::string::npos);
    EXPECT_EQ(text.rfind("[70002,1]", 0), 0u);
}

TEST_F(SaveCommandTest, CloseCheckSavesWhenAskedTo) {
    h.host.answerNext(kIdYes);
    EXPECT_TRUE(h.main.CanClose());
    EXPECT_EQ(h.host.codes(), std::vector<std::string>{"#693"});
    EXPECT_EQ(numbersIn(path), (std::vector<int>{2, 3, 4}));
}

TEST_F(SaveCommandTest, CloseCheckAsksAgainWhenTheSaveFailed) {
    h.fs.failNth(Op::Write, 1, 39);
    h.host.answerNext(kIdYes);
    h.host.answerNext(kIdNo);
    EXPECT_FALSE(h.main.CanClose());
    EXPECT_EQ(h.host.codes(), (std::vector<std::string>{"#693", "#715", "#695"}));
    EXPECT_EQ(readFile(path), original);
    EXPECT_EQ(h.state().SaveBusy, 0);
}

// ---- The backup and the file on disk across several saves --------------------------------

// Save, then Exit with Yes, or Save twice: the backup must still be the catalog as opened,
// else the deleted entries exist nowhere.
TEST_F(SaveCommandTest, ASecondSaveKeepsTheBackupOfTheCatalogAsOpened) {
    h.main.dispatch(kCmdSave);
    h.main.dispatch(kCmdSave);
    h.main.dispatch(kCmdLastEntry);
    h.main.dispatch(kCmdMarkDelete);
    h.main.dispatch(kCmdSave);
    EXPECT_TRUE(h.host.boxes.empty());
    EXPECT_EQ(numbersIn(path), (std::vector<int>{2, 3}));
    EXPECT_EQ(readFile(h.dir.file("one.~at")), original);
}

TEST_F(SaveCommandTest, TheCloseCheckDoesNotAskToWriteWhatIsOnDiskAlready) {
    h.main.dispatch(kCmdSave);
    const std::string saved = readFile(path);
    EXPECT_TRUE(h.cat().CanClose());
    EXPECT_TRUE(h.host.boxes.empty());
    EXPECT_EQ(readFile(path), saved);
    EXPECT_EQ(readFile(h.dir.file("one.~at")), original);

    // A mark changed since the save: there is something to write again, and the backup
    // still is the catalog as opened.
    h.main.dispatch(kCmdLastEntry);
    h.main.dispatch(kCmdMarkDelete);
    h.host.answerNext(kIdYes);
    EXPECT_TRUE(h.main.CanClose());
    EXPECT_EQ(h.host.codes(), std::vector<std::string>{"#693"});
    EXPECT_EQ(numbersIn(path), (std::vector<int>{2, 3}));
    EXPECT_EQ(readFile(h.dir.file("one.~at")), original);
}

TEST_F(SaveCommandTest, AFileSavedAsAnotherNameGetsItsOwnBackupOnce) {
    const std::string target = h.dir.file("copy.cat");
    const std::string before = "an older copy";
    { std::ofstream(target, std::ios::binary) << before; }
    h.dialogs.saves.push_back({DialogResult::Ok, target});
    h.main.dispatch(kCmdSaveAs);
    EXPECT_EQ(readFile(h.dir.file("copy.~at")), before);
    h.main.dispatch(kCmdLastEntry);
    h.main.dispatch(kCmdMarkDelete);
    h.main.dispatch(kCmdSave);
    EXPECT_EQ(numbersIn(target), (std::vector<int>{2, 3}));
    EXPECT_EQ(readFile(h.dir.file("copy.~at")), before);
    EXPECT_EQ(readFile(path), original);
}

// Another program (or another Shelvo) saved the catalog after this window read it.
TEST_F(SaveCommandTest, ACatalogChangedOnDiskIsReplacedOnlyWhenTheUserSaysSo) {
    const std::string theirs = test::tapcisCatalog({1});
    struct Change {
        const char* name;
        void (*apply)(const std::string& path, const std::string& text);
    };
    const Change changes[] = {
        {"replaced by another file",
         [](const std::string& p, const std::string& t) {
             { std::ofstream(p + ".new", std::ios::binary) << t; }
             std::filesystem::rename(p + ".new", p);
         }},
        {"rewritten in place",
         [](const std::string& p, const std::string& t) {
             std::ofstream(p, std::ios::binary | std::ios::trunc) << t;
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        Harness g;
        const std::string file = g.catalog("one.cat", {2, 2});
        g.open(file);
        g.main.dispatch(kCmdFirstEntry);
        g.main.dispatch(kCmdMarkDelete);
        change.apply(file, theirs);

        g.host.answerNext(kIdNo);
        g.main.dispatch(kCmdSave);
        ASSERT_EQ(g.host.boxes.size(), 1u);
        EXPECT_NE(g.host.boxes[0].caption.find("#741"), std::string::npos);
        EXPECT_NE(g.host.boxes[0].text.find("changed on disk"), std::string::npos);
        EXPECT_NE(g.host.boxes[0].text.find(file), std::string::npos);
        EXPECT_EQ(readFile(file), theirs);

        // Save As to another name is always possible, without the question.
        const std::string copy = g.dir.file("mine.cat");
        g.dialogs.saves.push_back({DialogResult::Ok, copy});
        g.main.dispatch(kCmdSaveAs);
        EXPECT_EQ(g.host.boxes.size(), 1u);
        EXPECT_EQ(readFile(file), theirs);
        ASSERT_TRUE(std::filesystem::exists(copy));
    }

    // Yes replaces it, the other program's file going to the backup.
    Harness g;
    const std::string file = g.catalog("one.cat", {2, 2});
    g.open(file);
    g.main.dispatch(kCmdFirstEntry);
    g.main.dispatch(kCmdMarkDelete);
    changes[0].apply(file, theirs);
    g.host.answerNext(kIdYes);
    g.main.dispatch(kCmdSave);
    ASSERT_EQ(g.host.boxes.size(), 1u);
    EXPECT_EQ(readFile(g.dir.file("one.~at")), theirs);
    EXPECT_NE(readFile(file), theirs);
}

// The window saved once (its backup is the catalog as opened); then another program added a
// capture. Yes to #741 replaces the file with the window's catalog, so the file replaced must
// be what the backup keeps: the capture exists nowhere else. Enter alone (the default button)
// must not replace it.
TEST_F(SaveCommandTest, YesToAChangedFileAfterAnEarlierSaveKeepsTheOtherProgramsVersion) {
    h.main.dispatch(kCmdSave);
    ASSERT_EQ(readFile(h.dir.file("one.~at")), original);
    std::string theirs = readFile(path) + test::tapcisCatalog({1}, 9);
    { std::ofstream(path, std::ios::binary | std::ios::trunc) << theirs; }
    h.main.dispatch(kCmdLastEntry);
    h.main.dispatch(kCmdMarkDelete);

    h.main.dispatch(kCmdSave);  // no answer scripted: the box's default
    ASSERT_EQ(h.host.codes(), std::vector<std::string>{"#741"});
    EXPECT_EQ(h.host.boxes[0].buttons, MsgButtons::YesNoDefaultNo);
    EXPECT_EQ(readFile(path), theirs);

    h.host.answerNext(kIdYes);
    h.main.dispatch(kCmdSave);
    EXPECT_EQ(numbersIn(path), (std::vector<int>{2, 3}));
    EXPECT_EQ(readFile(h.dir.file("one.~at")), theirs);
}

}  // namespace
}  // namespace shelvo
