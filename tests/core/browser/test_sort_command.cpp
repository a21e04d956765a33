/*
 * Tests the sort commands on a six-entry, two-capture catalog whose file names, dates and
 * libraries are chosen so that each order gives a different sequence. Each test dispatches sort
 * commands through the Harness. It then checks the entry order through numbers(), the SortOrder
 * and SortBusy state, the menu ticks, the session buttons, the beeps, and the two progress dialogs
 * (parse, then sort) the fake host records. Further tests cover a sort that changes nothing,
 * window state during a sort, dialog creation failure, an empty window, a larger catalog and help
 * mode.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MainWindowHarness.h"

namespace shelvo::test {
namespace {

constexpr auto kInfo = MsgIcon::Information;

// One record with its own file name, date text and library.
std::string record(int n, const std::string& name, const std::string& date, int lib) {
    // entryId(n) on the first line is what numbers() reads back, while the Lib field, name and
    // date feed the three non-standard orders.
    std::string text = entryId(n) + " Lib: " + std::to_string(lib) + "\r\n";
    text += name + "/Bin  Bytes: 1000, Count: 5, " + date + "\r\n\r\n";
    text += "Title " + std::to_string(n) + "\r\nKeywords: k\r\n\r\nDescription\r\n\r\n";
    return text;
}

class SortCommandTest : public ::testing::Test {
protected:
    Harness h;

    // Two captures: entries 1 to 3 and 4 to 6.
    void load() {
        // Each capture is ended by its own "LIB 1 !" line, which makes two sessions of three
        // entries.
        std::string text = "LIB 1\r\n!LONG!\r\n\r\n";
        text += record(1, "OLD.ZIP", "01-Feb-93", 2);
        text += record(2, "NEW.ZIP", "05-Mar-93", 10);
        // A lower-case month, which the date order still places before every February date.
        text += record(3, "LOWER.ZIP", "05-jan-93", 1);
        text += "LIB 1 !\b\r\nLIB 1\r\n!LONG!\r\n\r\n";
        text += record(4, "NEW.ZIP", "05-Mar-93", 11);  // the same file captured again
        text += record(5, "ALPHA.ZIP", "05-Mar-93", 2);
        text += record(6, "MID.ZIP", "12-Feb-93", 20);
        text += "LIB 1 !\b\r\n\r\n";
        h.open(h.dir.write("sort.cat", text));
        ASSERT_EQ(h.model().entries.count(), 6);
    }
    std::vector<int> numbers() {
        // Lists the entries in their current list order, by the number parsed from each one's
        // first line.
        std::vector<int> out;
        for (std::int32_t i = 0; i < h.model().entries.count(); ++i) {
            out.push_back(entryNumber(h.model().entries.at(i)->Lines[0]));
        }
        return out;
    }
};

TEST_F(SortCommandTest, EachOrderSortsChecksItsItemAndShowsTheFirstEntry) {
    load();
    // In date order the newest comes first, and the three dated 05-Mar-93 come as ALPHA.ZIP then
    // the two NEW.ZIP. In file name order the two NEW.ZIP entries come as 2 then 4.
    const struct {
        int command;
        std::vector<int> order;
        bool sessionButtons;
    } cases[] = {
        {kCmdSortDate, {5, 2, 4, 6, 1, 3}, false},
        {kCmdSortFilename, {5, 3, 6, 2, 4, 1}, false},
        // Libraries 2, 10, 1, 11, 2, 20 compare as text: 10, 11, 1, 20, 2, 2.
        {kCmdSortLibrary, {2, 4, 3, 6, 5, 1}, false},
        {kCmdSortStandard, {1, 2, 3, 4, 5, 6}, true},
    };
    // The cases run one after another on the same window, so each sort starts from the order the
    // previous case left.
    for (const auto& c : cases) {
        std::size_t progressesBefore = h.host.progresses.size();
        h.main.dispatch(c.command);
        EXPECT_EQ(numbers(), c.order) << c.command;
        EXPECT_EQ(h.state().SortOrder, c.command - kCmdSortStandard);
        // SortOrder is the command's distance from kCmdSortStandard, and this loop over the four
        // consecutive commands checks that exactly the dispatched one is ticked.
        for (int item = kCmdSortStandard; item <= kCmdSortLibrary; ++item) {
            EXPECT_EQ(h.view.menuChecked(item), item == c.command) << c.command << " " << item;
        }
        // The session buttons are enabled only in the standard order.
        EXPECT_EQ(h.view.buttonEnabled(kCmdPrevSession), c.sessionButtons) << c.command;
        EXPECT_EQ(h.view.buttonEnabled(kCmdNextSession), c.sessionButtons) << c.command;
        EXPECT_EQ(h.state().CurIndex, 0);
        EXPECT_EQ(h.currentNumber(), c.order[0]);
        // The status shows the position, not the entry number: after the date sort, entry 5 is
        // current and the status reads 1.
        EXPECT_EQ(h.view.status(0, 1), "1");
        EXPECT_EQ(h.state().SortBusy, 0);
        // One dialog parses, one sorts; neither can be cancelled.
        ASSERT_EQ(h.host.progresses.size(), progressesBefore + 2);
        const FakeHost::Progress& parse = *h.host.progresses[progressesBefore];
        const FakeHost::Progress& sort = *h.host.progresses[progressesBefore + 1];
        EXPECT_EQ(parse.middle, "Parsing data ...");
        EXPECT_EQ(sort.caption, "-- Sorting --");
        EXPECT_EQ(sort.middle,
                  SortOrderName(static_cast<std::int16_t>(c.command - kCmdSortStandard)));
        EXPECT_TRUE(parse.cancelDisabled && sort.cancelDisabled);
        EXPECT_TRUE(parse.closed && sort.closed);
    }
}

TEST_F(SortCommandTest, TheCurrentOrderAgainDoesNothing) {
    load();
    h.main.dispatch(kCmdPageDown);
    std::size_t beeps = h.beeps();
    // Standard is already the order, so nothing runs: there is no progress dialog and no beep,
    // entry 5 stays current, and closing is allowed.
    h.main.dispatch(kCmdSortStandard);
    EXPECT_TRUE(h.host.progresses.size() == 1u);  // only the read's
    EXPECT_EQ(h.beeps(), beeps);
    EXPECT_EQ(h.currentNumber(), 5);
    EXPECT_TRUE(h.main.CanClose());
}

TEST_F(SortCommandTest, MovingToTheFirstEntryBeepsWhenItWasCurrentAlready) {
    load();
    h.main.dispatch(kCmdFirstEntry);
    ASSERT_EQ(h.state().CurIndex, 0);
    std::size_t beeps = h.beeps();
    h.main.dispatch(kCmdSortDate);
    // The move to the first entry beeps once with Information when index 0 was already current.
    ASSERT_EQ(h.beeps(), beeps + 1);
    EXPECT_EQ(h.host.beeps.back(), kInfo);
    // From another entry the move makes no sound.
    h.main.dispatch(kCmdPageDown);
    beeps = h.beeps();
    h.main.dispatch(kCmdSortFilename);
    EXPECT_EQ(h.beeps(), beeps);
    EXPECT_EQ(h.currentNumber(), 5);
}

TEST_F(SortCommandTest, SessionMovesBeepOutsideTheStandardOrder) {
    load();
    h.main.dispatch(kCmdSortDate);
    // Outside the standard order, each session move beeps once and leaves the entry in place.
    for (int command : {kCmdNextSession, kCmdPrevSession}) {
        int number = h.currentNumber();
        std::size_t beeps = h.beeps();
        h.main.dispatch(command);
        EXPECT_EQ(h.beeps(), beeps + 1) << command;
        EXPECT_EQ(h.currentNumber(), number) << command;
    }
    h.main.dispatch(kCmdSortStandard);
    // After the standard sort entry 1 is current, and the next session starts at entry 4.
    h.main.dispatch(kCmdNextSession);
    EXPECT_EQ(h.currentNumber(), 4);
}

TEST_F(SortCommandTest, NothingIsShownAndClosingIsRefusedWhileTheSortRuns) {
    load();
    int pumpsSeen = 0;
    // Runs at each pump of the sort's progress dialogs, checking the window while the sort is
    // midway.
    h.host.onPump = [&] {
        ++pumpsSeen;
        EXPECT_EQ(h.state().SortBusy, 1);
        EXPECT_EQ(h.cat().EntryToPaint(), nullptr);
        EXPECT_FALSE(h.cat().CanClose());
    };
    h.main.dispatch(kCmdSortLibrary);
    h.host.onPump = nullptr;
    EXPECT_GT(pumpsSeen, 0);
    // Once the sort is done, painting and closing are available again.
    EXPECT_NE(h.cat().EntryToPaint(), nullptr);
    EXPECT_TRUE(h.main.CanClose());
}

TEST_F(SortCommandTest, ADialogThatCannotBeCreatedLeavesOrderAndEntries) {
    load();
    for (bool parseDialog : {true, false}) {
        std::size_t boxes = h.host.boxes.size();
        if (parseDialog) {
            // The next progress dialog to be created, the parse's, fails.
            h.host.failProgressCreation(1);
        } else {
            // The parse's dialog opens; the sort's then cannot.
            h.host.onPump = [this] {
                h.host.failProgressCreation(1);
                h.host.onPump = nullptr;
            };
        }
        h.main.dispatch(kCmdSortDate);
        // Either failure leaves the order, the entries, the menu tick and the session buttons as
        // they were, with one new box.
        EXPECT_EQ(h.state().SortOrder, kSortStandard) << parseDialog;
        EXPECT_EQ(h.state().SortBusy, 0);
        EXPECT_EQ(numbers(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
        ASSERT_EQ(h.host.boxes.size(), boxes + 1);
        EXPECT_NE(h.host.boxes.back().caption.find("#679"), std::string::npos);
        EXPECT_TRUE(h.view.menuChecked(kCmdSortStandard));
        EXPECT_TRUE(h.view.buttonEnabled(kCmdNextSession));
    }
    EXPECT_TRUE(h.main.CanClose());
}

TEST_F(SortCommandTest, AnEmptyWindowSortsToNothing) {
    // No catalog is opened, yet sorting the empty list still records the order and shows position
    // 0.
    h.cat().SortCommand(kSortDate);
    EXPECT_TRUE(h.model().entries.isEmpty());
    EXPECT_EQ(h.state().SortOrder, kSortDate);
    EXPECT_EQ(h.state().SortBusy, 0);
    EXPECT_EQ(h.view.status(0, 1), "0");
}

TEST_F(SortCommandTest, FiftyOneEntriesSortInEveryOrder) {
    h.open(h.catalog("full.cat", {51}));
    ASSERT_EQ(h.model().entries.count(), 51);
    for (int command : {kCmdSortFilename, kCmdSortDate, kCmdSortLibrary, kCmdSortStandard}) {
        h.main.dispatch(command);
        ASSERT_EQ(h.model().entries.count(), 51);
        auto order = static_cast<std::int16_t>(command - kCmdSortStandard);
        // No neighbouring pair may compare as out of order under the same order value that the
        // command selected.
        for (std::int32_t i = 1; i < 51; ++i) {
            EXPECT_LE(CompareEntries(*h.model().entries.at(i - 1), *h.model().entries.at(i), order),
                      0)
                << command << " at " << i;
        }
    }
    // Since the standard sort ran last, SeqNo runs from 0 to 50 in list order.
    EXPECT_EQ(h.model().entries.at(0)->SeqNo, 0);
    EXPECT_EQ(h.model().entries.at(50)->SeqNo, 50);
}

TEST_F(SortCommandTest, InHelpModeTheTopicOpensInstead) {
    load();
    // Help mode opens topic 292 and leaves both the order and the entries unchanged.
    h.main.dispatchHelp(kCmdSortDate);
    EXPECT_EQ(h.host.helpTopics.back(), 292);
    EXPECT_EQ(h.state().SortOrder, kSortStandard);
    EXPECT_EQ(numbers(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
}

}  // namespace
}  // namespace shelvo::test
