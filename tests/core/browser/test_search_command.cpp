/*
 * Tests the Find and Search Again commands of the main window through the Harness. Most tests open
 * a six-entry catalog, edit the catalog window's search settings directly and dispatch
 * kCmdSearchAgain, then read the result from the current entry number, the state's SearchHit flag,
 * the status bar and the message boxes the fake host recorded. Find dialog tests script the
 * settings and button presses in h.dialogs.finds. The dialog only posts kCmdSearchAgain, and
 * runPosted dispatches it afterwards, so the search runs after the dialog has closed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MainWindowHarness.h"
#include "search/FindDialog.h"

namespace shelvo::test {
namespace {

class SearchCommandTest : public ::testing::Test {
protected:
    // gtest builds the fixture anew for each TEST_F, so settings, boxes and posted commands never
    // carry over from one test to the next.
    Harness h;

    // One capture of entries 1 to 6 (id "[7000n,1]", file Fn.ZIP, "Title n", "Keywords: kn",
    // "Description n"); the first is current.
    void load() {
        h.open(h.catalog("six.cat", {6}));
        // An ASSERT in a void helper only returns from the helper, so the calling test goes on
        // even after a failed load.
        ASSERT_EQ(h.currentNumber(), 1);
    }
    // Returns a reference, so a change made here is what the next Search Again uses.
    SearchSettings& search() { return h.cat().SearchSettings; }
    // Skips the Find dialog and its checks, which is how an empty string reaches the command
    // itself.
    void searchFor(const std::string& text) {
        search().SearchString = text;
        h.main.dispatch(kCmdSearchAgain);
    }
    // Joins the caption and text of the newest box with "|" so that a find() for a code hits
    // either part. With no box it returns an empty string, so every such find fails.
    std::string lastBox() {
        return h.host.boxes.empty() ? ""
                                    : h.host.boxes.back().caption + "|" + h.host.boxes.back().text;
    }
    // Runs what the Find dialog posted, as the event loop would after the dialog closed.
    void runPosted() {
        // Swapping empties view.posted before dispatching, so commands posted while these run are
        // not run again by this loop and the list is clear afterwards.
        std::vector<int> posted;
        posted.swap(h.view.posted);
        for (int command : posted) h.main.dispatch(command);
    }
};

TEST_F(SearchCommandTest, FindsTheNextMatchingEntryAndShowsIt) {
    load();
    // Scrolled away from the origin so that the hit resetting x and y to 0 can be seen.
    h.view.setScrollPos(3, 0);
    searchFor("Title 4");
    EXPECT_EQ(h.currentNumber(), 4);
    EXPECT_EQ(h.state().SearchHit, 1);
    EXPECT_EQ(h.view.x, 0);
    EXPECT_EQ(h.view.y, 0);
    EXPECT_EQ(h.view.status(0, 1), "4");
    // Index 3 holds entry 4 in standard order, so the hit also makes that entry's session current.
    EXPECT_EQ(h.state().CurSession, h.model().entries.at(3)->SessionNo);
    EXPECT_TRUE(h.host.boxes.empty());
    EXPECT_EQ(h.view.log.back(), "repaint");

    // With the current entry matching, the next one in the direction is found.
    searchFor("Title");
    // Entry 4 already matches "Title", so the scan starts after it and stops at 5. Going up from
    // 5, it stops at 4.
    EXPECT_EQ(h.currentNumber(), 5);
    search().Down = 0;
    search().Up = 1;
    searchFor("Title");
    EXPECT_EQ(h.currentNumber(), 4);
    // Lower case does not find capitals while Match Case is on; it does when it is off.
    searchFor("title 2");
    EXPECT_EQ(h.currentNumber(), 4);
    EXPECT_NE(lastBox().find("#689"), std::string::npos);
    search().Case = 0;
    // With Case cleared, the same upward scan from 4 stops at entry 2.
    searchFor("title 2");
    EXPECT_EQ(h.currentNumber(), 2);
}

TEST_F(SearchCommandTest, NothingFoundSaysSoAndChangesNothing) {
    load();
    h.main.dispatch(kCmdLastEntry);
    searchFor("Title 2");  // only behind, the search goes down
    EXPECT_EQ(h.currentNumber(), 6);
    EXPECT_EQ(h.state().SearchHit, 0);
    ASSERT_EQ(h.host.boxes.size(), 1u);
    EXPECT_NE(lastBox().find("#689"), std::string::npos);
    EXPECT_NE(lastBox().find("'Title 2'"), std::string::npos);
    EXPECT_EQ(h.view.status(0, 1), "6");

    // A hit stays highlighted through a failed search.
    search().Down = 0;
    searchFor("Title 5");
    ASSERT_EQ(h.currentNumber(), 5);
    searchFor("Title 6");
    EXPECT_EQ(h.currentNumber(), 5);
    EXPECT_EQ(h.state().SearchHit, 1);
}

TEST_F(SearchCommandTest, AnEmptySearchStringIsNotSearched) {
    load();
    // The command must refuse the empty string itself, before any progress dialog opens.
    searchFor("");
    ASSERT_EQ(h.host.boxes.size(), 1u);
    EXPECT_NE(lastBox().find("#687"), std::string::npos);
    EXPECT_TRUE(h.host.progresses.size() == 1u);  // the read's only
}

TEST_F(SearchCommandTest, CancelledSearchSaysSoAndKeepsTheEntry) {
    load();
    // The fake host reports Cancel from the progress dialog partway through a scan that could not
    // otherwise stop early.
    h.host.cancelAtPump(3);
    searchFor("absent");
    EXPECT_EQ(h.currentNumber(), 1);
    EXPECT_NE(lastBox().find("#691"), std::string::npos);
}

TEST_F(SearchCommandTest, TheStatusBarFollowsTheScanAndReturnsToTheCurrentEntry) {
    load();
    // Cleared so that only the calls made by the search are collected.
    h.view.log.clear();
    searchFor("absent");
    std::vector<std::string> numbers;
    for (const std::string& call : h.view.log) {
        // rfind at position 0 tests for the prefix, and 11 is the length of "status:0,1:", which
        // leaves just the number shown.
        if (call.rfind("status:0,1:", 0) == 0) numbers.push_back(call.substr(11));
    }
    // The scan down from entry 1 shows 2 to 6 as it goes. Since nothing matches, the status then
    // returns to 1.
    EXPECT_EQ(numbers, (std::vector<std::string>{"2", "3", "4", "5", "6", "1"}));
    EXPECT_EQ(h.state().CurIndex, 0);
}

TEST_F(SearchCommandTest, MarkedEntriesAreSearchedLikeOthers) {
    load();
    // Each PageDown moves one entry here, so entry 2 is marked for deletion and entry 3 for
    // download before the search restarts from entry 1.
    h.main.dispatch(kCmdPageDown);
    h.main.dispatch(kCmdMarkDelete);
    h.main.dispatch(kCmdPageDown);
    h.main.dispatch(kCmdMarkDownload);
    h.main.dispatch(kCmdFirstEntry);
    searchFor("Description 2");
    EXPECT_EQ(h.currentNumber(), 2);
    searchFor("k3");
    EXPECT_EQ(h.currentNumber(), 3);
    // The menu follows the hit entry 3, which carries the download mark.
    EXPECT_TRUE(h.view.menuChecked(kCmdMarkDownload));
}

TEST_F(SearchCommandTest, FindDialogShowsTheSettingsAndItsSearchRunsAfterItCloses) {
    load();
    SearchSettings typed = search();
    typed.SearchString = "Title 3";
    // A scripted dialog that receives these settings and then has OK pressed.
    h.dialogs.finds.push_back({typed, {kIdOk}});
    h.main.dispatch(kCmdFind);
    ASSERT_EQ(h.dialogs.findRecords.size(), 1u);
    // The dialog was shown the window's settings, whose string starts out empty.
    EXPECT_EQ(h.dialogs.findRecords[0].SearchString, "");
    // Not yet searched: the command is posted.
    EXPECT_EQ(h.currentNumber(), 1);
    EXPECT_EQ(h.view.posted, (std::vector<int>{kCmdSearchAgain}));
    // The posted Search Again now runs with the settings the dialog copied.
    runPosted();
    EXPECT_EQ(h.currentNumber(), 3);
    EXPECT_EQ(search().SearchString, "Title 3");
}

TEST_F(SearchCommandTest, FindDialogChecksBeforeClosingAndKeepsWhatWasTyped) {
    load();
    SearchSettings empty = search();
    empty.SearchString = "";
    empty.Case = 0;
    SearchSettings noLines = search();
    noLines.SearchString = "x";
    noLines.ID = noLines.File = noLines.Title = noLines.Keys = noLines.Description = 0;
    // Each script presses OK, which fails a check, and then Cancel.
    h.dialogs.finds.push_back({empty, {kIdOk, kIdCancel}});
    h.dialogs.finds.push_back({noLines, {kIdOk, kIdCancel}});
    h.main.dispatch(kCmdFind);
    h.main.dispatch(kCmdFind);
    ASSERT_EQ(h.host.boxes.size(), 2u);
    EXPECT_EQ(h.host.boxes[0].text, "Cannot search zero length Search String.");
    EXPECT_EQ(h.host.boxes[1].text, "You must select at least one of the Search What items.");
    for (const auto& box : h.host.boxes) {
        EXPECT_EQ(box.caption, "-- Shelvo --");
        EXPECT_EQ(box.icon, MsgIcon::Exclamation);
        EXPECT_EQ(box.buttons, MsgButtons::Ok);
    }
    // After each refusal, focus goes to the control at fault: the string box for the empty string,
    // and the ID item when no Search What item is chosen.
    EXPECT_EQ(h.dialogs.findFocus, (std::vector<int>{kIdFindString, kIdFindId}));
    EXPECT_TRUE(h.view.posted.empty());
    // Cancel after a failed check keeps the values typed before it.
    EXPECT_EQ(search().SearchString, "x");
    EXPECT_FALSE(search().anyLineChosen());
    // Case is 1 because the second dialog's values replaced the first's, and those were copied
    // from search() before either dialog ran.
    EXPECT_EQ(search().Case, 1);
    // A plain Cancel copies nothing.
    SearchSettings other = search();
    other.SearchString = "other";
    h.dialogs.finds.push_back({other, {kIdCancel}});
    h.main.dispatch(kCmdFind);
    EXPECT_EQ(search().SearchString, "x");
}

// The dialog hands over the text as typed (UTF-8). An accented letter becomes its
// Windows-1252 byte; a character the code page lacks would become "?" and find other text,
// so it is refused as the other bad input is, for Search and Save Default alike.
TEST_F(SearchCommandTest, FindDialogTakesTypedTextInTheCodePageAndRefusesWhatItLacks) {
    load();
    SearchSettings accented = search();
    // The text as the dialog hands it over. After OK the setting holds it converted, and no box
    // appears.
    accented.SearchString = "caf\xC3\xA9";
    h.dialogs.finds.push_back({accented, {kIdOk}});
    h.main.dispatch(kCmdFind);
    EXPECT_TRUE(h.host.boxes.empty());
    EXPECT_EQ(search().SearchString, "caf\xE9");

    SearchSettings foreign = search();
    foreign.SearchString = "x\xE4\xB8\xADy";
    // OK and Save Default are each refused with a box, and then Cancel ends the dialog.
    h.dialogs.finds.push_back({foreign, {kIdOk, kIdFindSaveDefault, kIdCancel}});
    const std::string iniBefore = readFile(h.ini.path);
    h.main.dispatch(kCmdFind);
    ASSERT_EQ(h.host.boxes.size(), 2u);
    // The refusal quotes the character exactly as it was typed.
    EXPECT_NE(h.host.boxes[0].text.find("\xE4\xB8\xAD"), std::string::npos) << h.host.boxes[0].text;
    EXPECT_NE(h.host.boxes[0].text.find("cannot hold"), std::string::npos);
    EXPECT_EQ(h.dialogs.findFocus.back(), kIdFindString);
    EXPECT_EQ(search().SearchString, "caf\xE9");
    // Save Default was refused, so the ini file is byte for byte the same as before.
    EXPECT_EQ(readFile(h.ini.path), iniBefore);
}

TEST_F(SearchCommandTest, SaveDefaultWritesUncheckedAndARestartReadsIt) {
    load();
    SearchSettings typed = search();
    typed.SearchString = "";
    typed.ID = typed.File = typed.Title = typed.Keys = typed.Description = 0;
    typed.Down = 0;
    typed.Up = 1;
    // Save Default accepts settings that OK would refuse (an empty string and no Search What item)
    // without showing a box.
    h.dialogs.finds.push_back({typed, {kIdFindSaveDefault, kIdCancel}});
    h.main.dispatch(kCmdFind);
    EXPECT_TRUE(h.host.boxes.empty());
    std::string ini = readFile(h.ini.path);
    // Up being set is written as Direction=0, while Case and Highlight keep their values.
    EXPECT_NE(ini.find("[Search]\nSearchString=\nID=0\nFile=0\nTitle=0\nKeys=0\n"
                       "Description=0\nDirection=0\nCase=1\nHighlight=1\n"),
              std::string::npos)
        << ini;

    // Another start reads the section: the search goes up, and has no string.
    TMainWindow again(h.host, h.view, h.dialogs, h.fs);
    again.SetupWindow();
    EXPECT_EQ(again.catWindow().SearchSettings.Up, 1);
    EXPECT_EQ(again.catWindow().SearchSettings.Down, 0);
    // The empty string read from the file meets the same refusal as a typed one.
    again.catWindow().SearchAgain();
    EXPECT_NE(lastBox().find("#687"), std::string::npos);
}

TEST_F(SearchCommandTest, HelpModeAndAMissingDialog) {
    load();
    // In help mode both commands open their help topics instead of running, so no Find dialog is
    // shown.
    h.main.dispatchHelp(kCmdFind);
    h.main.dispatchHelp(kCmdSearchAgain);
    EXPECT_EQ(h.host.helpTopics, (std::vector<int>{272, 273}));
    EXPECT_TRUE(h.dialogs.findRecords.empty());

    // The third field marks this scripted dialog as one that fails to be created.
    h.dialogs.finds.push_back({SearchSettings{}, {}, true});
    h.main.dispatch(kCmdFind);
    EXPECT_NE(lastBox().find("#679"), std::string::npos);

    search().SearchString = "Title";
    // Without a progress dialog the search cannot start, so the same box appears and entry 1 stays
    // current.
    h.host.failProgressCreation();
    h.main.dispatch(kCmdSearchAgain);
    EXPECT_NE(lastBox().find("#679"), std::string::npos);
    EXPECT_EQ(h.currentNumber(), 1);
}

TEST_F(SearchCommandTest, ASearchStringOnlyInLineThreeIsNotFound) {
    // Entry 2's name line is followed by ONLYHERE on line three, ahead of its title, keywords and
    // description.
    std::string text = "LIB 1\r\n!LONG!\r\n\r\n" + entryRecord(1);
    text +=
        "[70002,1] Lib: 1\r\nF2.ZIP/Bin  Bytes: 1, Count: 2, 01-Feb-93\r\nONLYHERE\r\n"
        "Title\r\nKeys\r\n\r\nDescription\r\n\r\n";
    text += "LIB 1 !\b\r\n\r\n";
    h.open(h.dir.write("three.cat", text));
    h.main.dispatch(kCmdFirstEntry);
    ASSERT_EQ(h.currentNumber(), 1);
    searchFor("ONLYHERE");
    // Line three is not among the lines searched, so the scan from entry 1 finds nothing.
    EXPECT_EQ(h.currentNumber(), 1);
    EXPECT_NE(lastBox().find("#689"), std::string::npos);
}

}  // namespace
}  // namespace shelvo::test
