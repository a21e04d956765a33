/*
 * Tests FindDuplicates, which scans one or more catalogs for copies of the same file. It returns a
 * DuplicateReport of groups, each a run in report.members whose first member is the copy to keep;
 * extras() gives the members to remove. The DuplicateRules choose what is looked for: the same
 * file, older versions superseded by a newer one, and files moved to another library, with
 * optional origins naming each catalog's forum. Entries are built as text from an E record, and
 * describe() flattens a report into strings such as "same:1,0". Cancellation, the order of
 * captures and ForumOfCatalog are tested too.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "model/Duplicates.h"

namespace shelvo {
namespace {

// What an entry is made of; an empty id gives a line 1 without brackets, an empty name a
// blank file line.
struct E {
    // Designated initialisers override single fields, so each case differs from the defaults only
    // where it says.
    std::string id = "72241,1234";
    std::string name = "PKZ204G.EXE";
    std::int16_t lib = 3;
    std::int32_t session = 0;
    std::string size = "202574";
    std::string date = "01-Feb-93";
    std::string desc = "   Description.";  // kCut: a capture cut short after the file line
};

const std::string kCut = "<cut>";

TCatObject* makeEntry(const E& e, std::int32_t seq) {
    // The library in the text always reads 3; matching goes by e.lib, passed to the constructor,
    // as the "another library" case shows.
    std::string text = e.id.empty() ? "Lib: 3" : "[" + e.id + "]  Lib: 3";
    text += "\r\n";
    if (!e.name.empty()) text += e.name + "/Bin  Bytes: " + e.size + ", Count: 9, " + e.date;
    text += "\r\n";
    // Leaving out the blank, title, keywords and description lines is what makes a copy count as
    // cut short in the rule cases.
    if (e.desc != kCut) text += "\r\n   Title   : T\r\n   Keywords: K\r\n\r\n" + e.desc + "\r\n";
    char* block = new char[text.size() + 1];
    std::memcpy(block, text.c_str(), text.size() + 1);
    return new TCatObject(block, e.lib, e.session, true, seq);
}

void fill(Catalog& catalog, const std::vector<E>& entries) {
    // Sequence numbers are each entry's index in its catalog, so the seqs in describe() are
    // reading positions.
    for (const E& e : entries) catalog.entries.add(makeEntry(e, catalog.entries.count()));
}

DuplicateReport find(std::vector<Catalog*> catalogs, DuplicateRules rules = {}) {
    DuplicateReport report;
    // Every search through this helper must finish; the cancel test calls FindDuplicates directly.
    EXPECT_EQ(FindDuplicates(catalogs, rules, report), DuplicateOutcome::Done);
    return report;
}

// Each group as "kind:seq,seq,..." (kept first) for one catalog.
std::vector<std::string> describe(const DuplicateReport& report) {
    std::vector<std::string> out;
    for (const DuplicateGroup& g : report.groups) {
        std::string s = g.kind == DuplicateKind::SameFile     ? "same:"
                        : g.kind == DuplicateKind::Superseded ? "superseded:"
                                                              : "moved:";
        for (std::uint32_t k = 0; k < g.count; ++k) {
            const DuplicateMember& m = report.members[g.first + k];
            if (k > 0) s += ",";
            // Entries of catalog 0 are written as bare seqs and all others as "catalog/seq", so
            // "1/1" is entry 1 of the second catalog.
            if (m.catalog > 0) s += std::to_string(m.catalog) + "/";
            s += std::to_string(m.entry->SeqNo);
        }
        out.push_back(s);
    }
    return out;
}

// Seqs of the entries the report would remove, in the order extras() yields them.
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
        // Each pair goes into a fresh catalog as seq 0 and 1. A match needs the same uploader id,
        // the name ignoring letter case, the same library, size and file date, while the
        // parenthesised date does not count; a missing id, a missing name or library -1 never
        // matches.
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
    // Entries 0, 2 and 3 are one file in sessions 0, 2 and 1: session 2 wins and the rest follow
    // in reading order, 0 before 3. OTHER.ZIP and other.zip match despite their case, and entry 4
    // in session 3 is kept.
    EXPECT_EQ(describe(find({&catalog})), (std::vector<std::string>{"same:2,0,3", "same:4,1"}));
}

// Without origins the catalogs are one forum: a library is its number, whatever name a
// section file gives it, and of captures listing the same dates the later named is newer.
TEST(Duplicates, WithoutOriginsTheCatalogsAreOneForumAndTheLaterNamedIsNewer) {
    Catalog older;
    Catalog newer;
    older.libraries.addAt(new TLibObject("Utilities"), 3);
    newer.libraries.addAt(new TLibObject("Other name"), 4);
    fill(older, {{.lib = 3, .session = 9}, {.name = "X.ZIP", .lib = 4}});
    fill(newer,
         {{.lib = 5, .session = 0}, {.name = "X.ZIP", .lib = 4}, {.name = "Y.ZIP", .lib = 3}});
    // Only X.ZIP in library 4 matches across the catalogs; PKZ204G.EXE sits in library 3 of one
    // and library 5 of the other, and the library names play no part. The newer catalog's copy,
    // 1/1, is kept.
    EXPECT_EQ(describe(find({&older, &newer})), (std::vector<std::string>{"same:1/1,1"}));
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
    // With the default rules only entries 0 and 1, with the same size and date, are one file;
    // entry 4, from another uploader, never joins a group.
    EXPECT_EQ(describe(find({&catalog})), std::vector<std::string>{"same:1,0"});
    // Entry 5, the newest date in a size the newest capture no longer lists, is superseded.
    EXPECT_EQ(describe(find({&catalog}, {.sameFile = false, .superseded = true})),
              std::vector<std::string>{"superseded:2,0,1,3,5"});
    // Both rules together yield one group per kind, the same-file group first.
    const DuplicateReport both = find({&catalog}, {.sameFile = true, .superseded = true});
    EXPECT_EQ(describe(both), (std::vector<std::string>{"same:1,0", "superseded:2,0,1,3,5"}));
    // Entry 0 is both a duplicate and superseded: it is removed once.
    EXPECT_EQ(extraSeqs(both), (std::vector<std::int32_t>{0, 1, 3, 5}));
}

TEST(Duplicates, DatesOrderAcrossTheCenturyAndUnreadableDatesSupersedeNothing) {
    Catalog catalog;
    fill(catalog, {{.size = "1", .date = "31-Dec-99"},
                   {.size = "2", .date = "01-Jan-00"},
                   {.size = "3", .date = "xx-Jan-05"},
                   {.name = "B.ZIP", .size = "1", .date = "01-Jan-93"},
                   {.name = "B.ZIP", .size = "2", .date = "01-Jan-93"}});
    // Year 00 orders after 99, so 01-Jan-00 supersedes 31-Dec-99. The xx-Jan-05 entry stays out of
    // the group although 05 is the latest year, and the two B.ZIP sizes, with one date in one
    // session, supersede neither.
    EXPECT_EQ(describe(find({&catalog}, {.sameFile = false, .superseded = true})),
              std::vector<std::string>{"superseded:1,0"});
}

TEST(Duplicates, CancelLeavesAnEmptyReport) {
    Catalog catalog;
    // 10000 copies of one file, which the expected outcomes show to be enough for the progress
    // callback to run at least three times.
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
                                          // Returning false cancels: with stopAt 1 the very first
                                          // call returns false, and with 3 the third call does.
                                          return ++calls < stopAt;
                                      });
        EXPECT_EQ(outcome, DuplicateOutcome::Canceled);
        // Even the first call already reports the full total of 10000 entries, and a canceled
        // search leaves the report wholly empty.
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
    // All copies share session 0, so the one read last, seq 9999, is kept.
    EXPECT_EQ(report.members[report.groups[0].first].entry->SeqNo, 9999);
}

// The rule's cases, each a set of catalogs and what the finder lists.
struct RuleCase {
    const char* what;
    std::vector<std::vector<E>> catalogs;
    std::vector<CatalogOrigin> origins;
    DuplicateRules rules;
    std::vector<std::string> groups;
    std::vector<std::int32_t> extras;  // of the last catalog that has any, by seq
};

std::vector<RuleCase> ruleCases() {
    // These are the three rule sets the cases pick from; moved keeps sameFile on, so a plain
    // duplicate is still listed under those rules.
    const DuplicateRules same{};
    const DuplicateRules superseded{.sameFile = false, .superseded = true};
    const DuplicateRules moved{.sameFile = true, .superseded = false, .moved = true};
    // The rows show that a copy cut short, or whose description is only the start of another's,
    // loses to a complete one even from an older session, and that blanks and line ends are
    // ignored when descriptions are compared.
    return {
        {"a newest copy cut short loses to the complete older one",
         {{{.session = 0}, {.session = 1, .desc = kCut}}},
         {},
         same,
         {"same:0,1"},
         {1}},
        {"of the complete copies the newest is kept",
         {{{.session = 0}, {.session = 1}, {.session = 2, .desc = kCut}}},
         {},
         same,
         {"same:1,0,2"},
         {0, 2}},
        {"a copy cut in its description is the start of the whole one",
         {{{.session = 0, .desc = "   Full text of it."}, {.session = 1, .desc = "   Full te"}}},
         {},
         same,
         {"same:0,1"},
         {1}},
        {"blanks and line ends do not count",
         {{{.session = 0, .desc = "   Two\r\n   lines."}, {.session = 1, .desc = "Two lines."}}},
         {},
         same,
         {"same:1,0"},
         {0}},
        {"a description of its own is never deleted",
         {{{.session = 0, .desc = "   Old words."},
           {.session = 1, .desc = "   New and longer words."},
           {.session = 2, .desc = kCut}}},
         {},
         same,
         {"same:1,2"},
         {2}},
        {"a same-day fix whose old size the newest capture no longer lists is superseded",
         {{{.session = 0, .size = "100"}, {.session = 1, .size = "120"}}},
         {},
         superseded,
         {"superseded:1,0"},
         {0}},
        {"a same-day fix is no duplicate",
         {{{.session = 0, .size = "100"}, {.session = 1, .size = "120"}}},
         {},
         same,
         {},
         {}},
        {"both sizes in the newest capture: neither is superseded",
         {{{.session = 0, .size = "100"},
           {.session = 1, .size = "100"},
           {.session = 1, .size = "120"}}},
         {},
         superseded,
         {},
         {}},
        {"a file moved to another library is listed as moved and never deleted",
         {{{.lib = 3, .session = 0}, {.lib = 5, .session = 1}}},
         {},
         moved,
         {"moved:1,0"},
         {}},
        {"moved files are listed only when asked",
         {{{.lib = 3, .session = 0}, {.lib = 5, .session = 1}}},
         {},
         same,
         {},
         {}},
        {"a file the newest capture lists in both libraries has not moved",
         {{{.lib = 3, .session = 0}, {.lib = 3, .session = 1}, {.lib = 5, .session = 1}}},
         {},
         moved,
         {"same:1,0"},
         {0}},
        {"two captures of one forum match by library number",
         {{{.lib = 1}}, {{.lib = 1}}},
         {{"ibmnet", 0}, {"ibmnet", 0}},
         same,
         {"same:1/0,0"},
         {0}},
        {"the same library number of two forums never matches",
         {{{.lib = 1}}, {{.lib = 1}}},
         {{"ibmnet", 0}, {"pcworld", 0}},
         moved,
         {},
         {}},
        {"the catalog that lists the later dates is the newer, whatever the order named",
         {{{.lib = 1}, {.name = "NEW.ZIP", .date = "15-Jan-94"}},
          {{.lib = 1}, {.name = "OLD.ZIP", .date = "28-Nov-93"}}},
         {{"ibmnet", 0}, {"ibmnet", 0}},
         same,
         {"same:0,1/0"},
         {0}},
        {"the same latest date: the file changed later is the newer",
         {{{.lib = 1}}, {{.lib = 1}}},
         {{"ibmnet", 200}, {"ibmnet", 100}},
         same,
         {"same:0,1/0"},
         {0}},
    };
}

TEST(Duplicates, EachCaseOfTheRuleComesOutAsItSays) {
    for (const RuleCase& c : ruleCases()) {
        SCOPED_TRACE(c.what);
        std::vector<std::unique_ptr<Catalog>> owned;
        std::vector<Catalog*> catalogs;
        for (const auto& entries : c.catalogs) {
            owned.push_back(std::make_unique<Catalog>());
            fill(*owned.back(), entries);
            catalogs.push_back(owned.back().get());
        }
        DuplicateRules rules = c.rules;
        // The origins live in the rules, so each case copies its rule set and adds its own,
        // leaving them empty where the case gives none.
        rules.origins = c.origins;
        // Catalogs are passed in the order the case lists them, so "1/0" always means entry 0 of
        // the second catalog.
        const DuplicateReport report = find(catalogs, rules);
        EXPECT_EQ(describe(report), c.groups);
        std::vector<std::int32_t> extras;
        for (const DuplicateMember& m : report.extras()) extras.push_back(m.entry->SeqNo);
        EXPECT_EQ(extras, c.extras);
    }
}

TEST(Duplicates, TheOrderOfCapturesIsInTheReport) {
    Catalog nov93;
    Catalog jan94;
    fill(jan94, {{.date = "15-Jan-94"}});
    fill(nov93, {{.date = "01-Feb-93(28-Nov-93)"}});
    // Named in byte order, "ibmnet-jan94" comes before "ibmnet-nov93".
    const DuplicateReport report = find({&jan94, &nov93});
    // nov93 is passed second, but its parenthesised 28-Nov-93 makes it the older capture, so
    // captures lists it first; latestDate holds the date as one number of year, month and day.
    ASSERT_EQ(report.captures.size(), 2u);
    EXPECT_EQ(report.captures[0].catalog, 1u);
    EXPECT_EQ(report.captures[0].latestDate, 19931128);
    EXPECT_EQ(report.captures[1].catalog, 0u);
    EXPECT_EQ(report.captures[1].latestDate, 19940115);
}

TEST(Duplicates, AForumIsTheCatalogsNameWithoutItsDateTails) {
    const std::pair<const char*, const char*> cases[] = {
        {"ibmnet.cat", "ibmnet"},       {"archive/ibmnet-1994.cat", "ibmnet"},
        {"IBMNET_nov93.CAT", "ibmnet"}, {"ibmnet-jan94-2.lbr", "ibmnet"},
        {"pc-world.cat", "pc-world"},   {"pc-world-1994.cat", "pc-world"},
        {"ibmnet.old.cat", "ibmnet"},   {"dir.v2/forum", "forum"},
    };
    // A forum is the file name without directories or anything after its first dot, lower-cased,
    // with a trailing year, month-year or numbered tail after "-" or "_" removed; the dash inside
    // pc-world stays, and a dot in a directory name is ignored.
    for (const auto& [path, forum] : cases) EXPECT_EQ(ForumOfCatalog(path), forum) << path;
}

}  // namespace
}  // namespace shelvo
