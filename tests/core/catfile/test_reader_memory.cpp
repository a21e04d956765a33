/*
 * Makes chosen allocations fail and checks how the catalog reader recovers. The global operator
 * new forms go through allocate, which throws bad_alloc when failNow matches an armed size. The
 * nothrow forms turn that into nullptr, and every delete form frees with free. The tests arm one
 * size, run a read, and expect code #679 with every array emptied. The exception is a shortage
 * while reading the section file, where only the library names are lost and the read still
 * succeeds. TearDown disarms after each test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

#include "CatalogText.h"
#include "FaultFileSystem.h"
#include "ReadRun.h"
#include "TempDir.h"
#include "catfile/CatalogReader.h"

// Allocation failures of the reader. This executable replaces the global operator new so that
// a test can make one allocation of a chosen size fail; unarmed, it is plain malloc.
namespace {

// Because 0 means disarmed, a zero-byte allocation can never be the one made to fail.
std::size_t gFailSize = 0;  // 0: nothing fails
int gFailCountdown = 0;

// Only allocations of exactly gFailSize count. With nth = 2, the first match lowers the countdown
// to 1 and succeeds, and the second lowers it to 0 and fails. Failing disarms the hook, so every
// later allocation succeeds.
bool failNow(std::size_t size) {
    if (gFailSize == 0 || size != gFailSize) return false;
    if (--gFailCountdown > 0) return false;
    gFailSize = 0;
    return true;
}

// malloc(0) may return null, so a zero size asks for one byte. That way null only ever comes from
// real exhaustion, which is turned into bad_alloc.
void* allocate(std::size_t size) {
    if (failNow(size)) throw std::bad_alloc();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

// The nth allocation of exactly size bytes from now fails.
void failAllocation(std::size_t size, int nth = 1) {
    gFailCountdown = nth;
    gFailSize = size;
}

}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
// The nothrow forms share the same trigger but return nullptr instead of letting bad_alloc escape.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
// All new forms get their memory from malloc, so every delete form, sized or nothrow, releases it
// with free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace shelvo {
namespace {

using test::entryText;
using test::ReadRun;
using test::TempDir;

// TearDown disarms the hook in case an armed size was never allocated, so it cannot fire in the
// next test.
class ReaderMemoryTest : public ::testing::Test {
protected:
    void TearDown() override { gFailSize = 0; }

    // A catalog whose second entry is exactly 333 bytes long, with a section file.
    std::string catalog() {
        std::string second = "[2,2]  Lib: 4\r\nB.ZIP\r\n";
        second += std::string(333 - second.size() - 1, 'b') + "\r";
        dir.write("mem.sec", "Libraries Available:\r\n4 " + std::string(40, 'n') + "\r\n");
        return dir.write(
            "mem.cat", entryText("1,1", "A.ZIP", 4) + second + "\n" + entryText("3,3", "C.ZIP", 4));
    }

    TempDir dir;
    ReadRun run;
};

// Failing the headroom allocation reports #679, leaves no entries and closes the progress display.
TEST_F(ReaderMemoryTest, NoHeadroomForTheReadGives679AndClosesTheFile) {
    const std::string cat = catalog();
    FaultFileSystem fs;
    failAllocation(kReadHeadroom);
    ASSERT_FALSE(run.read(cat, true, dir.path(), fs));
    EXPECT_EQ(run.codes(), std::vector<std::string>{"#679"});
    EXPECT_EQ(fs.calls(FaultFileSystem::Op::Close), 2) << "section file and catalog";
    EXPECT_TRUE(run.state.entries.isEmpty());
    EXPECT_FALSE(run.host.progressOpen());
}

// A session added before the read is removed as well. A second read of the same file, with the
// hook no longer armed, confirms that the second entry holds 333 bytes of text.
TEST_F(ReaderMemoryTest, AnEntryThatCannotBeCreatedEmptiesAllArrays) {
    const std::string cat = catalog();
    run.state.sessions.add(new TSessionObject("<old>\r\n"));
    failAllocation(TextArena::kBlockSize);
    ASSERT_FALSE(run.read(cat, true, dir.path()));
    EXPECT_EQ(run.codes(), std::vector<std::string>{"#679"});
    EXPECT_TRUE(run.state.entries.isEmpty());
    EXPECT_TRUE(run.state.libraries.isEmpty());
    EXPECT_TRUE(run.state.sessions.isEmpty());
    EXPECT_FALSE(run.host.progressOpen());

    ReadRun again;
    ASSERT_TRUE(again.read(cat, true, dir.path()));
    EXPECT_EQ(again.state.entries.at(1)->textLength(), 333u) << "the right allocation failed";
}

// The title is '<', 74 's', CR and LF, which is 77 bytes. With tapcis false its line is a session
// header between the two entries. A failed allocation there empties both entries and sessions and
// reports #679.
TEST_F(ReaderMemoryTest, ASessionThatCannotBeCreatedEmptiesAllArrays) {
    const std::string title = "<" + std::string(74, 's') + "\r\n";  // 77 bytes with its zero
    const std::string cat = dir.write(
        "s.lbr", "<a>\r\n" + entryText("1,1", "A.ZIP", 1) + title + entryText("1,2", "B.ZIP", 1));
    failAllocation(TextArena::kBlockSize);
    ASSERT_FALSE(run.read(cat, false));
    EXPECT_EQ(run.codes(), std::vector<std::string>{"#679"});
    EXPECT_TRUE(run.state.entries.isEmpty());
    EXPECT_TRUE(run.state.sessions.isEmpty());
}

// 41 is the 40-character library name plus one. The read still succeeds and all three entries
// load; #679 is reported, no library names are kept, and the second progress step shows that there
// are no sections.
TEST_F(ReaderMemoryTest, ShortageInTheSectionFileOnlyLosesTheLibraryNames) {
    const std::string cat = catalog();
    failAllocation(41);
    ASSERT_TRUE(run.read(cat, true, dir.path()));
    EXPECT_EQ(run.codes(), std::vector<std::string>{"#679"});
    EXPECT_TRUE(run.state.libraries.isEmpty());
    EXPECT_EQ(run.state.entries.count(), 3);
    EXPECT_EQ(run.host.lastProgress()->history[1], "top:Sections (None)");
}

}  // namespace
}  // namespace shelvo
