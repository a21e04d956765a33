#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "MainWindowHarness.h"
#include "ReadRun.h"
#include "browser/EntryList.h"
#include "browser/EntryListLayout.h"
#include "catfile/SectionFile.h"

namespace shelvo::test {
namespace {

// One record with its own file name, size, title and description.
std::string record(int n, const std::string& name, int size, const std::string& title,
                   const std::string& description, int lib = 1) {
    std::string text = "[" + std::to_string(70000 + n) + ",1] Lib: " + std::to_string(lib) + "\r\n";
    text += name + "/Bin  Bytes: " + std::to_string(size) + ", Count: 5, 0" +
            std::to_string(n % 9 + 1) + "-Feb-93\r\n\r\n";
    text += "   Title   : " + title + "\r\n   Keywords: K" + std::to_string(n) + "\r\n\r\n";
    return text + description + "\r\n\r\n";
}

// Everything the catalog window tells, in order.
struct RecordingListener : CatWindowListener {
    std::vector<std::string> calls;
    void entriesReset() override { calls.push_back("reset"); }
    void entriesReordered() override { calls.push_back("reordered"); }
    void marksChanged() override { calls.push_back("marks"); }
    void currentChanged(std::int32_t index) override {
        calls.push_back("current " + std::to_string(index));
    }
    void busyChanged(bool busy) override { calls.push_back(busy ? "busy" : "idle"); }
};

struct RecordingObserver : EntryListObserver {
    EntryList* list = nullptr;
    std::vector<std::string> calls;
    // Whether a filter run was there to carry on when the rows were last reset.
    bool runAtReset = false;
    void rowsReset() override {
        calls.push_back("rows " + std::to_string(list->rowCount()));
        runAtReset = list->filtering();
    }
    void rowsChanged(std::int32_t first, std::int32_t last) override {
        calls.push_back("changed " + std::to_string(first) + "-" + std::to_string(last));
    }
    void currentRowChanged(std::int32_t row) override {
        calls.push_back("row " + std::to_string(row));
    }
    void busyChanged(bool busy) override { calls.push_back(busy ? "busy" : "idle"); }
};

class EntryListTest : public ::testing::Test {
protected:
    Harness h;
    EntryList list{h.cat()};
    RecordingObserver observer;

    void SetUp() override {
        observer.list = &list;
        list.setObserver(&observer);
    }

    // One capture of five entries.
    void load() {
        std::string text = "LIB 1\r\n!LONG!\r\n\r\n";
        text += record(1, "ZULU.ZIP", 3000, "Zulu tools", "Unpacks archives.", 2);
        text += record(2, "ALPHA.ZIP", 100, "alpha games", "A game for the cafe.");
        text += record(3, "MIKE.TXT", 25000, "Mike notes", "Notes on ALPHA.");
        text += record(4, "BRAVO.ZIP", 700, "Bravo paint", "Paints.", 3);
        text += record(5, "ECHO.EXE", 100, "echo sounder", "Sounds.");
        text += "LIB 1 !\b\r\n\r\n";
        h.open(h.dir.write("list.cat", text));
        ASSERT_EQ(h.model().entries.count(), 5);
    }
    std::vector<std::string> files() {
        std::vector<std::string> out;
        for (std::int32_t row = 0; row < list.rowCount(); ++row) {
            out.push_back(list.cellText(row, EntryColumn::File));
        }
        return out;
    }
    void filter(const std::string& text) {
        list.setFilter(text);
        while (!list.filterStep(2)) {
        }
    }
    // Runs a navigation command as a key does.
    void key(int command) { h.main.dispatch(command); }
};

TEST_F(EntryListTest, RowsReadTheEntriesInCatalogOrder) {
    load();
    ASSERT_EQ(list.rowCount(), 5);
    EXPECT_EQ(files(), (std::vector<std::string>{"ZULU.ZIP", "ALPHA.ZIP", "MIKE.TXT", "BRAVO.ZIP",
                                                 "ECHO.EXE"}));
    EXPECT_EQ(list.cellText(2, EntryColumn::Title), "Mike notes");
    EXPECT_EQ(list.cellText(2, EntryColumn::Size), "25000");
    EXPECT_EQ(list.cellText(0, EntryColumn::Library), LibraryName(h.model(), 2));
    EXPECT_EQ(list.entryAt(5), -1);
    EXPECT_EQ(list.cellText(7, EntryColumn::File), "");
    EXPECT_EQ(list.currentRow(), h.state().CurIndex);
    EXPECT_EQ(list.shownText(), "");
}

TEST_F(EntryListTest, TheWindowTellsEveryChangeOnceItIsComplete) {
    RecordingListener listener;
    h.cat().addListener(&listener);
    load();
    // The read starts busy over no entries and ends with the catalog and its current entry.
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"busy", "reset", "idle", "reset"}));
    listener.calls.clear();
    h.cat().setCurrent(3);
    h.cat().setCurrent(3);
    key(kCmdPageDown);
    key(kCmdMarkDelete);
    key(kCmdSortFilename);
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"current 3", "current 4", "marks", "busy",
                                                        "idle", "reordered", "current 0"}));
    listener.calls.clear();
    h.cat().SearchSettings.SearchString = "Mike";
    h.cat().SearchAgain();
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"busy", "idle", "current 3"}));
    h.cat().removeListener(&listener);
    key(kCmdLastEntry);
    EXPECT_EQ(listener.calls.size(), 3u);
}

TEST_F(EntryListTest, FilterSearchesTheFindDialogsLinesBySmartCase) {
    load();
    SearchSettings& find = h.cat().SearchSettings;
    find.Case = 1;  // the Find dialog's Match Case is not the list's
    const struct {
        const char* text;
        bool listCase;
        int description;
        std::vector<std::string> shown;
    } cases[] = {
        {"ALPHA", false, 1, {"ALPHA.ZIP", "MIKE.TXT"}},  // the description of MIKE holds it too
        {"ALPHA", false, 0, {"ALPHA.ZIP"}},              // not with descriptions left out
        {"alpha", false, 0, {"ALPHA.ZIP"}},              // lower case finds either case
        {"Alpha", false, 0, {}},  // a capital: case counts (title "alpha", file line "ALPHA")
        {"alpha", true, 0, {}},   // Match Case on for the list; titles left out
        {"zip", false, 1, {"ZULU.ZIP", "ALPHA.ZIP", "BRAVO.ZIP"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + std::string(c.listCase ? " matching case" : ""));
        list.setMatchCase(c.listCase);
        find.Description = c.description;
        find.Title = 0;
        filter(c.text);
        EXPECT_EQ(list.matchesCase(), c.listCase || HoldsCapital(c.text));
        EXPECT_EQ(files(), c.shown);
        EXPECT_EQ(list.shownText(), std::to_string(c.shown.size()) + " of 5 shown");
    }
    filter("");
    EXPECT_EQ(list.rowCount(), 5);
    EXPECT_EQ(list.shownText(), "");
}

TEST_F(EntryListTest, AccentedLettersFoldAsTheFindDialogFoldsThem) {
    load();
    // The reader blanks such bytes; an entry made in memory still has them.
    const std::string text =
        "[70009,1]\r\nCAFE.TXT/Asc  Bytes: 9, Count: 1, 01-Feb-93\r\n\r\n"
        "   Title   : Caf\xE9 menu\r\n\r\n\r\nMenu.\r\n";
    char* block = new char[text.size() + 1];
    std::copy(text.begin(), text.end(), block);
    block[text.size()] = '\0';
    h.model().entries.add(new TCatObject(block, 1, 1, false, h.model().entries.count()));
    EntryList fresh(h.cat());
    const struct {
        const char* text;
        bool listCase;
        std::int32_t shown;
    } cases[] = {{"caf\xE9", false, 1}, {"CAF\xC9", true, 0}, {"Caf\xE9", true, 1},
                 {"CAF\xC9", false, 0}, {"caf\xE9", true, 0}, {"MEN", false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        fresh.setMatchCase(c.listCase);
        fresh.setFilter(c.text);
        fresh.filterStep(0);
        EXPECT_EQ(fresh.rowCount(), c.shown);
    }
}

TEST_F(EntryListTest, ANewFilterAbandonsTheRunUnderWay) {
    load();
    h.cat().SearchSettings.Case = 0;
    list.setFilter("zip");
    EXPECT_FALSE(list.filterStep(2));
    // Until the run ends the rows stay what they were.
    EXPECT_EQ(list.rowCount(), 5);
    list.setFilter("echo");
    EXPECT_TRUE(list.filtering());
    while (!list.filterStep(1)) {
    }
    EXPECT_EQ(files(), (std::vector<std::string>{"ECHO.EXE"}));
    // Emptying the text while a run goes shows every row at once.
    list.setFilter("mike");
    list.filterStep(1);
    list.setFilter("");
    EXPECT_FALSE(list.filtering());
    EXPECT_EQ(list.rowCount(), 5);
}

TEST_F(EntryListTest, TypingOnLooksOnlyAtTheShownRowsUnlessTheMatchingChanged) {
    load();
    SearchSettings& find = h.cat().SearchSettings;
    find.Case = 0;
    filter("U");
    const std::vector<std::string> wide = files();
    filter("UL");
    EXPECT_EQ(files(), (std::vector<std::string>{"ZULU.ZIP"}));
    // Back to a shorter text: the whole catalog is looked at again.
    filter("U");
    EXPECT_EQ(files(), wide);
    // A text that grows under another case rule may match rows the shorter one did not.
    find.ID = 0;
    find.File = 0;
    list.setMatchCase(true);
    filter("a");  // lower-case a: Zulu's "archives", "alpha games", "Bravo paint"
    EXPECT_EQ(files(), (std::vector<std::string>{"ZULU.ZIP", "ALPHA.ZIP", "BRAVO.ZIP"}));
    list.setMatchCase(false);
    filter("al");  // MIKE.TXT's "ALPHA" was not shown before
    EXPECT_EQ(files(), (std::vector<std::string>{"ALPHA.ZIP", "MIKE.TXT"}));
}

// A text looked for a moment ago is shown again without a look at the entries: its run ends
// at the first step, whatever the step's size; a reset forgets it.
TEST_F(EntryListTest, ABackspaceShowsTheRecentResultAtOnce) {
    load();
    filter("zip");
    filter("zipx");
    EXPECT_EQ(list.rowCount(), 0);
    list.setFilter("zip");
    EXPECT_TRUE(list.filterStep(1));
    EXPECT_EQ(files(), (std::vector<std::string>{"ZULU.ZIP", "ALPHA.ZIP", "BRAVO.ZIP"}));
    // Another case rule is another result.
    list.setFilter("ZIP");
    EXPECT_FALSE(list.filterStep(1));
    h.open(h.catalog("other.cat", {2}));
    list.setFilter("");
    list.setFilter("zip");
    EXPECT_FALSE(list.filterStep(1));
    while (!list.filterStep(1)) {
    }
    EXPECT_EQ(list.shownText(), "2 of 2 shown");
}

TEST_F(EntryListTest, MovesWalkTheShownRowsWhileAFilterIsSet) {
    load();
    h.cat().SearchSettings.Case = 0;
    filter(".zip");         // rows: entries 0, 1, 3
    h.cat().setCurrent(2);  // hidden by the filter
    EXPECT_EQ(list.currentRow(), -1);
    key(kCmdPageDown);
    EXPECT_EQ(h.state().CurIndex, 0);  // a hidden entry goes to the first shown row
    key(kCmdPageDown);
    EXPECT_EQ(h.state().CurIndex, 1);
    key(kCmdPageDown);
    EXPECT_EQ(h.state().CurIndex, 3);
    std::size_t beeps = h.beeps();
    key(kCmdPageDown);
    EXPECT_EQ(h.state().CurIndex, 3);
    EXPECT_EQ(h.beeps(), beeps + 1);
    key(kCmdPageUp);
    EXPECT_EQ(h.state().CurIndex, 1);
    key(kCmdLastEntry);
    EXPECT_EQ(h.state().CurIndex, 3);
    key(kCmdFirstEntry);
    EXPECT_EQ(h.state().CurIndex, 0);
    beeps = h.beeps();
    key(kCmdFirstEntry);
    EXPECT_EQ(h.beeps(), beeps + 1);
    // A filter nothing matches leaves nothing to move to.
    filter("no such text");
    key(kCmdLastEntry);
    EXPECT_EQ(h.state().CurIndex, 0);
    // Without a filter the catalog's order is walked again.
    filter("");
    key(kCmdPageDown);
    EXPECT_EQ(h.state().CurIndex, 1);
    key(kCmdPageDown);
    EXPECT_EQ(h.state().CurIndex, 2);
}

TEST_F(EntryListTest, HeadersSortByTheCatalogsOrdersOrByValue) {
    load();
    EXPECT_EQ(EntryList::sortCommandFor(EntryColumn::File), kCmdSortFilename);
    EXPECT_EQ(EntryList::sortCommandFor(EntryColumn::Date), kCmdSortDate);
    EXPECT_EQ(EntryList::sortCommandFor(EntryColumn::Library), kCmdSortLibrary);
    EXPECT_EQ(EntryList::sortCommandFor(EntryColumn::Size), 0);
    EXPECT_EQ(list.sortColumn(), -1);
    key(EntryList::sortCommandFor(EntryColumn::File));
    EXPECT_TRUE(h.main.isChecked(kCmdSortFilename));
    EXPECT_EQ(list.sortColumn(), static_cast<int>(EntryColumn::File));
    EXPECT_EQ(files(), (std::vector<std::string>{"ALPHA.ZIP", "BRAVO.ZIP", "ECHO.EXE", "MIKE.TXT",
                                                 "ZULU.ZIP"}));
    list.sortByValue(EntryColumn::Size);
    EXPECT_EQ(list.sortColumn(), static_cast<int>(EntryColumn::Size));
    // Equal sizes keep the catalog's order among them.
    EXPECT_EQ(files(), (std::vector<std::string>{"ALPHA.ZIP", "ECHO.EXE", "BRAVO.ZIP", "ZULU.ZIP",
                                                 "MIKE.TXT"}));
    // The catalog itself stays in its order; the current entry's row follows it.
    EXPECT_TRUE(h.main.isChecked(kCmdSortFilename));
    h.cat().setCurrent(3);  // MIKE.TXT
    EXPECT_EQ(list.currentRow(), 4);
    list.sortByValue(EntryColumn::Size);
    EXPECT_TRUE(list.sortDescending());
    EXPECT_EQ(files().front(), "MIKE.TXT");
    list.sortByValue(EntryColumn::Title);  // letters of either case alike
    EXPECT_EQ(files(), (std::vector<std::string>{"ALPHA.ZIP", "BRAVO.ZIP", "ECHO.EXE", "MIKE.TXT",
                                                 "ZULU.ZIP"}));
    // A filter keeps its rows across a value order, and they take it.
    h.cat().SearchSettings.Case = 0;
    filter(".zip");
    list.sortByValue(EntryColumn::Title);
    EXPECT_EQ(files(), (std::vector<std::string>{"ZULU.ZIP", "BRAVO.ZIP", "ALPHA.ZIP"}));
    // The catalog's order comes back for the header of one of its orders.
    list.showCatalogOrder();
    key(EntryList::sortCommandFor(EntryColumn::Date));
    EXPECT_TRUE(h.main.isChecked(kCmdSortDate));
    EXPECT_EQ(list.sortColumn(), static_cast<int>(EntryColumn::Date));
    // The entries moved under the rows: the filter ran again over the new order.
    EXPECT_FALSE(list.filtering());
    EXPECT_EQ(list.rowCount(), 3);
}

TEST_F(EntryListTest, MarksOnSeveralRowsAreOneChange) {
    load();
    observer.calls.clear();
    const std::vector<std::int32_t> rows = list.entriesOf({0, 2, 9});
    ASSERT_EQ(rows, (std::vector<std::int32_t>{0, 2}));
    EXPECT_EQ(h.cat().ToggleMarks(rows, MarkKind::Download), 2);
    EXPECT_EQ(h.state().DownloadCount, 2);
    EXPECT_TRUE(h.main.isEnabled(kCmdWriteDL));
    EXPECT_EQ(list.cellText(0, EntryColumn::Marks), "L");
    EXPECT_EQ(observer.calls, (std::vector<std::string>{"changed 0-4"}));
    // Rows already alike toggle back; a mixed set becomes all marked.
    EXPECT_EQ(h.cat().ToggleMarks(rows, MarkKind::Download), 2);
    EXPECT_EQ(h.state().DownloadCount, 0);
    EXPECT_FALSE(h.main.isEnabled(kCmdWriteDL));
    h.cat().SetMarks({2}, MarkKind::Delete, true);
    EXPECT_EQ(h.cat().ToggleMarks({0, 2}, MarkKind::Delete), 1);
    EXPECT_EQ(h.state().DeleteCount, 2);
    EXPECT_EQ(list.cellText(2, EntryColumn::Marks), "D");
    // A mark written into a request is final.
    h.model().entries.at(1)->DownloadMark = 2;
    EXPECT_EQ(h.cat().SetMarks({1}, MarkKind::Download, false), 0);
    EXPECT_EQ(h.cat().ToggleMarks({1}, MarkKind::Download), 0);
    EXPECT_EQ(list.cellText(1, EntryColumn::Marks), "R");
    // The current entry's menu item follows a change that includes it.
    h.cat().setCurrent(4);
    h.cat().ToggleMarks({3, 4}, MarkKind::Delete);
    EXPECT_TRUE(h.main.isChecked(kCmdMarkDelete));
}

TEST_F(EntryListTest, TheListHearsOfReadsAndSortsAndFollowsTheCurrentEntry) {
    load();
    filter("Paint");  // only BRAVO.ZIP's description, "Paints."
    h.cat().setCurrent(4);
    observer.calls.clear();
    // Busy while the sort pumps; the filter's rows are found again at once, and the sort's
    // move to the first entry goes to the first shown one.
    key(kCmdSortFilename);
    ASSERT_GE(observer.calls.size(), 3u);
    EXPECT_EQ(observer.calls.front(), "busy");
    EXPECT_FALSE(list.filtering());
    EXPECT_EQ(files(), (std::vector<std::string>{"BRAVO.ZIP"}));
    EXPECT_EQ(h.state().CurIndex, 1);
    h.cat().SearchSettings.Case = 0;
    filter("zip");
    EXPECT_EQ(files(), (std::vector<std::string>{"ALPHA.ZIP", "BRAVO.ZIP", "ZULU.ZIP"}));
    observer.calls.clear();
    h.cat().setCurrent(4);  // ZULU.ZIP, third shown
    EXPECT_EQ(observer.calls, (std::vector<std::string>{"row 2"}));
    // A new catalog replaces the rows; the list starts from its catalog order.
    observer.calls.clear();
    h.open(h.catalog("other.cat", {2, 1}));
    EXPECT_EQ(observer.calls.front(), "busy");
    EXPECT_EQ(list.sortColumn(), -1);
    // Every entry is shown until the filter's run over the new catalog ends.
    EXPECT_TRUE(list.filtering());
    EXPECT_EQ(list.rowCount(), 3);
    EXPECT_EQ(list.shownText(), "");
    while (!list.filterStep(1)) {
    }
    EXPECT_EQ(list.shownText(), "3 of 3 shown");
}

TEST_F(EntryListTest, AnAppendWhileFilteredRunsTheFilterOverEveryEntry) {
    load();
    filter("zip");
    ASSERT_EQ(list.shownText(), "3 of 5 shown");
    h.open(h.catalog("more.cat", {2}, 6), true);  // F6.ZIP and F7.ZIP
    ASSERT_EQ(h.model().entries.count(), 7);
    // Whoever shows the rows learns of the run with them, and carries it on.
    EXPECT_TRUE(observer.runAtReset);
    EXPECT_TRUE(list.filtering());
    EXPECT_EQ(list.filter(), "");
    while (!list.filterStep(1)) {
    }
    EXPECT_EQ(list.filter(), "zip");
    EXPECT_EQ(list.shownText(), "5 of 7 shown");
    EXPECT_EQ(files(),
              (std::vector<std::string>{"ZULU.ZIP", "ALPHA.ZIP", "BRAVO.ZIP", "F6.ZIP", "F7.ZIP"}));
}

TEST_F(EntryListTest, AValueSortIsASortCommandThatCanBeCancelled) {
    load();
    observer.calls.clear();
    h.host.cancelAtPump(1);
    EXPECT_FALSE(list.sortByValue(EntryColumn::Size));
    FakeHost::Progress* progress = h.host.lastProgress();
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->caption, "-- Sorting --");
    EXPECT_EQ(progress->middle, "by Size");
    EXPECT_FALSE(progress->cancelDisabled);
    EXPECT_TRUE(progress->closed);
    // Busy while it ran; cancelled, the rows keep their order and no column is sorted.
    EXPECT_EQ(observer.calls, (std::vector<std::string>{"busy", "idle"}));
    EXPECT_EQ(list.sortColumn(), -1);
    EXPECT_EQ(files(), (std::vector<std::string>{"ZULU.ZIP", "ALPHA.ZIP", "MIKE.TXT", "BRAVO.ZIP",
                                                 "ECHO.EXE"}));
    EXPECT_TRUE(list.sortByValue(EntryColumn::Title));
    EXPECT_EQ(h.host.lastProgress()->middle, "by Title");
    EXPECT_EQ(files(), (std::vector<std::string>{"ALPHA.ZIP", "BRAVO.ZIP", "ECHO.EXE", "MIKE.TXT",
                                                 "ZULU.ZIP"}));
    // A second click reverses; entries of equal value keep the catalog's order either way.
    EXPECT_TRUE(list.sortByValue(EntryColumn::Size));
    EXPECT_TRUE(list.sortByValue(EntryColumn::Size));
    EXPECT_TRUE(list.sortDescending());
    EXPECT_EQ(files(), (std::vector<std::string>{"MIKE.TXT", "ZULU.ZIP", "BRAVO.ZIP", "ALPHA.ZIP",
                                                 "ECHO.EXE"}));
    // The window refuses it while busy, as it refuses a Sort command.
    CatWindowTestAccess::state(h.cat()).Reading = 1;
    EXPECT_FALSE(list.sortByValue(EntryColumn::Title));
    CatWindowTestAccess::state(h.cat()).Reading = 0;
}

// The Date column shows the date the Date order sorts by, as the entry writes dates.
TEST_F(EntryListTest, TheDateColumnShowsTheDateTheDateOrderUses) {
    std::string text = "LIB 1\r\n!LONG!\r\n\r\n";
    const char* const lines[] = {
        "A.ZIP/Bin  Bytes: 10, Count: 5, 26-Apr-96(01-May-96)",  // uploaded, then changed
        "B.ZIP/Bin  Bytes: 10, Count: 5, 30-Apr-96",
        "C.ZIP 1996-04-26 10",  // not CompuServe's form: as written
    };
    for (int n = 0; n < 3; ++n) {
        text += "[7000" + std::to_string(n) + ",1] Lib: 1\r\n" + lines[n] +
                "\r\n\r\nTitle\r\nKeys\r\n\r\nDesc\r\n\r\n";
    }
    h.open(h.dir.write("dates.cat", text + "LIB 1 !\b\r\n\r\n"));
    ASSERT_EQ(list.rowCount(), 3);
    key(kCmdSortDate);
    std::vector<std::string> dates;
    for (std::int32_t row = 0; row < 3; ++row)
        dates.push_back(list.cellText(row, EntryColumn::Date));
    // Newest first, as the Date order goes.
    EXPECT_EQ(dates, (std::vector<std::string>{"01-May-96", "30-Apr-96", "1996-04-26"}));
}

TEST_F(EntryListTest, TheEntryViewsMovesFollowAValueOrder) {
    load();
    ASSERT_TRUE(list.sortByValue(EntryColumn::Size));  // ALPHA ECHO BRAVO ZULU MIKE
    key(kCmdFirstEntry);
    EXPECT_EQ(h.state().CurIndex, 1);
    EXPECT_EQ(list.currentRow(), 0);
    key(kCmdPageDown);
    EXPECT_EQ(h.state().CurIndex, 4);
    EXPECT_EQ(list.currentRow(), 1);
    key(kCmdLastEntry);
    EXPECT_EQ(h.state().CurIndex, 2);
    key(kCmdPageUp);
    EXPECT_EQ(h.state().CurIndex, 0);
    // Back in the catalog's order, the moves walk it again.
    list.showCatalogOrder();
    key(kCmdPageDown);
    EXPECT_EQ(h.state().CurIndex, 1);
}

// A search while a filter is set passes over the entries the filter hides: its hit is always a
// shown row, which the list selects.
TEST_F(EntryListTest, FindAndSearchAgainLandOnlyOnShownRows) {
    load();
    SearchSettings& find = h.cat().SearchSettings;
    find.Case = 0;
    filter(".zip");  // ZULU ALPHA BRAVO; MIKE.TXT and ECHO.EXE hidden
    h.cat().setCurrent(0);
    find.SearchString = "notes";  // only MIKE.TXT
    h.cat().SearchAgain();
    EXPECT_EQ(h.state().CurIndex, 0);
    find.SearchString = "alpha";  // ALPHA.ZIP, and MIKE.TXT's description
    h.cat().SearchAgain();
    EXPECT_EQ(h.state().CurIndex, 1);
    find.SearchString = "a";
    h.cat().SearchAgain();  // past MIKE.TXT
    EXPECT_EQ(h.state().CurIndex, 3);
    EXPECT_EQ(list.currentRow(), 2);
    filter("");
    h.cat().setCurrent(0);
    find.SearchString = "notes";
    h.cat().SearchAgain();
    EXPECT_EQ(h.state().CurIndex, 2);
}

TEST_F(EntryListTest, TheFilterRunsAgainWhenTheFindDialogChangesItsLines) {
    load();
    filter("alpha");
    ASSERT_EQ(files(), (std::vector<std::string>{"ALPHA.ZIP", "MIKE.TXT"}));
    SearchSettings controls = h.cat().SearchSettings;
    controls.SearchString = "x";
    controls.Description = 0;
    h.dialogs.finds.push_back({controls, {kIdOk}});
    h.main.dispatch(kCmdFind);
    EXPECT_TRUE(list.filtering());
    while (!list.filterStep(1)) {
    }
    EXPECT_EQ(files(), (std::vector<std::string>{"ALPHA.ZIP"}));
    // A search text alone changes nothing the filter matches.
    controls.SearchString = "y";
    h.dialogs.finds.push_back({controls, {kIdOk}});
    h.main.dispatch(kCmdFind);
    EXPECT_FALSE(list.filtering());
}

// Marks belong to the entry: whatever route sets them on entries nobody has parsed yet, the
// parses that follow (the filter, a header sort, the rows painted, the save and the request
// writer) keep them, the counts stay true, the saved file lacks every entry marked for
// deletion and the request file names every entry marked for download.
TEST_F(EntryListTest, MarksOnUnparsedEntriesSurviveEveryParseUntilTheWritersReadThem) {
    using Route = std::function<void(Harness&, EntryList&)>;
    const auto everyRow = [](EntryList& l) {
        std::vector<std::int32_t> rows;
        for (std::int32_t row = 0; row < l.rowCount(); ++row) rows.push_back(row);
        return l.entriesOf(rows);
    };
    const struct {
        const char* name;
        Route mark;
        std::vector<int> saved;  // entry numbers the save keeps
        int requested;           // records the request file gets
    } routes[] = {
        {"list range",
         [&](Harness& hh, EntryList& l) {
             hh.cat().ToggleMarks(everyRow(l), MarkKind::Delete);
             hh.cat().ToggleMarks(everyRow(l), MarkKind::Download);
         },
         {},
         6},
        {"Mark menu",
         [](Harness& hh, EntryList&) {
             for (std::int32_t i = 0; i < hh.model().entries.count(); ++i) {
                 hh.cat().setCurrent(i);
                 hh.main.dispatch(kCmdMarkDelete);
                 hh.main.dispatch(kCmdMarkDownload);
             }
         },
         {},
         6},
        {"bulk duplicates, download marks on a range",
         [&](Harness& hh, EntryList& l) {
             // The second capture repeats the first: its older copies (entries 0 to 2) go.
             hh.main.dispatch(kCmdMarkDuplicates);
             const std::vector<std::int32_t> all = everyRow(l);
             hh.cat().SetMarks({all.begin() + 1, all.end() - 1}, MarkKind::Download, true);
         },
         {1, 2, 3},
         4},
    };
    for (const auto& route : routes) {
        SCOPED_TRACE(route.name);
        Harness hh;
        hh.main.settings().Record.CatalogDir = hh.dir.path();
        hh.main.settings().Record.SectionDir = hh.dir.path();
        const std::string path = hh.dir.write("marks.cat", tapcisCatalog({3}) + tapcisCatalog({3}));
        hh.open(path);
        EntryList l(hh.cat());
        ASSERT_EQ(l.rowCount(), 6);
        std::int32_t unparsed = 0;
        for (std::int32_t i = 0; i < 6; ++i) unparsed += hh.model().entries.at(i)->Parsed ? 0 : 1;
        ASSERT_GE(unparsed, 5);  // only the current entry has been looked at
        route.mark(hh, l);
        const auto deleted = static_cast<std::int16_t>(6 - route.saved.size());
        EXPECT_EQ(hh.state().DeleteCount, deleted);
        // What parses: a filter over every entry, a value order, the rows painted.
        l.setFilter("zip");
        l.filterStep(0);
        l.sortByValue(EntryColumn::Title);
        for (std::int32_t row = 0; row < l.rowCount(); ++row) l.cellText(row, EntryColumn::Title);
        l.setFilter("");
        std::int32_t marked = 0;
        for (std::int32_t i = 0; i < 6; ++i) marked += hh.model().entries.at(i)->DeleteMark;
        EXPECT_EQ(marked, deleted);
        EXPECT_EQ(hh.state().DeleteCount, deleted);
        EXPECT_EQ(hh.state().DownloadCount, route.requested);

        hh.dialogs.writeDLs.push_back([](DownloadRecord&, WriteDLActions& actions) {
            EXPECT_TRUE(actions.Ok());
            return DialogResult::Ok;
        });
        hh.main.dispatch(kCmdWriteDL);
        const std::string requests = readFile(hh.dir.file("marks.dow"));
        int records = 0;
        for (std::size_t at = requests.find("DL 1\r\n"); at != std::string::npos;
             at = requests.find("DL 1\r\n", at + 1)) {
            ++records;
        }
        EXPECT_EQ(records, route.requested);
        EXPECT_EQ(hh.state().DownloadCount, 0);

        hh.main.dispatch(kCmdSave);
        EXPECT_EQ(numbersIn(path), route.saved);
        EXPECT_EQ(hh.state().DeleteCount, deleted);
    }
}

}  // namespace
}  // namespace shelvo::test

namespace shelvo::test {
namespace {

TEST(EntryListLayoutTest, KeptInItsOwnSectionAndDamagedValuesReadAsEmpty) {
    TempDir dir;
    const std::string path = dir.write("shelvo.ini", "[Search]\r\nCase=0\r\n");
    ProfileFile profile(path);
    EXPECT_EQ(ReadEntryListLayout(profile), EntryListLayout{});
    const EntryListLayout layout{true, {200, 400}, {80, 60, 50, 90, 200, 40}};
    ASSERT_TRUE(WriteEntryListLayout(profile, layout));
    EXPECT_EQ(ReadEntryListLayout(profile), layout);
    EXPECT_EQ(profile.readInt("Search", "Case", 1), 0);  // other sections stay
    const struct {
        const char* splitter;
        const char* widths;
        EntryListLayout read;
    } cases[] = {
        {"200", "80,x", {true, {}, {}}},           // one size; not a number
        {"1,2,3", "", {true, {}, {}}},             // three sizes for two panes
        {"-5,10", "999999999,1", {true, {}, {}}},  // signs and sizes beyond a screen
        {"10,20", "1,,2", {true, {10, 20}, {}}},   // an empty item
        {"0,300", "5", {true, {0, 300}, {5}}},     // a pane folded away is kept
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.splitter);
        ASSERT_TRUE(profile.writeString("EntryList", "Splitter", c.splitter));
        ASSERT_TRUE(profile.writeString("EntryList", "Widths", c.widths));
        EXPECT_EQ(ReadEntryListLayout(profile), c.read);
    }
}

}  // namespace
}  // namespace shelvo::test
