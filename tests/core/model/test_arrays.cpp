/*
 * Tests the ObjArray container and its TCatObject, TLibObject and TSessionObject forms. Each array
 * has a range of slots up to upperBound() that grows by a fixed step, a count() of filled slots,
 * and an ownership flag that decides whether replacing, flushing or destroying the array deletes
 * the objects. add() fills the next slot and addAt() a given one, growing the range when needed;
 * putAt() stores only inside the range. Probe objects report each deletion through a shared
 * counter, so each test can see exactly which operations delete.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "model/ObjArray.h"

namespace shelvo {
namespace {

// Builds a heap entry whose text is a 6-byte buffer holding "[1,2]" and its terminator, with the
// given sequence number and everything else zero.
TCatObject* newEntry(std::int32_t seqNo) {
    char* text = new char[6];
    std::memcpy(text, "[1,2]", 6);
    return new TCatObject(text, 0, 0, false, seqNo);
}

// Counts its own destruction, so a test sees which slot operations destroy.
struct Probe {
    explicit Probe(int& destroyed) : destroyed_(destroyed) {}
    ~Probe() { ++destroyed_; }
    // This is a reference, so the counter must outlive every Probe bound to it; each test declares
    // the counter before its probes.
    int& destroyed_;
};

TEST(TCatObjArray, The52ndEntryEnlargesTheRangeAndEveryEntryStaysReachable) {
    TCatObjArray entries;
    for (int i = 0; i < 51; ++i) entries.add(newEntry(i));
    // 51 entries fill slots 0 to 50, exactly the starting range; the 52nd makes the range grow by
    // one step of 50, to 100.
    EXPECT_EQ(entries.upperBound(), 50);
    entries.add(newEntry(51));
    EXPECT_EQ(entries.upperBound(), 100);
    ASSERT_EQ(entries.count(), 52);
    for (int i = 0; i < 52; ++i) {
        ASSERT_NE(entries.at(i), nullptr) << "index " << i;
        EXPECT_EQ(entries.at(i)->SeqNo, i) << "index " << i;
    }
    // Slot 52 lies in the grown range but was never filled, so it reads null.
    EXPECT_EQ(entries.at(52), nullptr);
}

TEST(TLibObjArray, Library30EnlargesTheArrayAndLeavesTheGapEmpty) {
    TLibObjArray libs;
    // The library array starts with slots 0 to 21; storing at 30 grows it to 31, which covers slot
    // 30.
    EXPECT_EQ(libs.upperBound(), 21);
    libs.addAt(new TLibObject("General"), 1);
    libs.addAt(new TLibObject("Utilities"), 30);
    EXPECT_EQ(libs.upperBound(), 31);
    EXPECT_EQ(libs.count(), 2);
    ASSERT_NE(libs.at(30), nullptr);
    EXPECT_EQ(libs.at(30)->name(), "Utilities");
    // The slots between the old end and the new library are left null and do not add to count().
    for (int i = 22; i <= 29; ++i) EXPECT_EQ(libs.at(i), nullptr) << "library " << i;
}

TEST(TLibObjArray, ASecondNameForTheSameNumberReplacesTheFirst) {
    TLibObjArray libs;
    libs.addAt(new TLibObject("Old"), 4);
    // Storing under the same number again deletes the first object, and count() stays 1.
    libs.addAt(new TLibObject("New"), 4);
    EXPECT_EQ(libs.count(), 1);
    EXPECT_EQ(libs.at(4)->name(), "New");
}

TEST(ObjArray, ReplacingAnObjectDestroysTheOldOne) {
    int destroyed = 0;
    {
        ObjArray<Probe> probes(5, 5);
        probes.addAt(new Probe(destroyed), 2);
        probes.addAt(new Probe(destroyed), 2);
        EXPECT_EQ(destroyed, 1);
        EXPECT_EQ(probes.count(), 1);
    }
    EXPECT_EQ(destroyed, 2) << "destroying the array destroys what it holds";
}

TEST(ObjArray, EmptyingDestroysEverythingAndKeepsTheRange) {
    int destroyed = 0;
    ObjArray<Probe> probes(5, 5);
    for (int i = 0; i < 8; ++i) probes.add(new Probe(destroyed));
    const std::int32_t upper = probes.upperBound();
    // flush() deletes all eight owned probes but keeps the grown range, leaving every slot up to
    // upper null.
    probes.flush();
    EXPECT_EQ(destroyed, 8);
    EXPECT_EQ(probes.count(), 0);
    EXPECT_TRUE(probes.isEmpty());
    EXPECT_EQ(probes.upperBound(), upper);
    for (int i = 0; i <= upper; ++i) EXPECT_EQ(probes.at(i), nullptr) << "index " << i;
    probes.add(new Probe(destroyed));
    EXPECT_NE(probes.at(0), nullptr) << "adding after emptying starts at the first slot again";
}

TEST(ObjArray, WithOwnershipOffPutAtMovesWithoutDestroying) {
    int destroyed = 0;
    ObjArray<Probe> probes(5, 5);
    Probe* a = new Probe(destroyed);
    Probe* b = new Probe(destroyed);
    probes.add(a);
    probes.add(b);
    probes.ownsElements(false);
    // With ownership off, swapping through putAt overwrites slots without deleting what they held;
    // count() stays 2 because both slots remain filled.
    probes.putAt(b, 0);
    probes.putAt(a, 1);
    EXPECT_EQ(destroyed, 0);
    // Ownership is turned back on before flush(), so both probes are deleted there.
    probes.ownsElements(true);
    EXPECT_EQ(probes.at(0), b);
    EXPECT_EQ(probes.at(1), a);
    EXPECT_EQ(probes.count(), 2);
    probes.flush();
    EXPECT_EQ(destroyed, 2);
}

TEST(ObjArray, EmptyingWithOwnershipOffLeavesTheObjectsAlive) {
    int destroyed = 0;
    // kept lives on the stack, so the array must neither delete it when flushed nor when it is
    // destroyed.
    Probe kept(destroyed);
    {
        ObjArray<Probe> probes(5, 5);
        probes.ownsElements(false);
        probes.add(&kept);
        probes.flush();
        EXPECT_EQ(probes.count(), 0);
    }
    EXPECT_EQ(destroyed, 0);
}

TEST(ObjArray, IndexOutsideTheRangeReadsEmpty) {
    TSessionObjArray sessions;
    sessions.add(new TSessionObject("Session\r\n"));
    EXPECT_EQ(sessions.at(-1), nullptr);
    EXPECT_EQ(sessions.at(6), nullptr);
    EXPECT_EQ(sessions.at(0)->title(), "Session\r\n");
}

TEST(ObjArray, ANegativeOrOutOfRangeIndexStoresNothing) {
    int destroyed = 0;
    ObjArray<Probe> array(5, 5);
    // addAt with a negative index stores nothing; because the array owns what it is given, the
    // probe is deleted at once and the range stays unchanged.
    array.addAt(new Probe(destroyed), -1);
    EXPECT_EQ(destroyed, 1) << "an owned object given a negative index is destroyed";
    EXPECT_EQ(array.count(), 0);
    EXPECT_EQ(array.upperBound(), 5);

    Probe kept(destroyed);
    array.ownsElements(false);
    // Unlike addAt, putAt at 6, past upperBound 5, stores nothing and does not grow the range.
    array.putAt(&kept, 6);
    array.putAt(&kept, -1);
    EXPECT_EQ(array.upperBound(), 5);
    for (int i = 0; i <= 5; ++i) EXPECT_EQ(array.at(i), nullptr) << "index " << i;
}

// The slots of a large array live in pages: growing across a page keeps the growth step, the
// slots already filled, and a store far beyond the range covers it in whole steps.
TEST(ObjArray, GrowingAcrossItsPagesKeepsTheStepsAndTheSlots) {
    int destroyed = 0;
    {
        ObjArray<Probe> probes(50, 50);
        std::vector<Probe*> added;
        // 10001 adds, from a range of 50 growing in steps of 50, end at upper bound 10000, which
        // is the first step that covers index 10000.
        for (int i = 0; i < 10001; ++i) {
            added.push_back(new Probe(destroyed));
            probes.add(added.back());
        }
        EXPECT_EQ(probes.upperBound(), 10000);
        EXPECT_EQ(probes.count(), 10001);
        for (int i : {0, 4095, 4096, 8191, 8192, 10000}) EXPECT_EQ(probes.at(i), added[i]) << i;
        EXPECT_EQ(probes.at(10001), nullptr);

        // Counting from 10000 in steps of 50, 20000 is still below 20027, so the range ends at
        // 20050.
        probes.addAt(new Probe(destroyed), 20027);
        EXPECT_EQ(probes.upperBound(), 20050);
        EXPECT_EQ(probes.count(), 10002);
        // All 10002 owned probes are deleted, including the one far out at 20027, and the range
        // stays at 20050.
        probes.flush();
        EXPECT_EQ(destroyed, 10002);
        EXPECT_EQ(probes.upperBound(), 20050);
        for (int i : {0, 4096, 10000, 20027}) EXPECT_EQ(probes.at(i), nullptr) << i;
    }
}

}  // namespace
}  // namespace shelvo
