#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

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

}  // namespace
}  // namespace shelvo
