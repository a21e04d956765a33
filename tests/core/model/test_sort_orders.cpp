/*
 * Tests how catalog entries are sorted. DateKey and SortKey build the text keys, and SortEntries
 * orders a TCatObjArray by them. referenceSort replays the described quicksort-plus-insertion
 * algorithm so the fast sort can be checked position for position. ParseAllEntries and
 * SortCatalogEntries run against a FakeHost to check the progress dialog's text, its pump count
 * and the report when the dialog cannot be created. Each entry carries its insertion index as
 * SeqNo, and results are compared as lists of SeqNo.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "FakeHost.h"
#include "model/SortOrders.h"
#include "shell/text/Messages.h"

namespace shelvo {
namespace {

// An entry whose file line is "NAME/Bin  Bytes: 1, Count: 2, DATE", or "NAME" alone when the
// date is empty (no date at all: it reads 000100), parsed.
TCatObject* makeEntry(const std::string& name, const std::string& date, std::int16_t lib,
                      std::int32_t seq) {
    std::string text = "[70000,1]\r\n" + name;
    if (!date.empty()) text += "/Bin  Bytes: 1, Count: 2, " + date;
    text += "\r\n\r\nTitle\r\nKeys\r\n\r\nDescription\r\n";
    // The block is copied with its terminating NUL so the entry sees a C string, and the last
    // constructor argument is the number seqs() later reads back as SeqNo.
    char* block = new char[text.size() + 1];
    std::memcpy(block, text.c_str(), text.size() + 1);
    auto* entry = new TCatObject(block, lib, 0, true, seq);
    entry->Parse();
    return entry;
}

struct Spec {
    std::string name;
    std::string date;
    std::int16_t lib;
};

// Each entry's seq is the array's count before it is added, so SeqNo equals its position in file
// order: 0, 1, 2 and so on.
void fill(TCatObjArray& entries, const std::vector<Spec>& specs) {
    for (const Spec& s : specs) {
        entries.add(makeEntry(s.name, s.date, s.lib, entries.count()));
    }
}

std::vector<std::int32_t> seqs(const TCatObjArray& entries) {
    std::vector<std::int32_t> out;
    for (std::int32_t i = 0; i < entries.count(); ++i) out.push_back(entries.at(i)->SeqNo);
    return out;
}

// The sort exactly as the program's description gives it: keys built for every comparison,
// a fixed stack of 1,000 ranges, left range pushed first. The fast sort must match it entry
// for entry, equal keys included.
std::vector<std::int32_t> referenceSort(const TCatObjArray& entries, std::int16_t order) {
    std::vector<const TCatObject*> a;
    for (std::int32_t i = 0; i < entries.count(); ++i) a.push_back(entries.at(i));
    const int n = static_cast<int>(a.size());
    auto cmp = [order](const TCatObject* x, const TCatObject* y) {
        return CompareEntries(*x, *y, order);
    };
    if (n > 1) {
        int stackLo[1000], stackHi[1000];
        int top = 0;
        stackLo[top] = 0;
        stackHi[top++] = n - 1;
        while (top > 0) {
            --top;
            int lo = stackLo[top], hi = stackHi[top];
            // The middle entry is swapped to lo and used as pivot. i skips entries not greater
            // than the pivot and j skips entries not less than it, so equal keys can land on
            // either side; that is why the fast sort must match the order of equal keys exactly.
            int mid = (lo + hi) / 2;
            std::swap(a[lo], a[mid]);
            const TCatObject* pivot = a[lo];
            int i = lo + 1, j = hi;
            while (i <= j) {
                while (i <= hi && cmp(a[i], pivot) <= 0) ++i;
                while (j > lo && cmp(pivot, a[j]) <= 0) --j;
                if (j > i) std::swap(a[i], a[j]);
            }
            // The pivot lands at j, its final place. Only sides of 35 or more entries are pushed,
            // left first so the right side is taken next; smaller sides wait for the insertion
            // pass.
            std::swap(a[lo], a[j]);
            if (j - lo >= 35) {
                stackLo[top] = lo;
                stackHi[top++] = j - 1;
            }
            if (hi - j >= 35) {
                stackLo[top] = j + 1;
                stackHi[top++] = hi;
            }
        }
    }
    // The insertion pass covers the whole array and moves an entry only past strictly greater
    // ones, so it finishes the short unsorted ranges without reordering equal keys among
    // themselves.
    for (int i = 1; i < n; ++i) {
        const TCatObject* t = a[i];
        int k = i;
        while (k > 0 && cmp(a[k - 1], t) > 0) {
            a[k] = a[k - 1];
            --k;
        }
        a[k] = t;
    }
    std::vector<std::int32_t> out;
    for (const TCatObject* e : a) out.push_back(e->SeqNo);
    return out;
}

// DateKey reads the leading digits after blanks and subtracts them from 20209999, so later dates
// give smaller keys. For example "930305" gives 20209999 - 930305 = 19279694, "12a4" stops at the
// letter and gives 20209987, text without digits gives 20209999, and eleven nines go negative,
// -99979790000.
TEST(DateKey, IsTheDateTakenFromTwentyMillionTwoHundredNineThousandNineHundredNinetyNine) {
    const struct {
        const char* date;
        const char* key;
    } cases[] = {
        {"930305", "19279694"},    {"930201", "19279798"},  {"000100", "20209899"},
        {"05-jan-93", "20209994"}, {"", "20209999"},        {"  930305", "19279694"},
        {"abc", "20209999"},       {"12a4", "20209987"},    {"99999999999", "-99979790000"},
        {"93Abc05", "20209906"},   {"\t010203", "20199796"}};
    for (const auto& c : cases) EXPECT_EQ(DateKey(c.date), c.key) << '"' << c.date << '"';
}

// Date order is the date key then the lower-cased name, Filename order is the reverse, Library
// order puts the library number as text before both, and Standard has no key. The key 19279694 is
// the one for 930305, so the date in parentheses is the one used.
TEST(SortKey, JoinsTheFieldsOfEachOrder) {
    std::unique_ptr<TCatObject> e(makeEntry("PKZ204G.EXE", "01-Feb-93(05-Mar-93)", -1, 0));
    EXPECT_EQ(SortKey(*e, kSortDate), "19279694pkz204g.exe");
    EXPECT_EQ(SortKey(*e, kSortFilename), "pkz204g.exe19279694");
    EXPECT_EQ(SortKey(*e, kSortLibrary), "-119279694pkz204g.exe");
    EXPECT_EQ(SortKey(*e, kSortStandard), "");
    EXPECT_STREQ(SortOrderName(kSortStandard), "Standard");
    EXPECT_STREQ(SortOrderName(kSortDate), "by Date");
    EXPECT_STREQ(SortOrderName(kSortFilename), "by Filename");
    EXPECT_STREQ(SortOrderName(kSortLibrary), "by Library");
}

// Keys ascend, so 05-Mar-93 (19279694) comes before 12-Feb-93, and the two March files fall back
// to name order. NODATE reads 000100, giving key 20209899, while LOWER's day 5 gives 20209994, so
// LOWER sorts last.
TEST(SortEntries, ByDatePutsLaterDatesFirstAndSameDatesByName) {
    TCatObjArray entries;
    fill(entries, {{"OLD.ZIP", "01-Feb-93", 1},
                   {"NEW.ZIP", "05-Mar-93", 1},
                   {"ALSO.ZIP", "05-Mar-93", 1},
                   {"LOWER.ZIP", "05-jan-93", 1},  // left unconverted: reads as day 5
                   {"NODATE.ZIP", "", 1},
                   {"MID.ZIP", "12-Feb-93", 1}});
    SortEntries(entries, kSortDate, {});
    std::vector<std::string> names;
    for (std::int32_t i = 0; i < entries.count(); ++i) names.push_back(entries.at(i)->FileName);
    EXPECT_EQ(names, (std::vector<std::string>{"also.zip", "new.zip", "mid.zip", "old.zip",
                                               "nodate.zip", "lower.zip"}));
    // Sorting leaves the array still owning its entries.
    EXPECT_TRUE(entries.ownsElements());
}

// Each key is the library number as text followed by the date key 19279694. "11"+"19…" is smaller
// than "1"+"19…" because 1 < 9 at the third character, and "1"+"19…" is smaller than "12"+"19…",
// so library 1 sorts between 11 and 12, and "-1" comes first.
TEST(SortEntries, ByLibraryComparesTheLibraryNumberAsText) {
    TCatObjArray entries;
    for (std::int16_t lib : {1, 2, 10, 11, 12, 20, -1, 0}) {
        entries.add(makeEntry("F.ZIP", "05-Mar-93", lib, entries.count()));
    }
    SortEntries(entries, kSortLibrary, {});
    std::vector<int> libs;
    for (std::int32_t i = 0; i < entries.count(); ++i) libs.push_back(entries.at(i)->LibNo);
    EXPECT_EQ(libs, (std::vector<int>{-1, 0, 10, 11, 1, 12, 20, 2}));
}

TEST(SortEntries, ByFilenameThenDateAndBackToTheFileOrder) {
    TCatObjArray entries;
    fill(entries, {{"B.ZIP", "01-Feb-93", 1},
                   {"A.ZIP", "01-Feb-93", 1},
                   {"B.ZIP", "05-Mar-93", 2},
                   {"A.ZIPX", "01-Jan-90", 1}});
    SortEntries(entries, kSortFilename, {});
    EXPECT_EQ(seqs(entries), (std::vector<std::int32_t>{1, 3, 2, 0}));
    SortEntries(entries, kSortStandard, {});
    EXPECT_EQ(seqs(entries), (std::vector<std::int32_t>{0, 1, 2, 3}));
}

// Catalogs of every awkward kind, sorted in every order, against the algorithm as described.
TEST(SortEntries, GivesExactlyTheOrderOfTheDescribedAlgorithm) {
    const std::vector<std::string> dates = {"05-Mar-93", "01-Feb-93", "05-jan-93",
                                            "",          "12-Dec-92", "05-Mar-93(01-Jan-94)"};
    const std::vector<std::string> names = {"A.ZIP", "B.ZIP", "PKZ.EXE", "C.TXT", "Z.ARC"};
    std::mt19937 random(1993);
    // Sizes 34, 35 and 36 straddle the 35-entry limit for pushing a range. Variety 1 keeps one
    // date and five names, 3 uses all six dates, and 1000 draws names from 997; library numbers
    // run from -1 to 23.
    for (int n : {0, 1, 2, 3, 34, 35, 36, 51, 70, 200, 1500}) {
        for (int variety : {1, 3, 1000}) {
            TCatObjArray entries;
            for (int i = 0; i < n; ++i) {
                // Few names and dates make many equal keys: the same file captured again.
                std::string name = variety == 1000 ? "F" + std::to_string(random() % 997) + ".ZIP"
                                                   : names[random() % names.size()];
                std::string date = dates[random() % (variety == 1 ? 1 : dates.size())];
                auto lib = static_cast<std::int16_t>(static_cast<int>(random() % 25) - 1);
                entries.add(makeEntry(name, date, lib, i));
            }
            // Each order sorts the arrangement the previous order left, and the reference is
            // computed from that same arrangement just before.
            for (std::int16_t order : {kSortDate, kSortFilename, kSortLibrary, kSortStandard}) {
                std::vector<std::int32_t> expected = referenceSort(entries, order);
                SortEntries(entries, order, {});
                EXPECT_EQ(seqs(entries), expected)
                    << "n " << n << " variety " << variety << " order " << order;
            }
        }
    }
}

TEST(SortEntries, PumpsAfterEveryRangeAndEveryInsertionStep) {
    TCatObjArray entries;
    for (int i = 0; i < 51; ++i) {
        entries.add(makeEntry("F" + std::to_string(50 - i) + ".ZIP", "01-Feb-93", 1, i));
    }
    int pumps = 0;
    SortEntries(entries, kSortFilename, [&] { ++pumps; });
    // 51 entries: one partition of the whole range, whose halves are too small for more,
    // then 50 insertion steps.
    EXPECT_EQ(pumps, 1 + 50);
    EXPECT_EQ(entries.count(), 51);
    // All 51 names differ, so a correct sort leaves them strictly increasing by strcmp.
    for (std::int32_t i = 1; i < entries.count(); ++i) {
        EXPECT_LT(std::strcmp(entries.at(i - 1)->FileName, entries.at(i)->FileName), 0);
    }
}

TEST(SortEntries, AnEmptyArrayStaysEmpty) {
    TCatObjArray entries;
    int pumps = 0;
    SortEntries(entries, kSortDate, [&] { ++pumps; });
    EXPECT_TRUE(entries.isEmpty());
    // An empty array needs no partition and no insertion step, so the pump is never called.
    EXPECT_EQ(pumps, 0);
}

// All keys equal: each partition step peels one entry off, the deepest case for the range
// stack; it must neither overflow nor differ from the description.
TEST(SortEntries, AllEqualKeysMatchTheDescriptionWithoutOverflow) {
    TCatObjArray entries;
    for (int i = 0; i < 1200; ++i) entries.add(makeEntry("SAME.ZIP", "05-Mar-93", 1, i));
    std::vector<std::int32_t> expected = referenceSort(entries, kSortDate);
    SortEntries(entries, kSortDate, {});
    EXPECT_EQ(seqs(entries), expected);
}

TEST(ParseAllEntries, ParsesEverySlotUnderAProgressDialogThatCannotBeCancelled) {
    FakeHost host;
    MessageReporter reporter(host);
    TCatObjArray entries;
    for (int i = 0; i < 45; ++i) {
        std::string text = "[1,1]\r\nF.ZIP/Bin  Bytes: 1, Count: 2, 01-Feb-93\r\n";
        char* block = new char[text.size() + 1];
        std::memcpy(block, text.c_str(), text.size() + 1);
        entries.add(new TCatObject(block, 1, 0, true, i));
    }
    // These entries are built without Parse(); ParseAllEntries must set Parsed to 1 on each one.
    ASSERT_TRUE(ParseAllEntries(entries, host, reporter));
    for (std::int32_t i = 0; i < entries.count(); ++i) EXPECT_EQ(entries.at(i)->Parsed, 1);
    const FakeHost::Progress* p = host.lastProgress();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->caption, "-- Sorting --");
    EXPECT_EQ(p->top, "");
    EXPECT_EQ(p->middle, "Parsing data ...");
    EXPECT_EQ(p->bottom, "");
    EXPECT_TRUE(p->cancelDisabled);
    EXPECT_TRUE(p->closed);
    // One pump at the start, then one after every 20 of the 51 slots.
    EXPECT_EQ(entries.upperBound(), 50);
    EXPECT_EQ(host.pumps, 1 + 2);
}

TEST(SortCatalogEntries, ShowsTheOrderAndReportsAMissingDialog) {
    FakeHost host;
    MessageReporter reporter(host);
    TCatObjArray entries;
    fill(entries, {{"B.ZIP", "01-Feb-93", 1}, {"A.ZIP", "01-Feb-93", 1}});
    ASSERT_TRUE(SortCatalogEntries(entries, kSortFilename, host, reporter));
    EXPECT_EQ(host.lastProgress()->caption, "-- Sorting --");
    EXPECT_EQ(host.lastProgress()->middle, "by Filename");
    EXPECT_TRUE(host.lastProgress()->cancelDisabled);
    EXPECT_TRUE(host.lastProgress()->closed);
    EXPECT_EQ(seqs(entries), (std::vector<std::int32_t>{1, 0}));

    // Once dialog creation fails, the call returns false without sorting, so Standard order never
    // restores 0, 1, and exactly one message box is shown.
    host.failProgressCreation();
    EXPECT_FALSE(SortCatalogEntries(entries, kSortStandard, host, reporter));
    EXPECT_EQ(seqs(entries), (std::vector<std::int32_t>{1, 0}));
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_NE(host.boxes[0].caption.find("679"), std::string::npos);
}

}  // namespace
}  // namespace shelvo
