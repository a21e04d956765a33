/*
 * Exercises the main window core through a Harness that bundles a fake view, a fake host, scripted
 * dialogs, a settings file and a fault-injecting file system. Each test builds a Harness,
 * optionally from settings text, and writes catalogs into its temporary directory. It then drives
 * command ids through main.dispatch or main.dispatchHelp and checks what the fakes recorded:
 * title, status cells, menu and button states, message boxes, help topics, clipboard and the quit
 * request. The cases cover start-up, the recent file list, help mode, copying, the file commands,
 * check marks, Exit and grayed commands.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "MainWindowHarness.h"
#include "catfile/CatalogWriter.h"

namespace shelvo::test {
namespace {

// Title shown with no catalog loaded; the Save As tests show the catalog path being appended right
// after the two trailing spaces.
const std::string kCaption = "-- Shelvo --  ";

TEST(StartUpTest, ShowsTheInitialStateWithEverythingCatalogGrayed) {
    Harness h;
    EXPECT_EQ(h.view.title, kCaption);
    // status(row, column) reads one cell of the status area; row 0 is the entry count pane, and
    // its two counts start at zero.
    EXPECT_EQ(h.view.status(0, 0), "Count:");
    EXPECT_EQ(h.view.status(0, 1), "0");
    EXPECT_EQ(h.view.status(0, 2), " \\ ");
    EXPECT_EQ(h.view.status(0, 3), "0");
    EXPECT_EQ(h.view.status(1, 0), "Library:  ");
    EXPECT_EQ(h.view.status(1, 1), "");
    EXPECT_EQ(h.view.status(2, 0), "Session:");
    EXPECT_EQ(h.view.status(2, 1), "0");
    EXPECT_EQ(h.view.status(2, 3), "0");
    EXPECT_EQ(h.view.status(3, 1), "");
    // Every catalog command is grayed in the menu; streaming the id names the failing item in the
    // test output.
    for (int command : {kCmdSave, kCmdSaveAs, kCmdCopy, kCmdFind, kCmdSearchAgain, kCmdMarkDownload,
                        kCmdMarkDelete, kCmdSortStandard, kCmdSortDate, kCmdSortFilename,
                        kCmdSortLibrary, kCmdWriteDL, kCmdFileList}) {
        EXPECT_FALSE(h.view.menuEnabled(command)) << command;
    }
    // Open stays available both in core's own check and on the toolbar, since it is the way to
    // load the first catalog.
    EXPECT_TRUE(h.main.isEnabled(kCmdOpen));
    EXPECT_TRUE(h.view.buttonEnabled(kCmdOpen));
    // The toolbar buttons tied to a loaded catalog are grayed too, including the first and last
    // entry buttons, which have no entry in the menu list above.
    for (int button : {kCmdWriteDL, kCmdCopy, kCmdFind, kCmdFirstEntry, kCmdLastEntry,
                       kCmdMarkDelete, kCmdMarkDownload}) {
        EXPECT_FALSE(h.view.buttonEnabled(button)) << button;
    }
    EXPECT_TRUE(h.view.recentItems.empty());
    // Window settings are read before the start-up settings: the placement comes first.
    EXPECT_EQ(h.view.log.front(), "place");
    EXPECT_EQ(h.view.placement.width, 600);
}

TEST(StartUpTest, RecentFilesAndCatalogDirectoryComeFromTheSettings) {
    TempDir store;
    // The settings text uses ini sections: CatPath makes set-up change the current directory, and
    // File1 and File2 fill the recent list in that order.
    Harness h("[Startup]\nCatPath=" + store.path() +
              "\n[Recent File List]\nFile1=/x/One.cat\nFile2=/x/two.cat\n");
    // Each recent menu item gets the id kCmdRecent1 plus its slot index and a 1-based number; the
    // case of the stored path is kept.
    EXPECT_EQ(h.view.recentItems,
              (std::vector<RecentFileItem>{{kCmdRecent1, 1, "/x/One.cat"},
                                           {kCmdRecent1 + 1, 2, "/x/two.cat"}}));
    EXPECT_EQ(std::filesystem::current_path().string(), store.path());
}

TEST(StartUpTest, CommandLineArgumentsAreJoinedIntoOnePath) {
    Harness h;
    // The file name holds a space, so a shell would split it into the two arguments passed below.
    std::string path = h.dir.write("my cat.cat", tapcisCatalog({2}));
    // With no command line set, the command opens nothing and shows no box.
    h.main.dispatch(kCmdOpenCommandLine);  // no arguments: nothing opens
    EXPECT_TRUE(h.host.boxes.empty());
    EXPECT_EQ(h.main.CurrentFile, "");

    // The two arguments are joined with one space, giving back the full path written above.
    h.main.setCommandLine({h.dir.file("my"), "cat.cat"});
    EXPECT_EQ(h.main.CommandLine, path);
    h.main.dispatch(kCmdOpenCommandLine);
    EXPECT_EQ(h.main.CurrentFile, path);
    EXPECT_EQ(h.model().entries.count(), 2);
}

// Set-up moves into the catalog directory before the command line is opened.
TEST(StartUpTest, ARelativeCommandLineNameMeansTheStartDirectory) {
    TempDir start;
    TempDir store;
    std::string path = start.write("rel.cat", tapcisCatalog({2}));
    // The current directory is moved to start before the Harness is built, so start is the
    // directory in effect at launch.
    std::filesystem::current_path(start.path());
    Harness h("[Startup]\nCatPath=" + store.path() + "\n");
    EXPECT_EQ(std::filesystem::current_path().string(), store.path());

    // Although the current directory is now store, the relative name is resolved against the start
    // directory, giving the absolute path in start.
    h.main.setCommandLine({"rel.cat"});
    EXPECT_EQ(h.main.CommandLine, path);
    h.main.dispatch(kCmdOpenCommandLine);
    // No box means the file was found, not looked for in the catalog directory.
    EXPECT_TRUE(h.host.boxes.empty());
    EXPECT_EQ(h.model().entries.count(), 2);
}

// Opening 1 to 5 catalogs and then the third again, place by place.
TEST(RecentFilesTest, ListFollowsOpensAndReopens) {
    Harness h;
    std::vector<std::string> paths;
    for (const char* name : {"One.cat", "two.cat", "Three.CAT", "four.cat", "five.cat"}) {
        paths.push_back(h.dir.write(name, tapcisCatalog({1})));
    }
    // Copies the four recent slots; an empty string marks a slot not yet used.
    auto places = [&] {
        return std::vector<std::string>(h.main.RecentFiles.begin(), h.main.RecentFiles.end());
    };
    const std::string& p1 = paths[0];
    const std::string& p2 = paths[1];
    const std::string& p3 = paths[2];
    const std::string& p4 = paths[3];
    const std::string& p5 = paths[4];

    h.open(p1);
    EXPECT_EQ(places(), (std::vector<std::string>{p1, "", "", ""}));
    // The view lists only filled slots.
    EXPECT_EQ(h.view.recentItems, (std::vector<RecentFileItem>{{kCmdRecent1, 1, p1}}));
    h.open(p2);
    h.open(p3);
    EXPECT_EQ(places(), (std::vector<std::string>{p3, p2, p1, ""}));
    h.open(p4);
    // The list is full at four after the fourth open.
    EXPECT_EQ(places(), (std::vector<std::string>{p4, p3, p2, p1}));
    h.open(p5);  // the fourth place drops out
    EXPECT_EQ(places(), (std::vector<std::string>{p5, p4, p3, p2}));
    // Reopening the third moves it to the head; the fourth place stays.
    h.main.dispatch(kCmdRecent1 + 2);
    EXPECT_EQ(h.main.CurrentFile, p3);
    EXPECT_EQ(places(), (std::vector<std::string>{p3, p5, p4, p2}));
    EXPECT_EQ(h.view.recentItems, (std::vector<RecentFileItem>{{kCmdRecent1, 1, p3},
                                                               {kCmdRecent1 + 1, 2, p5},
                                                               {kCmdRecent1 + 2, 3, p4},
                                                               {kCmdRecent1 + 3, 4, p2}}));
    // Case is kept and compared exactly: paths differing only in case are two places.
    EXPECT_NE(p3.find("Three.CAT"), std::string::npos);
}

TEST(RecentFilesTest, TheListIsWrittenOnClose) {
    Harness h;
    std::string path = h.catalog("one.cat", {1});
    h.open(path);
    // With nothing changed CanClose returns true at once, and closing writes the settings,
    // including the recent list as File1 onwards.
    EXPECT_TRUE(h.main.CanClose());
    std::string ini = readFile(h.ini.path);
    EXPECT_NE(ini.find("File1=" + path), std::string::npos) << ini;
}

class HelpModeTest : public ::testing::Test {
protected:
    Harness h;
};

TEST_F(HelpModeTest, AnEnabledCommandShowsItsTopicInsteadOfRunning) {
    // In help mode dispatchHelp returns false, shows the command's topic instead of running the
    // open dialog, and leaves help mode off.
    EXPECT_FALSE(h.main.dispatchHelp(kCmdOpen));
    EXPECT_EQ(h.host.helpTopics, (std::vector<int>{266}));
    EXPECT_TRUE(h.dialogs.openRecords.empty());
    EXPECT_EQ(h.main.HelpMode, 0);
    // The next command runs normally.
    h.main.dispatch(kCmdOpen);
    EXPECT_EQ(h.dialogs.openRecords.size(), 1u);
}

TEST_F(HelpModeTest, AGrayedCommandDoesNothingAtAll) {
    EXPECT_FALSE(h.main.isEnabled(kCmdSave));
    // A grayed command shows no topic and no box.
    EXPECT_FALSE(h.main.dispatchHelp(kCmdSave));
    EXPECT_TRUE(h.host.helpTopics.empty());
    EXPECT_TRUE(h.host.boxes.empty());
    EXPECT_EQ(h.main.HelpMode, 0);
}

TEST_F(HelpModeTest, TopicsOfTheCommands) {
    h.open(h.catalog("one.cat", {1}));
    // A download mark makes Write D/L enabled, so its topic can be asked for below.
    h.main.dispatch(kCmdMarkDownload);  // enables Write D/L
    h.host.helpTopics.clear();
    // Each command maps to one topic; the date and standard sorts share topic 292.
    const std::pair<int, int> cases[] = {
        {kCmdSave, 267},         {kCmdSaveAs, 268},       {kCmdWriteDL, 269},
        {kCmdRecent1, 270},      {kCmdExit, 271},         {kCmdFind, 272},
        {kCmdSearchAgain, 273},  {kCmdMarkDownload, 274}, {kCmdMarkDelete, 275},
        {kCmdConfigure, 276},    {kCmdCopy, 291},         {kCmdSortDate, 292},
        {kCmdSortStandard, 292},
    };
    for (auto [command, topic] : cases) {
        h.host.helpTopics.clear();
        h.main.dispatchHelp(command);
        EXPECT_EQ(h.host.helpTopics, (std::vector<int>{topic})) << command;
    }
    EXPECT_TRUE(h.host.boxes.empty());
    EXPECT_FALSE(h.host.quitRequested);
    // The download count is still 1, so none of the help dispatches ran its command, not even the
    // mark toggles.
    EXPECT_EQ(h.state().DownloadCount, 1);
}

TEST_F(HelpModeTest, HelpMenuCommandsAlwaysOpenTheirTopics) {
    // These topics come up both on a normal dispatch and in help mode.
    const std::pair<int, int> cases[] = {{kCmdHelpIndex, 256},
                                         {kCmdHelpKeyboard, 277},
                                         {kCmdHelpCommands, 283},
                                         {kCmdHelpProcedures, 288}};
    for (auto [command, topic] : cases) {
        h.host.helpTopics.clear();
        h.main.dispatch(command);
        EXPECT_EQ(h.host.helpTopics, (std::vector<int>{topic})) << command;
        h.host.helpTopics.clear();
        h.main.dispatchHelp(command);
        EXPECT_EQ(h.host.helpTopics, (std::vector<int>{topic})) << command;
    }
}

TEST_F(HelpModeTest, AMissingHelpBookIsReportedNotIgnored) {
    // With no help book the host reports a box mentioning help instead of opening a topic.
    h.host.helpAvailable = false;
    h.main.dispatch(kCmdHelpIndex);
    ASSERT_EQ(h.host.boxes.size(), 1u);
    EXPECT_NE(h.host.boxes[0].text.find("help"), std::string::npos);
}

TEST(CopyTest, CopiesTheSevenLinesJoinedWithCrLf) {
    Harness h;
    // Copy is grayed without a catalog, so the clipboard stays empty.
    h.main.dispatch(kCmdCopy);  // grayed without a catalog
    EXPECT_EQ(h.host.clipboard, "");
    h.open(h.catalog("one.cat", {1}));
    h.main.dispatch(kCmdCopy);
    // The clipboard receives the current entry's lines joined with CRLF.
    EXPECT_EQ(h.host.clipboard,
              "[70001,1] Lib: 1\r\nF1.ZIP/Bin  Bytes: 1000, Count: 5, 01-Feb-93\r\n\r\n"
              "Title 1\r\nKeywords: k1\r\n\r\nDescription 1\r\n\r\n");
}

TEST(CopyTest, AbsentLinesAreSkippedAndAHugeEntryIsCutToTheBuffer) {
    Harness h;
    h.open(h.catalog("one.cat", {1}));
    // Builds a NUL-terminated heap block holding the entry text and appends it as a new entry at
    // the end of the list.
    auto add = [&](const std::string& text) {
        char* block = new char[text.size() + 1];
        std::copy(text.begin(), text.end(), block);
        block[text.size()] = '\0';
        h.model().entries.add(new TCatObject(block, 1, 0, false, h.model().entries.count()));
    };
    add("[1,1] only an id line");
    // The 6000-character description makes this entry larger than the copy buffer.
    add("[2,2]\r\nA.ZIP 01-Feb-93 1\r\n\r\nT\r\nK\r\n\r\n" + std::string(6000, 'x') + "\r\n");

    // PageDown moves from the opened entry to the first entry added above.
    h.main.dispatch(kCmdPageDown);
    h.main.dispatch(kCmdCopy);
    // Only the id line exists, so the clipboard holds just that line and its CRLF; absent lines
    // add nothing.
    EXPECT_EQ(h.host.clipboard, "[1,1] only an id line\r\n");

    h.main.dispatch(kCmdPageDown);
    h.main.dispatch(kCmdCopy);
    // The huge entry is cut to 4999 characters, counted from its start.
    EXPECT_EQ(h.host.clipboard.size(), 4999u);
    EXPECT_EQ(h.host.clipboard.substr(0, 8), "[2,2]\r\nA");
}

class FileCommandTest : public ::testing::Test {
protected:
    Harness h;
    std::string path;
    void SetUp() override {
        // Every test in this fixture starts with a three-entry catalog open.
        path = h.catalog("one.cat", {3});
        h.open(path);
    }
};

TEST_F(FileCommandTest, OpenRunsTheDialogWithTheMaskAndAppendWhenAllowed) {
    std::string second = h.catalog("two.cat", {2}, 101);
    // Scripted dialog answer: Ok, the second catalog, with Append ticked.
    h.dialogs.opens.push_back({DialogResult::Ok, second, true});
    h.main.dispatch(kCmdOpen);
    ASSERT_EQ(h.dialogs.openRecords.size(), 1u);
    EXPECT_EQ(h.dialogs.openRecords[0].fileName, "*.cat");
    EXPECT_EQ(h.dialogs.openRecords[0].currentFile, path);
    EXPECT_TRUE(h.dialogs.openRecords[0].appendAllowed);
    EXPECT_FALSE(h.dialogs.openRecords[0].append);
    // Append mode adds the two new entries to the three loaded ones (3 + 2 = 5), and the catalog
    // keeps the first file's name.
    EXPECT_EQ(h.model().entries.count(), 5);
    EXPECT_EQ(h.main.CurrentFile, path);
}

TEST_F(FileCommandTest, OpenUsesTheWinCisMaskAndReadsTheSettingsAgain) {
    // Open reads the settings again, so rewriting them here turns the catalog type off before the
    // dialog runs.
    std::ofstream(h.ini.path) << "[Options]\nTapCISCat=0\n";
    h.main.dispatch(kCmdOpen);
    ASSERT_EQ(h.dialogs.openRecords.size(), 1u);
    EXPECT_EQ(h.dialogs.openRecords[0].fileName, "*.lbr");
    EXPECT_FALSE(h.main.tapcis());
}

TEST_F(FileCommandTest, OpenDialogOutcomes) {
    // Cancel leaves the loaded catalog and shows no box.
    h.dialogs.opens.push_back({DialogResult::Cancel, h.catalog("x.cat", {1}), false});
    h.main.dispatch(kCmdOpen);
    EXPECT_EQ(h.main.CurrentFile, path);
    EXPECT_TRUE(h.host.boxes.empty());

    // A dialog that cannot be created is reported with a box whose caption holds #679.
    h.dialogs.opens.push_back({DialogResult::CannotCreate, "", false});
    h.main.dispatch(kCmdOpen);
    ASSERT_EQ(h.host.boxes.size(), 1u);
    EXPECT_NE(h.host.boxes[0].caption.find("#679"), std::string::npos);
    EXPECT_EQ(h.main.CurrentFile, path);
}

TEST(FileCommandNoCatalogTest, AppendIsNotOfferedWithoutEntries) {
    Harness h;
    std::string path = h.catalog("one.cat", {1});
    // A dialog that ticks Append although it was not allowed still opens in replace mode.
    h.dialogs.opens.push_back({DialogResult::Ok, path, true});
    h.main.dispatch(kCmdOpen);
    EXPECT_FALSE(h.dialogs.openRecords[0].appendAllowed);
    EXPECT_EQ(h.main.CurrentFile, path);
    EXPECT_EQ(h.model().entries.count(), 1);
    EXPECT_EQ(h.state().AppendMode, 0);
}

TEST_F(FileCommandTest, AFailedSaveSaysSoAndChangesNothing) {
    const std::string before = readFile(path);
    h.main.dispatch(kCmdMarkDelete);
    // Every write fails from the first on, so the save cannot complete.
    h.fs.failFrom(FaultFileSystem::Op::Write, 1, 39);
    h.main.dispatch(kCmdSave);
    ASSERT_EQ(h.host.boxes.size(), 1u);
    // The file on disk is unchanged, the delete mark is kept, the busy flag is cleared and no
    // entry is dropped.
    EXPECT_EQ(readFile(path), before);
    EXPECT_EQ(h.state().DeleteCount, 1);
    EXPECT_EQ(h.state().SaveBusy, 0);
    EXPECT_EQ(h.model().entries.count(), 3);
    EXPECT_EQ(h.main.CurrentFile, path);
}

TEST_F(FileCommandTest, SaveAsksAboutCorruptionFirst) {
    // Every run of the writer opens its progress dialog.
    auto writes = [&] {
        return std::count_if(h.host.progresses.begin(), h.host.progresses.end(),
                             [](const auto& p) { return p->caption == kWritingCaption; });
    };
    h.main.SuspectedCorruption = 1;
    // Both Cancel and No to the #731 question stop the save before the writer starts.
    for (int answer : {kIdCancel, kIdNo}) {
        h.host.answerNext(answer);
        h.main.dispatch(kCmdSave);
    }
    EXPECT_EQ(writes(), 0);
    h.host.answerNext(kIdYes);
    h.main.dispatch(kCmdSave);
    EXPECT_EQ(writes(), 1);
    // Each of the three saves asked #731 once.
    EXPECT_EQ(h.host.codes(), (std::vector<std::string>{"#731", "#731", "#731"}));

    // Without suspected damage there is no such question; an unchanged catalog only asks
    // whether to write it all the same.
    h.main.SuspectedCorruption = 0;
    // Yes answers the question asked about an unchanged catalog, so the writer runs a second time.
    h.host.answerNext(kIdYes);
    h.main.dispatch(kCmdSave);
    EXPECT_EQ(writes(), 2);
    EXPECT_EQ(h.host.codes().size(), 4u);
    EXPECT_NE(h.host.codes().back(), "#731");
}

TEST_F(FileCommandTest, SaveAsAddsTheRecentFileOnlyAfterASuccessfulWrite) {
    std::string target = h.dir.file("copy.cat");

    h.dialogs.saves.push_back({DialogResult::Cancel, target});
    h.main.dispatch(kCmdSaveAs);
    EXPECT_EQ(h.dialogs.saveRecords.back().fileName, "*.cat");

    // Only the first write fails; the recent list and the name stay as they were and the target is
    // never created.
    h.fs.failNth(FaultFileSystem::Op::Write, 1, 39);
    h.dialogs.saves.push_back({DialogResult::Ok, target});
    h.main.dispatch(kCmdSaveAs);
    EXPECT_EQ(h.main.RecentFiles[0], path);
    EXPECT_EQ(h.main.CurrentFile, path);
    EXPECT_FALSE(std::filesystem::exists(target));

    h.dialogs.saves.push_back({DialogResult::Ok, target});
    h.main.dispatch(kCmdSaveAs);
    // After a successful write the target becomes the current file and heads the recent list, with
    // the old path moved to second.
    EXPECT_EQ(h.main.CurrentFile, target);
    EXPECT_EQ(h.main.RecentFiles[0], target);
    EXPECT_EQ(h.main.RecentFiles[1], path);

    h.dialogs.saves.push_back({DialogResult::CannotCreate, ""});
    h.main.dispatch(kCmdSaveAs);
    EXPECT_NE(h.host.boxes.back().caption.find("#679"), std::string::npos);
}

TEST_F(FileCommandTest, TheOrderAlreadyShownNeedsNoSort) {
    // dispatch returns true and no box appears when the requested order is the one already shown.
    EXPECT_TRUE(h.main.dispatch(kCmdSortStandard));
    EXPECT_TRUE(h.host.boxes.empty());
}

// A checkable menu item flips its own tick when chosen, before core sees the command. After
// every dispatch the ticks are core's again, whatever the command did: refused, already
// shown, or run.
TEST_F(FileCommandTest, CheckMarksComeFromCoreAfterEveryDispatch) {
    struct Step {
        int command;
        const char* what;
    };
    const Step steps[] = {
        {kCmdSortDate, "a sort"},          {kCmdSortDate, "the order already shown"},
        {kCmdSortLibrary, "another sort"}, {kCmdSortStandard, "back to the file order"},
        {kCmdMarkDelete, "a mark set"},    {kCmdMarkDelete, "the mark taken off"},
    };
    // A download mark keeps the download tick set through every step.
    h.main.dispatch(kCmdMarkDownload);
    for (const Step& step : steps) {
        // What the menu does on its own when the item is chosen.
        h.view.menuCheckedState[step.command] = !h.view.menuCheckedState[step.command];
        h.main.dispatch(step.command);
        // Sort items have consecutive ids from kCmdSortStandard; exactly the one matching
        // SortOrder must be ticked.
        for (int order = 0; order < 4; ++order) {
            EXPECT_EQ(h.view.menuChecked(kCmdSortStandard + order), order == h.state().SortOrder)
                << step.what << ", order " << order;
        }
        EXPECT_EQ(h.view.menuChecked(kCmdMarkDelete), h.main.isChecked(kCmdMarkDelete))
            << step.what;
        EXPECT_EQ(h.view.menuChecked(kCmdMarkDownload), h.main.isChecked(kCmdMarkDownload))
            << step.what;
    }
    // The steps end in file order with the delete mark set and then taken off again.
    EXPECT_EQ(h.state().SortOrder, 0);
    EXPECT_FALSE(h.main.isChecked(kCmdMarkDelete));
    EXPECT_TRUE(h.main.isChecked(kCmdMarkDownload));

    // A mark item chosen in help mode only shows its topic; its tick is core's again.
    h.view.menuCheckedState[kCmdMarkDownload] = false;
    EXPECT_FALSE(h.main.dispatchHelp(kCmdMarkDownload));
    EXPECT_TRUE(h.view.menuChecked(kCmdMarkDownload));
    EXPECT_TRUE(h.main.isChecked(kCmdMarkDownload));
}

TEST_F(FileCommandTest, AboutRunsTheDialogAndReportsWhenItCannot) {
    h.main.dispatch(kCmdAbout);
    EXPECT_EQ(h.dialogs.aboutRuns, 1);
    EXPECT_TRUE(h.host.boxes.empty());
    // When the About dialog cannot be created, the failure is reported with #679.
    h.dialogs.aboutResult = DialogResult::CannotCreate;
    h.main.dispatch(kCmdAbout);
    ASSERT_EQ(h.host.boxes.size(), 1u);
    EXPECT_NE(h.host.boxes[0].caption.find("#679"), std::string::npos);
}

TEST_F(FileCommandTest, ExitAsksTheCatalogWindowThenWritesSettingsAndClosesHelp) {
    h.main.dispatch(kCmdHelpIndex);
    ASSERT_TRUE(h.host.helpOpen);
    // The pending delete mark makes Exit ask whether to save.
    h.main.dispatch(kCmdMarkDelete);

    h.host.answerNext(kIdCancel);
    // Cancel stops the exit: no quit request, help stays open and no settings file is written.
    h.main.dispatch(kCmdExit);
    EXPECT_FALSE(h.host.quitRequested);
    EXPECT_TRUE(h.host.helpOpen);
    EXPECT_FALSE(std::filesystem::exists(h.ini.path));

    h.host.answerNext(kIdNo);
    // No discards the change and exits: help is closed and the settings, including the window
    // placement, are written.
    h.main.dispatch(kCmdExit);
    EXPECT_TRUE(h.host.quitRequested);
    EXPECT_FALSE(h.host.helpOpen);
    EXPECT_NE(readFile(h.ini.path).find("Window="), std::string::npos);
    // Each Exit showed one save question.
    EXPECT_EQ(h.host.boxes.size(), 2u);

    // The window's own close after the approved Exit asks nothing again.
    EXPECT_TRUE(h.main.CanClose());
    EXPECT_EQ(h.host.boxes.size(), 2u);
}

TEST_F(FileCommandTest, GrayedCommandsAreRefusedFromKeysToo) {
    // Graying the catalog commands must also block them when they arrive from keys.
    h.main.EnableCatalogCommands(false);
    for (int command : {kCmdSave, kCmdCopy, kCmdMarkDelete, kCmdMarkDownload, kCmdFind}) {
        EXPECT_FALSE(h.main.dispatch(command)) << command;
    }
    // No mark was set, no box was shown and nothing was copied.
    EXPECT_EQ(h.state().DeleteCount, 0);
    EXPECT_TRUE(h.host.boxes.empty());
    EXPECT_EQ(h.host.clipboard, "");
    // Navigation keys have no menu item and keep working.
    EXPECT_TRUE(h.main.dispatch(kCmdPageDown));
    // The catalog opens on entry 1, so PageDown moves to entry 2.
    EXPECT_EQ(h.currentNumber(), 2);
}

}  // namespace
}  // namespace shelvo::test
