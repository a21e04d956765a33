/*
 * Exercises TextArena, a block allocator that hands out pieces of memory from a list of blocks and
 * gives them all back at once, and the Catalog that builds its entries and sessions in such an
 * arena. Aligned requests and unaligned byte requests are drawn from separate blocks, and an
 * oversized request gets a block of its own. release() or Catalog::emptyAll() brings blockCount()
 * back to zero. Each test writes over every piece it gets, so a piece that is too small or
 * overlaps another would corrupt a neighbour.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "model/Catalog.h"
#include "model/TextArena.h"

namespace shelvo {
namespace {

TEST(TextArena, HandsOutAlignedNonOverlappingPiecesFromFewBlocks) {
    TextArena arena;
    EXPECT_EQ(arena.blockCount(), 0u);
    char* previousEnd = nullptr;
    // With each size rounded up to 8 bytes, the six pieces need at most 8+8+104+8+1008+8 = 1144
    // bytes, which the test expects a single block to hold.
    for (std::size_t size : {1u, 7u, 100u, 3u, 1001u, 8u}) {
        auto* at = static_cast<char*>(arena.allocate(size, 8));
        ASSERT_NE(at, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(at) % 8, 0u) << size;
        if (previousEnd) {
            // Only the order is checked, not adjacency: padding may leave a gap after a piece
            // whose size is not a multiple of 8.
            EXPECT_GE(at, previousEnd) << size;
        }
        std::memset(at, 'x', size);
        previousEnd = at + size;
    }
    EXPECT_EQ(arena.blockCount(), 1u);
}

TEST(TextArena, UnalignedBytesComeFromTheirOwnBlocksAndLeaveTheAlignedOnesDense) {
    TextArena arena;
    auto* first = static_cast<char*>(arena.allocate(8, 8));
    auto* bytes = static_cast<char*>(arena.allocateBytes(3));
    auto* second = static_cast<char*>(arena.allocate(8, 8));
    auto* more = static_cast<char*>(arena.allocateBytes(5));
    ASSERT_TRUE(first && bytes && second && more);
    EXPECT_EQ(second, first + 8) << "no padding between the aligned pieces";
    EXPECT_EQ(more, bytes + 3) << "none between the unaligned ones";
    // The two aligned pieces share one block and the two unaligned byte requests share another.
    EXPECT_EQ(arena.blockCount(), 2u);
    // This byte request is as large as a whole block; the check after it shows the aligned lane's
    // current block was neither ended nor moved.
    char* big = static_cast<char*>(arena.allocateBytes(TextArena::kBlockSize));
    ASSERT_NE(big, nullptr);
    std::memset(big, 'x', TextArena::kBlockSize);
    EXPECT_EQ(static_cast<char*>(arena.allocate(8, 8)), second + 8) << "the aligned lane goes on";
    arena.release();
    EXPECT_EQ(arena.blockCount(), 0u);
}

TEST(TextArena, AFullBlockIsFollowedByANewOneAndAHugeRequestGetsItsOwn) {
    TextArena arena;
    // This leaves 10 bytes in the first block, too few for the 20 asked next, so the second
    // request has to open a new block.
    char* first = static_cast<char*>(arena.allocate(TextArena::kBlockSize - 10));
    ASSERT_NE(first, nullptr);
    std::memset(first, 'a', TextArena::kBlockSize - 10);
    char* second = static_cast<char*>(arena.allocate(20));
    ASSERT_NE(second, nullptr);
    std::memset(second, 'b', 20);
    EXPECT_EQ(arena.blockCount(), 2u);
    // The last byte of the first piece is read after the second piece was written, showing the new
    // block did not reuse or move the old one.
    EXPECT_EQ(first[TextArena::kBlockSize - 11], 'a') << "the first block kept its bytes";
    // Three blocks' worth in one request raises the count by exactly one, so it is served by a
    // single block of its own.
    char* huge = static_cast<char*>(arena.allocate(3 * TextArena::kBlockSize));
    ASSERT_NE(huge, nullptr);
    std::memset(huge, 'c', 3 * TextArena::kBlockSize);
    EXPECT_EQ(arena.blockCount(), 3u);
    arena.release();
    EXPECT_EQ(arena.blockCount(), 0u);
}

// Entries and sessions made in a catalog's memory read back as they were given, and emptying
// the catalog destroys them and gives the memory back.
TEST(CatalogMemory, EntriesAndSessionsInTheArenaKeepTheirTextUntilEmptied) {
    Catalog catalog;
    const std::string text = "[1,2]  Lib: 3\r\nA.ZIP/Bin  Bytes: 5, Count: 1, 05-Mar-93\r\n";
    for (int i = 0; i < 5000; ++i) {
        // CreateIn copies the text into catalog.memory; the last argument becomes SeqNo, as the
        // checks below show.
        TCatObject* e =
            TCatObject::CreateIn(catalog.memory, text.data(), text.size(), 3, 0, true, i);
        ASSERT_NE(e, nullptr);
        catalog.entries.add(e);
    }
    const std::string longTitle = "<" + std::string(300, 't') + ">\r\n";
    std::int32_t number = 0;
    for (const std::string& title : {std::string("<s>\r\n"), std::string(), longTitle}) {
        TSessionObject* s = TSessionObject::CreateIn(catalog.memory, title, 7 + number++);
        ASSERT_NE(s, nullptr);
        catalog.sessions.add(s);
    }
    // A heap-built session in the same array shows that a catalog's arrays can mix arena and heap
    // objects; inArena() tells them apart.
    catalog.sessions.add(new TSessionObject("<heap>\r\n", -3));

    ASSERT_EQ(catalog.entries.count(), 5000);
    // These indices sit on both sides of the 4095/4096 step and at the end of the 5000 entries.
    for (std::int32_t i : {0, 4095, 4096, 4999}) {
        TCatObject* e = catalog.entries.at(i);
        ASSERT_NE(e, nullptr) << i;
        EXPECT_TRUE(e->inArena());
        EXPECT_EQ(e->SeqNo, i);
        EXPECT_EQ(std::string(e->Lines[0]), text) << "zero-terminated copy";
        EXPECT_EQ(e->textLength(), text.size());
    }
    TCatObject* last = catalog.entries.at(4999);
    // Parsing an arena entry works in place. The name is lower-cased, and with no date in
    // parentheses ParenDate takes the file date: 05-Mar-93 becomes 930305.
    last->Parse();
    EXPECT_STREQ(last->FileName, "a.zip");
    EXPECT_STREQ(last->ParenDate, "930305");

    EXPECT_EQ(catalog.sessions.at(0)->title(), "<s>\r\n");
    EXPECT_EQ(catalog.sessions.at(1)->title(), "");
    EXPECT_EQ(catalog.sessions.at(2)->title(), longTitle);
    EXPECT_EQ(catalog.sessions.at(3)->title(), "<heap>\r\n");
    for (std::int32_t i = 0; i < 3; ++i) EXPECT_EQ(catalog.sessions.at(i)->sessionNo(), 7 + i);
    EXPECT_EQ(catalog.sessions.at(3)->sessionNo(), -3);
    EXPECT_TRUE(catalog.sessions.at(2)->inArena());
    EXPECT_FALSE(catalog.sessions.at(3)->inArena());

    // blockCount() drops to zero only if emptying the catalog gives back every arena block as well
    // as clearing both arrays.
    catalog.emptyAll();
    EXPECT_TRUE(catalog.entries.isEmpty());
    EXPECT_TRUE(catalog.sessions.isEmpty());
    EXPECT_EQ(catalog.memory.blockCount(), 0u);
}

}  // namespace
}  // namespace shelvo
