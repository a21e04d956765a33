#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "CatalogText.h"
#include "FakeHost.h"
#include "search/CatalogSearch.h"

namespace shelvo {
namespace {

// Lines 1 to 7 of an entry; an empty vector element leaves the rest of the entry off.
TCatObject* makeEntry(const std::vector<std::string>& lines, std::int32_t seq) {
    std::string text;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        text += lines[k];
        if (k + 1 < lines.size()) text += "\r\n";
    }
    char* block = new char[text.size() + 1];
    std::memcpy(block, text.c_str(), text.size() + 1);
    return new TCatObject(block, 1, 0, true, seq);
}

std::vector<std::string> plain(int n) {
    std::string s = std::to_string(n);
    return {test::entryId(n),
            "F" + s + ".ZIP/Bin Bytes: 1, Count: 2, 01-Feb-93",
            "",
            "Title " + s,
            "Keywords: k" + s,
            "",
            "Description " + s};
}

SearchSettings lookFor(const std::string& text) {
    SearchSettings s;
    s.SearchString = text;
    return s;
}

TEST(EntryMatches, EachLineOnlyWithItsFlagAndNeverLineThree) {
    std::unique_ptr<TCatObject> e(makeEntry(
        {"[ID]", "FILE.ZIP/Bin", "LINE3", "TITLE", "KEYS", "KEYS2", "DESC one\r\nDESC two"}, 0));
    e->Parse();
    const struct {
        const char* text;
        int SearchSettings::*flag;
    } cases[] = {{"ID", &SearchSettings::ID},       {"FILE", &SearchSettings::File},
                 {"TITLE", &SearchSettings::Title}, {"KEYS2", &SearchSettings::Keys},
                 {"KEYS", &SearchSettings::Keys},   {"DESC two", &SearchSettings::Description}};
    for (const auto& c : cases) {
        SearchSettings s = lookFor(c.text);
        OccurrenceFinder finder(s.SearchString, true);
        EXPECT_TRUE(EntryMatches(*e, s, finder)) << c.text;
        s.ID = s.File = s.Title = s.Keys = s.Description = 1;
        s.*c.flag = 0;
        // Other lines hold no such text (KEYS is also in KEYS2, both under Keys).
        EXPECT_FALSE(EntryMatches(*e, s, finder)) << c.text;
    }
    SearchSettings s = lookFor("LINE3");
    EXPECT_FALSE(EntryMatches(*e, s, OccurrenceFinder("LINE3", true)));

    // An entry of only an id line: the other lines never match.
    std::unique_ptr<TCatObject> shortEntry(makeEntry({"[1,1] TITLE"}, 1));
    shortEntry->Parse();
    EXPECT_FALSE(EntryMatches(*shortEntry, lookFor("FILE"), OccurrenceFinder("FILE", true)));
    EXPECT_TRUE(EntryMatches(*shortEntry, lookFor("TITLE"), OccurrenceFinder("TITLE", true)));
}

class Progress : public SearchProgress {
public:
    std::vector<std::int32_t> shown;
    void showScanPosition(std::int32_t index) override { shown.push_back(index); }
};

class CatalogSearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int n = 0; n < 6; ++n) catalog.entries.add(makeEntry(plain(n), n));
    }
    SearchOutcome run(std::int32_t current, const SearchSettings& s) {
        found = -1;
        progress.shown.clear();
        return SearchCatalog(catalog, current, s, host, reporter, progress, found);
    }
    Catalog catalog;
    FakeHost host;
    MessageReporter reporter{host};
    Progress progress;
    std::int32_t found = -1;
};

TEST_F(CatalogSearchTest, StepsFromTheCurrentEntryInTheDirectionAndNeverWraps) {
    SearchSettings s = lookFor("Title");  // in every entry
    ASSERT_EQ(run(2, s), SearchOutcome::Found);
    EXPECT_EQ(found, 3);
    EXPECT_EQ(progress.shown, (std::vector<std::int32_t>{3}));
    s.Down = 0;
    s.Up = 1;
    ASSERT_EQ(run(2, s), SearchOutcome::Found);
    EXPECT_EQ(found, 1);
    // At the first entry going up, and at the last going down, nothing is examined.
    EXPECT_EQ(run(0, s), SearchOutcome::NotFound);
    EXPECT_TRUE(progress.shown.empty());
    s.Down = 1;
    EXPECT_EQ(run(5, s), SearchOutcome::NotFound);
    EXPECT_TRUE(progress.shown.empty());

    // Only the current entry holds the text: it is never examined, whichever the direction.
    s = lookFor("Title 3");
    EXPECT_EQ(run(3, s), SearchOutcome::NotFound);
    EXPECT_EQ(progress.shown, (std::vector<std::int32_t>{4, 5}));
    s.Down = 0;
    EXPECT_EQ(run(3, s), SearchOutcome::NotFound);
    EXPECT_EQ(progress.shown, (std::vector<std::int32_t>{2, 1, 0}));
    EXPECT_EQ(run(5, s), SearchOutcome::Found);
    EXPECT_EQ(found, 3);
    EXPECT_EQ(progress.shown, (std::vector<std::int32_t>{4, 3}));
}

TEST_F(CatalogSearchTest, ShowsTheStringAndEndsAtTheFirstEmptySlot) {
    SearchSettings s = lookFor("absent");
    EXPECT_EQ(run(0, s), SearchOutcome::NotFound);
    // Entries 1 to 5; slot 6 of the 51 is empty and ends the search.
    EXPECT_EQ(progress.shown, (std::vector<std::int32_t>{1, 2, 3, 4, 5}));
    const FakeHost::Progress* p = host.lastProgress();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->caption, "-- Searching --");
    EXPECT_EQ(p->top, "Search String:");
    EXPECT_EQ(p->middle, "absent");
    EXPECT_FALSE(p->cancelDisabled);
    EXPECT_TRUE(p->closed);
    // Every entry parsed on the way.
    for (std::int32_t i = 1; i < 6; ++i) EXPECT_EQ(catalog.entries.at(i)->Parsed, 1);
    EXPECT_EQ(catalog.entries.at(0)->Parsed, 0);
}

TEST_F(CatalogSearchTest, CancelAtTheNthPollStopsThere) {
    SearchSettings s = lookFor("absent");
    // Pumps: 1 after the dialog opens, then per entry one before it and two between its lines.
    const struct {
        long pump;
        std::size_t examined;
    } cases[] = {{2, 0}, {5, 1}, {8, 2}, {4, 1}, {16, 5}, {17, 5}};
    for (const auto& c : cases) {
        host.cancelAtPump(c.pump);
        EXPECT_EQ(run(0, s), SearchOutcome::Canceled) << c.pump;
        EXPECT_EQ(progress.shown.size(), c.examined) << c.pump;
    }
    // A cancel that comes while the matching entry is examined: the entry is still found.
    host.cancelAtPump(3);
    EXPECT_EQ(run(0, lookFor("Description 1")), SearchOutcome::Found);
}

TEST_F(CatalogSearchTest, AMissingDialogIsReported) {
    host.failProgressCreation();
    EXPECT_EQ(run(0, lookFor("Title")), SearchOutcome::NoDialog);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_NE(host.boxes[0].caption.find("#679"), std::string::npos);
    EXPECT_TRUE(progress.shown.empty());
}

}  // namespace
}  // namespace shelvo
