#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "model/Duplicates.h"

namespace shelvo {
namespace {

// What an entry is made of; an empty id gives a line 1 without brackets, an empty name a
// blank file line.
struct E {
    std::string id = "72241,1234";
    std::string name = "PKZ204G.EXE";
    std::int16_t lib = 3;
    std::int32_t session = 0;
    std::string size = "202574";
    std::string date = "01-Feb-93";
};

TCatObject* makeEntry(const E& e, std::int32_t seq) {
    std::string text = e.id.empty() ? "Lib: 3" : "[" + e.id + "]  Lib: 3";
    text += "\r\n";
    if (!e.name.empty()) text += e.name + "/Bin  Bytes: " + e.size + ", Count: 9, " + e.date;
    text += "\r\n\r\n   Title   : T\r\n   Keywords: K\r\n\r\n   Description.\r\n";
    char* block = new char[text.size() + 1];
    std::memcpy(block, text.c_str(), text.size() + 1);
    return new TCatObject(block, e.lib, e.session, true, seq);
}

void fill(Catalog& catalog, const std::vector<E>& entries) {
    for (const E& e : entries) catalog.entries.add(makeEntry(e, catalog.entries.count()));
}

DuplicateReport find(std::vector<Catalog*> catalogs, DuplicateRules rules = {}) {
    DuplicateReport report;
    EXPECT_EQ(FindDuplicates(catalogs, rules, report), DuplicateOutcome::Done);
    return report;
}

// Each group as "kind:seq,seq,..." (kept first) for one catalog.
std::vector<std::string> describe(const DuplicateReport& report) {
    std::vector<std::string> out;
    for (const DuplicateGroup& g : report.groups) {
        std::string s = g.kind == DuplicateKind::SameFile ? "same:" : "superseded:";
        for (std::uint32_t k = 0; k < g.count; ++k) {
            const DuplicateMember& m = report.members[g.first + k];
            if (k > 0) s += ",";
            if (m.catalog > 0) s += std::to_string(m.catalog) + "/";
            s += std::to_string(m.entry->SeqNo);
        }
        out.push_back(s);
    }
    return out;
}

std::vector<std::int32_t> extraSeqs(const DuplicateReport& report) {
    std::vector<std::int32_t> out;
    for (const DuplicateMember& m : report.extras()) out.push_back(m.entry->SeqNo);
    return out;
}

struct PairCase {
    const char* what;
    E first;
    E second;
    bool duplicate;
};

TEST(Duplicates, PairsThatAreAndAreNotTheSameFile) {
    const PairCase cases[] = {
        {"same everything, later session", {}, {.session = 1}, true},
        {"name in another letter case",
         {.name = "PKZ204G.EXE"},
         {.name = "Pkz204g.Exe", .session = 1},
         true},
        {"same session, captured twice", {}, {}, true},
        {"only the date in parentheses differs",
         {.date = "01-Feb-93(05-Mar-93)"},
         {.session = 1, .date = "01-Feb-93(09-Apr-93)"},
         true},
        {"another library", {.lib = 3}, {.lib = 4, .session = 1}, false},
        {"another size", {.size = "202574"}, {.session = 1, .size = "202575"}, false},
        {"another date", {.date = "01-Feb-93"}, {.session = 1, .date = "02-Feb-93"}, false},
        {"another uploader", {.id = "72241,1234"}, {.id = "72241,1235", .session = 1}, false},
        {"no id on either", {.id = ""}, {.id = "", .session = 1}, false},
        {"no id on one", {.id = ""}, {.session = 1}, false},
        {"no file name", {.name = ""}, {.name = "", .session = 1}, false},
        {"library unknown", {.lib = -1}, {.lib = -1, .session = 1}, false},
        {"another file name", {.name = "A.ZIP"}, {.name = "B.ZIP", .session = 1}, false},
    };
    for (const PairCase& c : cases) {
        SCOPED_TRACE(c.what);
        Catalog catalog;
        fill(catalog, {c.first, c.second});
        DuplicateReport report = find({&catalog});
        if (c.duplicate) {
            // The second is in the newer session, or read later in the same one: it is kept.
            EXPECT_EQ(describe(report), std::vector<std::string>{"same:1,0"});
            EXPECT_EQ(extraSeqs(report), std::vector<std::int32_t>{0});
        } else {
            EXPECT_TRUE(report.groups.empty());
        }
    }
}

TEST(Duplicates, KeepsTheCopyOfTheNewestSessionAndListsTheOthersInReadingOrder) {
    Catalog catalog;
    fill(catalog, {{.session = 0},
                   {.name = "OTHER.ZIP", .session = 0},
                   {.session = 2},
                   {.session = 1},
                   {.name = "other.zip", .session = 3}});
    EXPECT_EQ(describe(find({&catalog})), (std::vector<std::string>{"same:2,0,3", "same:4,1"}));
}

TEST(Duplicates, AcrossCatalogsTheLaterCatalogIsNewerAndLibrariesMatchByName) {
    Catalog older;
    Catalog newer;
    older.libraries.addAt(new TLibObject("Utilities"), 3);
    newer.libraries.addAt(new TLibObject("UTILITIES"), 5);
    fill(older, {{.lib = 3, .session = 9}, {.name = "X.ZIP", .lib = 4}});
    // Library 4 has no name in either catalog: the numbers must agree.
    fill(newer,
         {{.lib = 5, .session = 0}, {.name = "X.ZIP", .lib = 4}, {.name = "Y.ZIP", .lib = 3}});
    EXPECT_EQ(describe(find({&older, &newer})),
              (std::vector<std::string>{"same:1/0,0", "same:1/1,1"}));
    Catalog unnamed;
    fill(unnamed, {{.lib = 3}});
    // A named library and a bare number never match.
    EXPECT_TRUE(find({&older, &unnamed}).groups.empty());
}

TEST(Duplicates, SupersededOnlyWhenAskedWithTheNewestVersionKept) {
    Catalog catalog;
    fill(catalog, {
                      {.session = 0, .size = "100", .date = "01-Feb-93"},  // 0: v1
                      {.session = 1, .size = "100", .date = "01-Feb-93"},  // 1: v1 again
                      {.session = 1, .size = "200", .date = "05-Mar-94"},  // 2: v2
                      {.session = 2, .size = "50", .date = "01-Jan-92"},   // 3: v0, newest session
                      {.id = "1,1", .size = "9", .date = "01-Jan-90"},     // 4: another uploader
                      {.session = 0, .size = "300", .date = "05-Mar-94"},  // 5: v2, another size
                  });
    EXPECT_EQ(describe(find({&catalog})), std::vector<std::string>{"same:1,0"});
    EXPECT_EQ(describe(find({&catalog}, {.sameFile = false, .superseded = true})),
              std::vector<std::string>{"superseded:2,0,1,3"});
    const DuplicateReport both = find({&catalog}, {.sameFile = true, .superseded = true});
    EXPECT_EQ(describe(both), (std::vector<std::string>{"same:1,0", "superseded:2,0,1,3"}));
    // Entry 0 is both a duplicate and superseded: it is removed once.
    EXPECT_EQ(extraSeqs(both), (std::vector<std::int32_t>{0, 1, 3}));
}

TEST(Duplicates, DatesOrderAcrossTheCenturyAndUnreadableDatesSupersedeNothing) {
    Catalog catalog;
    fill(catalog, {{.size = "1", .date = "31-Dec-99"},
                   {.size = "2", .date = "01-Jan-00"},
                   {.size = "3", .date = "xx-Jan-05"},
                   {.name = "B.ZIP", .size = "1", .date = "01-Jan-93"},
                   {.name = "B.ZIP", .size = "2", .date = "01-Jan-93"}});
    EXPECT_EQ(describe(find({&catalog}, {.sameFile = false, .superseded = true})),
              std::vector<std::string>{"superseded:1,0"});
}

TEST(Duplicates, CancelLeavesAnEmptyReport) {
    Catalog catalog;
    std::vector<E> many(10000, E{});
    fill(catalog, many);
    for (int stopAt : {1, 2, 3}) {
        SCOPED_TRACE(stopAt);
        DuplicateReport report;
        int calls = 0;
        std::size_t lastTotal = 0;
        auto outcome = FindDuplicates(std::vector<Catalog*>{&catalog}, {}, report,
                                      [&](std::size_t, std::size_t total) {
                                          lastTotal = total;
                                          return ++calls < stopAt;
                                      });
        EXPECT_EQ(outcome, DuplicateOutcome::Canceled);
        EXPECT_EQ(lastTotal, 10000u);
        EXPECT_TRUE(report.groups.empty());
        EXPECT_TRUE(report.members.empty());
    }
    DuplicateReport report;
    ASSERT_EQ(FindDuplicates(std::vector<Catalog*>{&catalog}, {}, report,
                             [](std::size_t, std::size_t) { return true; }),
              DuplicateOutcome::Done);
    ASSERT_EQ(report.groups.size(), 1u);
    EXPECT_EQ(report.groups[0].count, 10000u);
    EXPECT_EQ(report.members[report.groups[0].first].entry->SeqNo, 9999);
}

}  // namespace
}  // namespace shelvo
