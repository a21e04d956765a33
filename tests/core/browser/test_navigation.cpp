#include <gtest/gtest.h>

#include "MainWindowHarness.h"

namespace shelvo::test {
namespace {

constexpr auto kInfo = MsgIcon::Information;

class NavigationTest : public ::testing::Test {
protected:
    Harness h;
    void press(int command) { h.main.dispatch(command); }
};

TEST_F(NavigationTest, MovesAtBothEndsBeepAndChangeNothing) {
    h.open(h.catalog("three.cat", {3}));
    ASSERT_EQ(h.model().entries.count(), 3);
    ASSERT_EQ(h.currentNumber(), 1);
    ASSERT_EQ(h.beeps(), 0u);

    struct Case {
        const char* what;
        int command;
        int expectedNumber;
        bool beeps;
    };
    const Case cases[] = {
        {"Ctrl+Home on the first entry", kCmdFirstEntry, 1, true},
        {"PageUp on the first entry at its top", kCmdPageUp, 1, true},
        {"PageDown moves on", kCmdPageDown, 2, false},
        {"Ctrl+End moves to the last", kCmdLastEntry, 3, false},
        {"Ctrl+End on the last entry", kCmdLastEntry, 3, true},
        {"PageDown on the last entry at its bottom", kCmdPageDown, 3, true},
        {"PageUp moves back", kCmdPageUp, 2, false},
        {"Ctrl+Home moves to the first", kCmdFirstEntry, 1, false},
    };
    for (const Case& c : cases) {
        std::size_t beepsBefore = h.beeps();
        press(c.command);
        EXPECT_EQ(h.currentNumber(), c.expectedNumber) << c.what;
        EXPECT_EQ(h.beeps() - beepsBefore, c.beeps ? 1u : 0u) << c.what;
        if (c.beeps) {
            EXPECT_EQ(h.host.beeps.back(), kInfo) << c.what;
        }
        EXPECT_EQ(h.view.status(0, 1), std::to_string(c.expectedNumber)) << c.what;
        EXPECT_EQ(h.view.status(0, 3), "3") << c.what;
    }
}

TEST_F(NavigationTest, EveryMoveClearsSearchHitAndAFailedMoveKeepsIt) {
    h.open(h.catalog("three.cat", {3}));
    h.state().SearchHit = 1;
    press(kCmdFirstEntry);  // cannot move
    EXPECT_EQ(h.state().SearchHit, 1);
    press(kCmdPageDown);
    EXPECT_EQ(h.state().SearchHit, 0);
}

// Every entry move in an empty window sounds exactly one information beep, whether the beep
// comes from the move itself or from the key that asked for it.
TEST_F(NavigationTest, EmptyWindowBeepsOnceForEveryMove) {
    for (int command : {kCmdFirstEntry, kCmdLastEntry, kCmdPageUp, kCmdPageDown, kCmdNextSession,
                        kCmdPrevSession}) {
        std::size_t before = h.beeps();
        press(command);
        EXPECT_EQ(h.beeps() - before, 1u) << command;
        if (h.beeps() > before) {
            EXPECT_EQ(h.host.beeps.back(), kInfo) << command;
        }
        EXPECT_EQ(h.state().CurIndex, 0) << command;
        EXPECT_EQ(h.view.status(0, 1), "0") << command;
    }
    EXPECT_EQ(h.cat().CurrentEntry(), nullptr);
}

// An entry whose description holds 40 CRs is 47 lines high; in a window of 20 lines it
// scrolls by 27, and PageDown pages through it before it moves on.
class ScrollTest : public ::testing::Test {
protected:
    Harness h;
    void SetUp() override {
        h.view.metrics = {16, 8, 10};
        h.view.clientHeight = 20 * 16;
        h.view.clientWidth = 640;
        std::string text = "LIB 1\r\n!LONG!\r\n\r\n" + entryRecord(1, 1, 40) + entryRecord(2) +
                           "LIB 1 !\b\r\n\r\n";
        h.open(h.dir.write("long.cat", text));
        ASSERT_EQ(h.currentNumber(), 1);
    }
};

// Lines are (breaks + 7) x line height against the client height, in lines; columns are the
// widest line x the widest character against the client width, in average characters. Both
// divisions truncate and a negative range is 0. The entry is 47 lines high and its widest line,
// the file line, is 44 characters.
TEST_F(ScrollTest, RangesFollowTheFormulaForEveryMetricAndSize) {
    const TCatObject* entry = h.cat().CurrentEntry();
    ASSERT_EQ(entry->DescBreaks, 40);
    ASSERT_EQ(entry->MaxWidth, 44);
    struct Case {
        TextMetrics metrics;  // line height, average and maximum character width
        int clientWidth;
        int clientHeight;
        int xRange;
        int yRange;
    };
    const Case cases[] = {
        {{16, 8, 10}, 640, 320, 0, 27},   // 752 - 320 = 27 lines; 440 - 640 is negative
        {{16, 8, 10}, 100, 330, 42, 26},  // 340 / 8 = 42.5 and 422 / 16 = 26.4 truncate
        {{16, 8, 10}, 439, 752, 0, 0},    // one pixel over: less than a unit
        {{16, 8, 10}, 441, 753, 0, 0},    // one pixel under: negative counts as 0
        {{20, 6, 12}, 200, 400, 54, 27},  // 328 / 6 = 54.7; 540 / 20 = 27
        {{16, 7, 7}, 0, 0, 44, 47},       // no client area: the whole entry
    };
    for (const Case& c : cases) {
        h.view.metrics = c.metrics;
        h.view.clientWidth = c.clientWidth;
        h.view.clientHeight = c.clientHeight;
        h.cat().OnResize(false);
        EXPECT_EQ(h.view.xRange, c.xRange) << c.clientWidth << "x" << c.clientHeight;
        EXPECT_EQ(h.view.yRange, c.yRange) << c.clientWidth << "x" << c.clientHeight;
    }
    h.view.clientHeight = 10;
    h.cat().OnResize(true);  // minimised: the ranges stay
    EXPECT_EQ(h.view.yRange, 47);
}

TEST_F(ScrollTest, PageDownScrollsBeforeItMovesAndPageUpLikewise) {
    h.main.dispatch(kCmdPageDown);
    EXPECT_EQ(h.view.y, 20);
    EXPECT_EQ(h.currentNumber(), 1);
    h.main.dispatch(kCmdPageDown);
    EXPECT_EQ(h.view.y, 27);
    EXPECT_EQ(h.currentNumber(), 1);
    h.main.dispatch(kCmdPageDown);
    EXPECT_EQ(h.currentNumber(), 2);
    EXPECT_EQ(h.view.y, 0);

    h.main.dispatch(kCmdPageUp);
    EXPECT_EQ(h.currentNumber(), 1);
    // Moving back does not scroll: PageUp now pages up from the top of entry 1.
    h.view.setScrollPos(0, 27);
    h.main.dispatch(kCmdPageUp);
    EXPECT_EQ(h.view.y, 7);
    EXPECT_EQ(h.currentNumber(), 1);
    EXPECT_TRUE(h.host.beeps.empty());
}

TEST_F(ScrollTest, LineAndCharacterScrollingStopsAtTheEdges) {
    h.view.clientWidth = 100;
    h.cat().SetScrollRanges();
    int xRange = h.view.xRange;
    ASSERT_GT(xRange, 1);

    h.main.dispatch(kCmdLineUp);
    EXPECT_EQ(h.view.y, 0);
    h.main.dispatch(kCmdLineDown);
    h.main.dispatch(kCmdLineDown);
    EXPECT_EQ(h.view.y, 2);
    h.main.dispatch(kCmdScrollLeft);
    EXPECT_EQ(h.view.x, 0);
    h.main.dispatch(kCmdScrollRight);
    EXPECT_EQ(h.view.x, 1);
    h.main.dispatch(kCmdScrollEnd);
    EXPECT_EQ(h.view.x, xRange);
    h.main.dispatch(kCmdScrollRight);
    EXPECT_EQ(h.view.x, xRange);
    h.main.dispatch(kCmdScrollHome);
    EXPECT_EQ(h.view.x, 0);
    EXPECT_EQ(h.view.y, 2);
    EXPECT_TRUE(h.host.beeps.empty());
}

TEST_F(ScrollTest, NoMetricsGiveZeroRangesInsteadOfADivisionByZero) {
    h.view.metrics = {0, 0, 0};
    h.cat().SetScrollRanges();
    EXPECT_EQ(h.view.xRange, 0);
    EXPECT_EQ(h.view.yRange, 0);
}

// Six captures of two entries each: sessions 0 to 5 (shown as 1 to 6, as a person counts
// them), entries 1-2, 3-4, ... 11-12.
class SessionTest : public ::testing::Test {
protected:
    Harness h;
    void SetUp() override {
        h.open(h.catalog("six.cat", {2, 2, 2, 2, 2, 2}));
        ASSERT_EQ(h.model().SessionCounter, 5);
    }
};

TEST_F(SessionTest, OpensOnTheFirstEntryOfTheNewestSession) {
    EXPECT_EQ(h.currentNumber(), 11);
    EXPECT_EQ(h.view.status(2, 1), "6") << "the sixth session of six";
    EXPECT_EQ(h.view.status(2, 3), "6");
    EXPECT_EQ(h.view.status(0, 1), "11");
    EXPECT_EQ(h.view.status(0, 3), "12");
}

TEST_F(SessionTest, ShiftPageUpFromSessionFiveGoesToTheFirstEntryOfSessionFour) {
    h.main.dispatch(kCmdPageDown);  // the second entry of session 5
    ASSERT_EQ(h.currentNumber(), 12);
    h.main.dispatch(kCmdPrevSession);
    EXPECT_EQ(h.currentNumber(), 9);
    EXPECT_EQ(h.view.status(2, 1), "5");
    h.main.dispatch(kCmdPrevSession);
    EXPECT_EQ(h.currentNumber(), 7);
}

TEST_F(SessionTest, SessionMovesAcrossTheCatalogAndBeepAtItsEnds) {
    struct Step {
        int command;
        int number;
        bool beep;
    };
    const Step steps[] = {
        {kCmdNextSession, 11, true},                              // already in the last session
        {kCmdFirstEntry, 1, false},  {kCmdPrevSession, 1, true},  // index 0
        {kCmdNextSession, 3, false}, {kCmdPageDown, 4, false},
        {kCmdPrevSession, 1, false},  // from session 1 to index 0
        {kCmdNextSession, 3, false}, {kCmdNextSession, 5, false},
        {kCmdNextSession, 7, false},
    };
    int i = 0;
    for (const Step& s : steps) {
        std::size_t before = h.beeps();
        h.main.dispatch(s.command);
        EXPECT_EQ(h.currentNumber(), s.number) << "step " << i;
        EXPECT_EQ(h.beeps() - before, s.beep ? 1u : 0u) << "step " << i;
        ++i;
    }
}

TEST_F(SessionTest, SessionMovesOnlyInTheStandardOrder) {
    h.main.dispatch(kCmdFirstEntry);
    h.state().SortOrder = kSortDate;
    h.main.dispatch(kCmdNextSession);
    h.main.dispatch(kCmdPageDown);
    h.main.dispatch(kCmdPrevSession);
    EXPECT_EQ(h.currentNumber(), 2);
    EXPECT_EQ(h.beeps(), 2u);  // both session moves; Ctrl+Home and PageDown moved
}

TEST(BigCatalogTest, FiftyTwoEntriesGrowTheArrayAndAllAreReachable) {
    Harness h;
    h.open(h.catalog("big.cat", {60}));
    ASSERT_EQ(h.model().entries.count(), 60);
    ASSERT_EQ(h.currentNumber(), 1);
    for (int n = 2; n <= 60; ++n) {
        h.main.dispatch(kCmdPageDown);
        ASSERT_EQ(h.currentNumber(), n);
    }
    EXPECT_EQ(h.view.status(0, 1), "60");
    EXPECT_TRUE(h.host.beeps.empty());
}

TEST(BigCatalogTest, MoreThan32767EntriesCountAndMarkWithoutOverflow) {
    Harness h;
    constexpr int kEntries = 33000;
    // Small records keep the file near a megabyte.
    std::string text = "LIB 1\r\n!LONG!\r\n";
    for (int n = 1; n <= kEntries; ++n) {
        text += entryId(n) + "\r\nF.ZIP 01-Feb-93 9\r\n";
    }
    h.open(h.dir.write("huge.cat", text));
    ASSERT_EQ(h.model().entries.count(), kEntries);
    EXPECT_EQ(h.view.status(0, 3), "33000");

    h.main.dispatch(kCmdLastEntry);
    EXPECT_EQ(h.state().CurIndex, kEntries - 1);
    EXPECT_EQ(h.currentNumber(), kEntries);
    EXPECT_EQ(h.view.status(0, 1), "33000");
    h.main.dispatch(kCmdMarkDownload);
    h.main.dispatch(kCmdMarkDelete);
    EXPECT_EQ(h.state().DownloadCount, 1);
    EXPECT_EQ(h.state().DeleteCount, 1);
    h.main.dispatch(kCmdPageUp);
    EXPECT_EQ(h.view.status(0, 1), "32999");
    EXPECT_EQ(h.model().entries.at(kEntries - 1)->SeqNo, kEntries - 1);
}

}  // namespace
}  // namespace shelvo::test
