#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FaultFileSystem.h"
#include "SpecialFiles.h"
#include "TempDir.h"
#include "shell/platform/SafeReplace.h"
#include "shell/text/MessageCodes.h"

namespace shelvo {
namespace {

namespace fs = std::filesystem;
using Op = FaultFileSystem::Op;

class SafeReplaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(tmp_.path().empty());
        dir_ = tmp_.path();
    }
    std::string path(const std::string& name) const { return dir_ + "/" + name; }
    void put(const std::string& name, const std::string& bytes) const {
        std::ofstream(path(name), std::ios::binary) << bytes;
    }
    std::string get(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir_)) out.push_back(e.path().filename());
        std::sort(out.begin(), out.end());
        return out;
    }
    void makeOld(const std::string& name) const {
        const std::time_t then = std::time(nullptr) - 3600;
        const struct timespec times[2] = {{then, 0}, {then, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path(name).c_str(), times, 0), 0);
    }

    // Replaces target with text through the real file system; the code of the first failure.
    static int replace(FileSystem& fs, const std::string& target, const std::string& text,
                       SafeReplaceOptions options = {}) {
        SafeReplacement out(fs, target, options);
        int code = out.prepare();
        if (code == 0) code = out.write(text.data(), text.size());
        if (code == 0) code = out.commit();
        return code;
    }

    test::TempDir tmp_;
    std::string dir_;
};

TEST_F(SafeReplaceTest, TheTemporaryPrefixIsTheNumberedText) {
    EXPECT_EQ(TemporaryPrefix(), "SHLV");
    EXPECT_TRUE(IsTemporaryName("SHLVA1B2C3"));
    for (const char* other :
         {"SHLVa1b2c3", "SHLVA1B2C", "SHLVA1B2C3D", "XHLVA1B2C3", "SHLV-1B2C3", "shelvo.ini"}) {
        EXPECT_FALSE(IsTemporaryName(other)) << other;
    }
}

TEST_F(SafeReplaceTest, ReplacesOrCreatesARegularFile) {
    put("a.ini", "old");
    EXPECT_EQ(replace(realFileSystem(), path("a.ini"), "new text"), 0);
    EXPECT_EQ(get("a.ini"), "new text");
    EXPECT_EQ(replace(realFileSystem(), path("b.ini"), "made"), 0);
    EXPECT_EQ(get("b.ini"), "made");
    EXPECT_EQ(names(), (std::vector<std::string>{"a.ini", "b.ini"}));
}

// Renaming over a device would turn /dev/null into a file: only a regular file is replaced.
TEST_F(SafeReplaceTest, RefusesWhatIsNoRegularFileAndLeavesItAlone) {
    for (const test::Special kind : test::allSpecials()) {
        const std::string name = std::string("target-") + test::specialName(kind);
        ASSERT_TRUE(test::makeSpecial(kind, path(name))) << test::specialName(kind);
        const char before = test::kindAt(path(name));
        SafeReplacement out(realFileSystem(), path(name));
        EXPECT_EQ(out.prepare(), kMsgNotRegularFile) << test::specialName(kind);
        EXPECT_EQ(out.failedPath(), path(name));
        EXPECT_EQ(test::kindAt(path(name)), before) << test::specialName(kind);

        // Through a symbolic link as well: the link's end is what would be replaced.
        const std::string link = path("link-to-" + name);
        fs::create_symlink(path(name), link);
        EXPECT_EQ(replace(realFileSystem(), link, "x"), kMsgNotRegularFile);
        EXPECT_EQ(test::kindAt(path(name)), before) << test::specialName(kind);
        EXPECT_TRUE(fs::is_symlink(link));
    }
    for (const std::string& name : names()) EXPECT_FALSE(IsTemporaryName(name)) << name;
}

// The target may be swapped for something else while the new text is written.
TEST_F(SafeReplaceTest, ATargetThatStopsBeingAFileBeforeTheRenameIsLeftAlone) {
    put("a.ini", "old");
    SafeReplacement out(realFileSystem(), path("a.ini"));
    ASSERT_EQ(out.prepare(), 0);
    ASSERT_EQ(out.write("new", 3), 0);
    fs::remove(path("a.ini"));
    ASSERT_TRUE(test::makeSpecial(test::Special::Fifo, path("a.ini")));
    EXPECT_EQ(out.commit(), kMsgNotRegularFile);
    EXPECT_EQ(test::kindAt(path("a.ini")), 'p');
    EXPECT_EQ(names(), std::vector<std::string>{"a.ini"});
}

struct StepFault {
    const char* name;
    Op op;
    int code;
    bool concernsTemporary;
};
void PrintTo(const StepFault& c, std::ostream* os) { *os << c.name; }

class SafeReplaceFault : public SafeReplaceTest, public ::testing::WithParamInterface<StepFault> {};

TEST_P(SafeReplaceFault, AFailingStepLeavesTheTargetAndNoTemporaryFile) {
    const StepFault& c = GetParam();
    put("a.ini", "old");
    FaultFileSystem faulty;
    faulty.failNth(c.op, 1, c.code);
    SafeReplacement out(faulty, path("a.ini"));
    int code = out.prepare();
    if (code == 0) code = out.write("new", 3);
    if (code == 0) code = out.commit();
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(get("a.ini"), "old");
    EXPECT_EQ(names(), std::vector<std::string>{"a.ini"});
    // Every step names the file being replaced, the temporary file's steps too: that file
    // is gone (or never had a name) by the time a person reads the message.
    EXPECT_EQ(out.failedPath(), path("a.ini"));
    EXPECT_EQ(out.failedPath().find("SHLV"), std::string::npos) << c.concernsTemporary;
}

INSTANTIATE_TEST_SUITE_P(Steps, SafeReplaceFault,
                         ::testing::Values(StepFault{"status", Op::Status, 5, false},
                                           StepFault{"create temporary", Op::CreateTemp, 5, true},
                                           StepFault{"permissions", Op::KeepPermissions, 5, false},
                                           StepFault{"write", Op::Write, 29, true},
                                           StepFault{"sync", Op::Sync, 29, true},
                                           StepFault{"rename", Op::Rename, 5, false}));

TEST_F(SafeReplaceTest, TheDirectoryIsCreatedThroughTheFileSystemOnlyWhenAsked) {
    const std::string target = path("config/shelvo/a.ini");
    EXPECT_NE(replace(realFileSystem(), target, "x"), 0);
    EXPECT_FALSE(fs::exists(path("config")));

    FaultFileSystem faulty;
    faulty.failNth(Op::CreateDirectories, 1, 5);
    SafeReplaceOptions makeDirectory;
    makeDirectory.createDirectory = true;
    SafeReplacement failing(faulty, target, makeDirectory);
    EXPECT_EQ(failing.prepare(), 5);
    EXPECT_EQ(failing.failedPath(), path("config/shelvo"));
    EXPECT_FALSE(fs::exists(path("config")));

    EXPECT_EQ(replace(faulty, target, "x", makeDirectory), 0);
    EXPECT_EQ(get("config/shelvo/a.ini"), "x");
    EXPECT_EQ(faulty.calls(Op::CreateDirectories), 2);
}

// A file system without unnamed files: the temporary file has its name from the start.
class NamedTemporaries : public FaultFileSystem {
public:
    int createUnnamedTemp(const std::string&, Handle& out) override {
        out = kNoHandle;
        return 0;
    }
};

// Where the file system allows, the temporary file has no name until it is complete: a
// writer killed while writing leaves nothing behind.
TEST_F(SafeReplaceTest, TheTemporaryFileHasNoNameWhileItIsWritten) {
    put("a.ini", "old");
    {
        SafeReplacement out(realFileSystem(), path("a.ini"));
        ASSERT_EQ(out.prepare(), 0);
        ASSERT_EQ(out.write("half", 4), 0);
        EXPECT_EQ(names(), std::vector<std::string>{"a.ini"});
        EXPECT_TRUE(out.temporary().empty());
    }
    EXPECT_EQ(names(), std::vector<std::string>{"a.ini"});
    EXPECT_EQ(get("a.ini"), "old");
}

TEST_F(SafeReplaceTest, AnAbandonedReplacementRemovesItsTemporaryFile) {
    put("a.ini", "old");
    NamedTemporaries named;
    {
        SafeReplacement out(named, path("a.ini"));
        ASSERT_EQ(out.prepare(), 0);
        ASSERT_EQ(out.write("half", 4), 0);
        EXPECT_EQ(names().size(), 2u);
        EXPECT_TRUE(IsTemporaryName(fs::path(out.temporary()).filename()));
    }
    EXPECT_EQ(names(), std::vector<std::string>{"a.ini"});
    EXPECT_EQ(get("a.ini"), "old");
    EXPECT_EQ(replace(named, path("a.ini"), "new"), 0);
    EXPECT_EQ(names(), std::vector<std::string>{"a.ini"});
    EXPECT_EQ(get("a.ini"), "new");
}

// A writer killed mid-write leaves its temporary file unlocked, and marked as this program's
// own; a live writer holds the lock until the rename. Leftovers go at the next replacement in
// that directory. A file that only has the name pattern (a user's "SHLV2024Q3" notes) is
// not this program's and stays, however old.
TEST_F(SafeReplaceTest, LeftoversOfDeadWritersAreRemovedAndNothingElse) {
    put("a.ini", "old");
    const auto mark = [&](const std::string& name) {
        ASSERT_EQ(::setxattr(path(name).c_str(), "user.shelvo.temporary", "1", 1, 0), 0);
    };
    put("SHLVDEAD01", "leftover");
    mark("SHLVDEAD01");
    put("SHLVFRESH1", "just left");
    mark("SHLVFRESH1");
    put("SHLVLOCKED", "being written");
    mark("SHLVLOCKED");
    put("SHLV2024Q3", "notes of the user");
    put("SHLVlower1", "not ours");
    mark("SHLVlower1");
    put("notes.txt", "mine");
    for (const char* name : {"SHLVDEAD01", "SHLVLOCKED", "SHLV2024Q3", "SHLVlower1", "notes.txt"})
        makeOld(name);
    ASSERT_TRUE(test::makeSpecial(test::Special::Fifo, path("SHLVFIFO01")));
    const int holder = ::open(path("SHLVLOCKED").c_str(), O_RDONLY);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);

    ASSERT_EQ(replace(realFileSystem(), path("a.ini"), "new"), 0);
    EXPECT_EQ(names(), (std::vector<std::string>{"SHLV2024Q3", "SHLVFIFO01", "SHLVLOCKED",
                                                 "SHLVlower1", "a.ini", "notes.txt"}));
    EXPECT_EQ(get("a.ini"), "new");
    EXPECT_EQ(get("SHLV2024Q3"), "notes of the user");
    ::close(holder);
}

// The mark that proves a temporary file is this program's own is on the file while it is
// written under a name, and gone from the target once it is in place.
TEST_F(SafeReplaceTest, ANamedTemporaryFileIsMarkedUntilItIsTheTarget) {
    put("a.ini", "old");
    NamedTemporaries named;
    SafeReplacement out(named, path("a.ini"));
    ASSERT_EQ(out.prepare(), 0);
    char value[8];
    EXPECT_EQ(::getxattr(out.temporary().c_str(), "user.shelvo.temporary", value, sizeof value), 1);
    ASSERT_EQ(out.write("new", 3), 0);
    ASSERT_EQ(out.commit(), 0);
    EXPECT_LT(::getxattr(path("a.ini").c_str(), "user.shelvo.temporary", value, sizeof value), 0);
    EXPECT_EQ(names(), std::vector<std::string>{"a.ini"});
}

// Another instance replacing the same file meanwhile must not take a live temporary file for
// a leftover, however long the write takes.
TEST_F(SafeReplaceTest, ALiveTemporaryFileIsNeverTakenForALeftover) {
    put("a.ini", "old");
    SafeReplacement slow(realFileSystem(), path("a.ini"));
    ASSERT_EQ(slow.prepare(), 0);
    makeOld(fs::path(slow.temporary()).filename());
    ASSERT_EQ(replace(realFileSystem(), path("a.ini"), "other"), 0);
    ASSERT_EQ(slow.write("slow", 4), 0);
    EXPECT_EQ(slow.commit(), 0);
    EXPECT_EQ(get("a.ini"), "slow");
    EXPECT_EQ(names(), std::vector<std::string>{"a.ini"});
}

}  // namespace
}  // namespace shelvo
