/*
 * Tests the archive search over folders of catalogs and the pieces around it. RunArchiveSearch
 * walks the query's folders, reads each catalog and tells an ArchiveListener what happened.
 * Recorder keeps those calls as event strings and feeds them into an ArchiveResults, the way a
 * window would. Further tests cover smart case, the ISO form of dates, copying and CSV export of
 * result rows, and keeping the archive settings in a profile file. The last test covers
 * MakeArchiveQuery, which turns the window's choices into a query or a reason not to search, and
 * ArchiveProgressLine.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CatalogText.h"
#include "FaultFileSystem.h"
#include "TempDir.h"
#include "archive/ArchiveChoices.h"
#include "archive/ArchiveResults.h"
#include "archive/ArchiveSearch.h"
#include "archive/ArchiveSettings.h"
#include "archive/MatchAsRead.h"

namespace shelvo {
namespace {

using test::TempDir;

// Everything a search told, in order; optionally stops the search at its first hits.
class Recorder : public ArchiveListener {
public:
    // setWalk gives the results the walked catalog list, which catalogOf later uses to name each
    // row's catalog.
    void walked(const ArchiveWalk& walk) override {
        results.setWalk(walk);
        events.push_back("walked " + std::to_string(walk.catalogs.size()));
    }
    // The event records the catalog of the first hit and the count. In these tests each call
    // carries the hits of one catalog, as in "hits 0 2".
    void hitsFound(std::vector<ArchiveHit>& hits) override {
        results.add(hits);
        events.push_back("hits " + std::to_string(hits.front().catalog) + " " +
                         std::to_string(hits.size()));
        // When set, stopAtHits points at the search's own cancel flag, so the search is stopped
        // from inside its first report of hits.
        if (stopAtHits) stopAtHits->store(true);
    }
    void catalogFailed(std::uint32_t catalog, const std::string& message) override {
        results.addFailure(catalog, message);
        events.push_back("failed " + std::to_string(catalog));
    }
    // done counts catalogs finished, failed ones included; hits is the running total, not this
    // catalog's share.
    void progressed(std::uint32_t done, std::uint64_t hits) override {
        events.push_back("progress " + std::to_string(done) + " " + std::to_string(hits));
    }
    void finished(bool canceled) override { events.push_back(canceled ? "canceled" : "finished"); }

    ArchiveResults results;
    std::vector<std::string> events;
    std::atomic<bool>* stopAtHits = nullptr;
};

// Case 0 is the flag for ignoring case, so "title 1" finds "Title 1".
ArchiveQuery lookFor(const std::string& folder, const std::string& text) {
    ArchiveQuery q;
    q.folders = {folder};
    q.settings.SearchString = text;
    q.settings.Case = 0;
    return q;
}

// A TapCIS catalog of captures that the reader refuses after its first one.
std::string refusedCatalog() {
    // A normal capture of three entries is followed by a !SHORT! capture. The reader rejects the
    // whole catalog with #699 instead of keeping the first capture.
    return test::tapcisCatalog({3}) + "LIB 1\r\n!SHORT!\r\n\r\n" + test::entryRecord(4) +
           "LIB 1 !\b\r\n\r\n";
}

// Opening one named file fails with "access denied", whatever the user running the test.
class LockedFile : public FaultFileSystem {
public:
    explicit LockedFile(std::string path) : path_(std::move(path)) {}
    int open(const std::string& path, Mode mode, Handle& out) override {
        if (path == path_) return 5;
        return FaultFileSystem::open(path, mode, out);
    }

private:
    std::string path_;
};

TEST(ArchiveSearch, HitsComeCatalogByCatalogInTheOrderWalkedWithTheFieldsShown) {
    TempDir dir;
    std::filesystem::create_directories(dir.file("arc/2024"));
    dir.write("arc/a.cat", test::tapcisCatalog({2, 2}, 1));    // Title 1 to 4
    dir.write("arc/2024/b.cat", test::tapcisCatalog({3}, 9));  // Title 9 to 11
    dir.write("arc/c.cat", test::tapcisCatalog({1}, 5));       // Title 5
    Recorder r;
    const std::atomic<bool> cancel{false};
    // The walk takes "2024/b.cat" first, since '2' sorts before 'a'. That catalog holds Title 10
    // and 11 for 2 hits, then a.cat holds Title 1 for a total of 3. c.cat has no hit, so it gets a
    // progress event and no hits event.
    RunArchiveSearch(lookFor(dir.file("arc"), "title 1"), realFileSystem(), r, cancel);

    EXPECT_EQ(r.events,
              (std::vector<std::string>{"walked 3", "hits 0 2", "progress 1 2", "hits 1 1",
                                        "progress 2 3", "progress 3 3", "finished"}));
    ASSERT_EQ(r.results.size(), 3u);
    // Rows follow the walk order, so row 0 is b.cat's second entry, seq 1. Its "01-Feb-93" date
    // comes out in ISO form.
    const ArchiveResults::Row first = r.results.row(0);
    EXPECT_EQ(r.results.catalogOf(first).relative, "2024/b.cat");
    EXPECT_EQ(first.seq, 1);
    EXPECT_EQ(first.file, "F10.ZIP");
    EXPECT_EQ(first.title, "Title 10");
    EXPECT_EQ(first.date, "1993-02-01");
    EXPECT_EQ(first.size, "1000");
    EXPECT_EQ(r.results.row(2).file, "F1.ZIP");
    EXPECT_EQ(r.results.catalogOf(r.results.row(2)).relative, "a.cat");
    EXPECT_EQ(r.results.row(2).seq, 0);
}

TEST(ArchiveSearch, ACatalogThatCannotBeReadIsListedWithItsMessageAndTheSearchGoesOn) {
    TempDir dir;
    std::filesystem::create_directories(dir.file("arc"));
    dir.write("arc/a.cat", test::tapcisCatalog({2}, 1));
    dir.write("arc/b-refused.cat", refusedCatalog());
    dir.write("arc/c-locked.cat", test::tapcisCatalog({2}, 1));
    dir.write("arc/d-notes.cat", "Things to do:\r\nback up the catalogs\r\n");
    dir.write("arc/e.cat", test::tapcisCatalog({2}, 1));
    LockedFile fs(dir.file("arc/c-locked.cat"));
    Recorder r;
    const std::atomic<bool> cancel{false};
    RunArchiveSearch(lookFor(dir.file("arc"), "Title 2"), fs, r, cancel);

    // The catalogs are indexed in walk order: a 0, b-refused 1, c-locked 2, d-notes 3, e 4. Only
    // the start of each message is compared, enough to show its code and, where given, its text.
    ASSERT_EQ(r.results.failures().size(), 3u);
    const std::vector<std::pair<std::uint32_t, std::string>> expected = {
        {1, "#699 Short descriptions found. / Cannot load catalog file."},
        {2, "#5 "},
        {3, "#697 No catalog entries found / File may not be a catalog file."}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(r.results.failures()[i].catalog, expected[i].first);
        EXPECT_EQ(r.results.failures()[i].message.substr(0, expected[i].second.size()),
                  expected[i].second)
            << r.results.failures()[i].message;
    }
    // The refused catalog's hits before the point of refusal are not shown.
    ASSERT_EQ(r.results.size(), 2u);
    // a.cat and e.cat each hold Title 2 once. The refused catalog also holds a Title 2 but gives
    // no row.
    EXPECT_EQ(r.results.row(0).catalog, 0u);
    EXPECT_EQ(r.results.row(1).catalog, 4u);
    EXPECT_EQ(r.events.back(), "finished");
    // All five catalogs count as done in the last progress event, the three unreadable ones
    // included.
    EXPECT_EQ(r.events[r.events.size() - 2], "progress 5 2");
}

TEST(ArchiveSearch, AStoppedSearchTellsNothingMoreAndSaysItWasStopped) {
    TempDir dir;
    std::filesystem::create_directories(dir.file("arc"));
    // There are 20 catalogs of Titles 1 to 50, so "Title 7" has exactly one hit in each.
    for (int n = 0; n < 20; ++n) {
        dir.write("arc/c" + std::to_string(100 + n) + ".cat", test::tapcisCatalog({50}, 1));
    }
    std::atomic<bool> cancel{false};
    Recorder r;
    r.stopAtHits = &cancel;
    RunArchiveSearch(lookFor(dir.file("arc"), "Title 7"), realFileSystem(), r, cancel);
    // The cancel flag is set while the first hits are reported. That catalog still gets its
    // progress event, then the search ends with "canceled" and reads none of the other 19.
    EXPECT_EQ(r.events,
              (std::vector<std::string>{"walked 20", "hits 0 1", "progress 1 1", "canceled"}));

    // From outside, at any moment: the search ends, and says so once.
    Recorder outside;
    {
        ArchiveSearch search;
        search.start(lookFor(dir.file("arc"), "Title 7"), outside);
        // The events must be non-empty at once, so stop returns only after the listener has had
        // its last event.
        search.stop();
        ASSERT_FALSE(outside.events.empty());
        const std::string last = outside.events.back();
        EXPECT_TRUE(last == "canceled" || last == "finished") << last;
        // This second search is not stopped by hand. Leaving the scope destroys it, and that too
        // must end it with exactly one final event, giving the count of 2 below.
        search.start(lookFor(dir.file("arc"), "Title 7"), outside);
    }
    EXPECT_EQ(
        std::count_if(outside.events.begin(), outside.events.end(),
                      [](const std::string& e) { return e == "canceled" || e == "finished"; }),
        2);
}

TEST(ArchiveSearch, SmartCaseMatchesCaseOnlyForATextWithACapital) {
    const struct {
        const char* text;
        bool matchCase;
    } cases[] = {
        {"pkzip", false},
        {"PKZIP", true},
        {"pkZip", true},
        {"1.2 - x", false},
        {"\xE9t\xE9", false} /* été */,
        {"\xC9T\xC9", true} /* ÉTÉ */,
        {"\xDF", false} /* ß */,
        {"\x8A", true} /* Š */,
    };
    // True when the text has a capital letter in Windows-1252; digits and punctuation count as
    // neither case.
    for (const auto& c : cases) EXPECT_EQ(SmartCaseMatches(c.text), c.matchCase) << c.text;
}

// Six-digit YYMMDD becomes YYYY-MM-DD, with 70 to 99 read as 19xx and 00 to 69 as 20xx, so
// "691231" is 2069. Empty text and any other shape come back unchanged.
TEST(HitFields, DatesAreIsoInTheirCenturyAndUnparsedOnesStay) {
    const struct {
        const char* parsed;
        const char* iso;
    } cases[] = {{"930201", "1993-02-01"},
                 {"700101", "1970-01-01"},
                 {"691231", "2069-12-31"},
                 {"000113", "2000-01-13"},
                 {"", ""},
                 {"1-Feb-9", "1-Feb-9"},
                 {"9302011", "9302011"}};
    for (const auto& c : cases) EXPECT_EQ(IsoDate(c.parsed), c.iso) << c.parsed;
}

TEST(ArchiveResults, RowsCopyAsTabbedTextAndSaveAsCsvInUtf8) {
    ArchiveWalk walk;
    walk.catalogs = {{"/arc/x\"y.cat", "x\"y.cat", 0, false}};
    ArchiveResults results;
    results.setWalk(walk);
    // The Windows-1252 bytes of the file and title come out as UTF-8 in both forms.
    results.add({{0, 7, "Lib, one", "CAF\xC9.ZIP", "01-Feb-93", "1000", "Caf\xE9\tmenu \"new\""}});
    ASSERT_EQ(results.size(), 1u);
    // The copied text has one tab-separated line per row with no seq column and no quoting. A tab
    // inside a field becomes a space so it cannot split the columns.
    EXPECT_EQ(results.rowsAsText({0}),
              "x\"y.cat\tLib, one\tCAF\xC3\x89.ZIP\t01-Feb-93\t1000\tCaf\xC3\xA9 menu \"new\"\n");
    // The CSV has a header and CRLF line ends, and it keeps seq. A field with a comma, quote or
    // tab is quoted with its quotes doubled, and inside quotes the tab stays.
    EXPECT_EQ(results.csv(),
              "catalog,seq,library,file,date,size,title\r\n"
              "\"x\"\"y.cat\",7,\"Lib, one\",CAF\xC3\x89.ZIP,01-Feb-93,1000,"
              "\"Caf\xC3\xA9\tmenu \"\"new\"\"\"\r\n");
    results.clear();
    EXPECT_EQ(results.size(), 0u);
}

TEST(ArchiveSettings, FoldersDefaultToTheCatalogDirectoryAndAreKept) {
    TempDir dir;
    // shelvo.ini has not been written yet, so the read gets defaults: the given catalog directory
    // as the only folder, with smart case on.
    ProfileFile profile(dir.file("shelvo.ini"));
    ArchiveSettings read = ReadArchiveSettings(profile, "/home/me/tapcis/store");
    EXPECT_EQ(read.folders, std::vector<std::string>{"/home/me/tapcis/store"});
    EXPECT_TRUE(read.smartCase);

    // Folder names with a space or an '=' come back unchanged.
    ASSERT_TRUE(WriteArchiveSettings(profile, {{"/a", "/b b", "/c=d"}, false}));
    read = ReadArchiveSettings(profile, "/home/me/tapcis/store");
    EXPECT_EQ(read.folders, (std::vector<std::string>{"/a", "/b b", "/c=d"}));
    EXPECT_FALSE(read.smartCase);
    // Fewer folders later: the ones no longer chosen are gone.
    ASSERT_TRUE(WriteArchiveSettings(profile, {{"/b b"}, true}));
    // Writing one folder replaces the old list. The empty default here also shows the stored list
    // wins over the catalog directory.
    EXPECT_EQ(ReadArchiveSettings(profile, "").folders, std::vector<std::string>{"/b b"});
}

}  // namespace
}  // namespace shelvo

namespace shelvo {
namespace {

TEST(ArchiveChoices, TheWindowsChoicesMakeTheQueryOrSayWhyNot) {
    ArchiveSettings archive{{"/arc"}, true};
    TSettings settings;
    settings.TapCIS = 0;
    settings.SectionDir = "/sections";
    const struct {
        const char* typed;
        bool smartCase;
        bool matchCase;
        bool anyLine;
        bool searches;
        int caseFlag;
        const char* reason;
    } cases[] = {
        {"pkzip", true, true, true, true, 0, ""},
        {"PKzip", true, false, true, true, 1, ""},
        {"pkzip", false, true, true, true, 1, ""},
        {"PKZIP", false, false, true, true, 0, ""},
        {"caf\xc3\xa9", true, false, true, true, 0, ""},  // café
        {"CAF\xc3\x89", true, false, true, true, 1, ""},  // CAFÉ
        {"", true, false, true, false, 0, ""},
        {"zip", true, false, false, false, 0, "Choose at least one line to search."},
        {"\xc4\x80", true, false, true, false, 0,
         "\"\xc4\x80\" does not occur in catalogs (Windows-1252 lacks it)"},  // Ā
    };
    for (const auto& c : cases) {
        ArchiveChoices choices;
        choices.typed = c.typed;
        choices.smartCase = c.smartCase;
        choices.matchCase = c.matchCase;
        // Clearing all five line choices leaves nothing to search in.
        if (!c.anyLine) choices.ID = choices.File = choices.Title = choices.Keys = 0;
        if (!c.anyLine) choices.Description = 0;
        ArchiveQuery query;
        std::string reason;
        EXPECT_EQ(MakeArchiveQuery(choices, archive, settings, query, reason), c.searches)
            << c.typed;
        EXPECT_EQ(reason, c.reason) << c.typed;
        // The query's fields are only checked when a query was made.
        if (!c.searches) continue;
        EXPECT_EQ(query.settings.Case, c.caseFlag) << c.typed;
        EXPECT_EQ(query.folders, archive.folders);
        EXPECT_FALSE(query.defaultTapcis);
        EXPECT_EQ(query.sectionDir, "/sections");
    }
    // The arguments are the state, catalogs read, catalogs in all, hits and catalogs not readable.
    // Done drops the "of" total, nouns go singular at 1, and the not-readable clause shows only
    // when its count is non-zero.
    EXPECT_EQ(ArchiveProgressLine(ArchiveRunState::Reading, 12, 500, 34, 0),
              "Searching: 12 of 500 catalogs read, 34 hits");
    EXPECT_EQ(ArchiveProgressLine(ArchiveRunState::Done, 1, 1, 1, 1),
              "1 catalog read, 1 hit, 1 catalog not readable");
    EXPECT_EQ(ArchiveProgressLine(ArchiveRunState::Stopped, 3, 9, 0, 2),
              "Stopped: 3 of 9 catalogs read, 0 hits, 2 catalogs not readable");
}

}  // namespace
}  // namespace shelvo
