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

// Replaces x.cat ("read") with "new", keeping backups as options says, while another program
// (which takes no hold) appends to x.cat just before the chosen call of the commit.
struct RacedCommit {
    int code = -1;
    std::string keptChanged;
};
RacedCommit raceCommit(FaultFileSystem& fs, const std::string& target, SafeReplaceOptions options,
                       FaultFileSystem::Op op, int n) {
    FileStatus read;
    EXPECT_EQ(fs.status(target, read), 0);
    options.checkVersion = true;
    options.version = read;
    SafeReplacement out(fs, target, options);
    RacedCommit result;
    if (out.prepare() != 0 || out.write("new", 3) != 0) return result;
    fs.beforeNth(op, n,
                 [&] { std::ofstream(target, std::ios::binary | std::ios::app) << "+theirs"; });
    result.code = out.commit();
    result.keptChanged = out.keptChanged();
    return result;
}

// A commit refused because the file changed after the writer's own check leaves the older
// backup exactly as it was (not replaced by the live file, nor made a second name of it),
// whether the backup is a second name of the old file or a copy of it.
TEST_F(SafeReplaceTest, ARefusedCommitLeavesTheOlderBackupAsItWas) {
    for (const bool copies : {false, true}) {
        SCOPED_TRACE(copies ? "copy" : "second name");
        put("x.cat", "read");
        put("x.~at", "older");
        realFileSystem().markBackup(path("x.~at"), "x.cat");
        FaultFileSystem fs;
        // Without second names the backup is copied: the change lands during the copy.
        if (copies) fs.failFrom(Op::Link, 1, 1);
        SafeReplaceOptions options;
        options.backup = path("x.~at");
        options.backupOwner = "x.cat";
        const RacedCommit r =
            raceCommit(fs, path("x.cat"), options, copies ? Op::Read : Op::Link, 1);
        EXPECT_EQ(r.code, kMsgChangedRefused);
        EXPECT_EQ(get("x.cat"), "read+theirs");
        EXPECT_EQ(get("x.~at"), "older");
        struct stat st {};
        ASSERT_EQ(::stat(path("x.~at").c_str(), &st), 0);
        EXPECT_EQ(st.st_nlink, 1u);
        EXPECT_EQ(names(), (std::vector<std::string>{"x.cat", "x.~at"}));
    }
}

// A change landing after the last check, in the moment before the rename, is not lost with
// the old file: the old file is kept (as the backup when this commit made it one, else under
// a free name that says so) and keptChanged() says where; the new file is in place.
TEST_F(SafeReplaceTest, AChangeJustBeforeTheRenameIsKeptAndSaidWhere) {
    struct Case {
        const char* what;
        bool backup;
        bool olderBackup;
        int rename;  // the rename of the new file over the target
        std::string kept;
    };
    const Case cases[] = {
        {"backup made", true, false, 1, "x.~at"},
        {"older backup replaced", true, true, 2, "x.~at"},
        {"no backups", false, false, 1, "x.cat.changed"},
        {"older backup kept as it is", false, true, 1, "x.cat.changed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& e : fs::directory_iterator(dir_)) fs::remove(e.path());
        put("x.cat", "read");
        if (c.olderBackup) put("x.~at", "older");
        FaultFileSystem fs;
        SafeReplaceOptions options;
        if (c.backup) options.backup = path("x.~at");
        const RacedCommit r = raceCommit(fs, path("x.cat"), options, Op::Rename, c.rename);
        EXPECT_EQ(r.code, 0);
        EXPECT_EQ(get("x.cat"), "new");
        EXPECT_EQ(r.keptChanged, path(c.kept));
        EXPECT_EQ(get(c.kept), "read+theirs");
        if (c.olderBackup && !c.backup) {
            EXPECT_EQ(get("x.~at"), "older");
        }
        std::vector<std::string> expected = {"x.cat", c.kept};
        if (c.olderBackup && !c.backup) expected.push_back("x.~at");
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(names(), expected);
    }
    // Without a change nothing extra is kept.
    for (const auto& e : fs::directory_iterator(dir_)) fs::remove(e.path());
    put("x.cat", "read");
    FaultFileSystem quiet;
    const RacedCommit r = raceCommit(quiet, path("x.cat"), {}, Op::Hold, 1);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.keptChanged, "");
    EXPECT_EQ(names(), std::vector<std::string>{"x.cat"});
}

// x.cat's commit found the backup name free; while it makes the old file's second name, the
// save of x.Cat (same backup name) makes its backup there. x.cat's commit must not replace it.
TEST_F(SafeReplaceTest, ABackupMadeMeanwhileByAnotherFileIsNotReplaced) {
    put("x.cat", "read");
    put("x.Cat", "other");
    FaultFileSystem fs;
    SafeReplaceOptions options;
    options.backup = path("x.~at");
    options.backupOwner = "x.cat";
    SafeReplacement out(fs, path("x.cat"), options);
    ASSERT_EQ(out.prepare(), 0);
    ASSERT_EQ(out.write("new", 3), 0);
    fs.beforeNth(Op::Link, 1, [&] {
        SafeReplaceOptions theirs;
        theirs.backup = path("x.~at");
        theirs.backupOwner = "x.Cat";
        ASSERT_EQ(replace(realFileSystem(), path("x.Cat"), "other new", theirs), 0);
    });
    EXPECT_EQ(out.commit(), kMsgOtherBackup);
    EXPECT_EQ(get("x.cat"), "read");
    EXPECT_EQ(get("x.~at"), "other");
    EXPECT_EQ(realFileSystem().backupOwner(path("x.~at")), "x.Cat");
    EXPECT_EQ(names(), (std::vector<std::string>{"x.Cat", "x.cat", "x.~at"}));
}

// A writer killed during its commit leaves a second name of the target (the old file's,
// kept until the rename): the next replacement there removes it, and the file it names
// stays. A second name of another file is not touched.
TEST_F(SafeReplaceTest, ASecondNameOfTheTargetLeftByAKilledWriterIsRemoved) {
    put("x.cat", "read");
    put("y.cat", "other");
    ASSERT_EQ(::link(path("x.cat").c_str(), path("SHLVAAAAAA").c_str()), 0);
    ASSERT_EQ(::link(path("y.cat").c_str(), path("SHLVBBBBBB").c_str()), 0);
    ASSERT_EQ(replace(realFileSystem(), path("x.cat"), "new"), 0);
    EXPECT_EQ(get("x.cat"), "new");
    EXPECT_EQ(names(), (std::vector<std::string>{"SHLVBBBBBB", "x.cat", "y.cat"}));
}

}  // namespace
}  // namespace shelvo
