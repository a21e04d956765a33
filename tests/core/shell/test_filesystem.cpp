/*
 * Tests the platform FileSystem: how errno values become DOS-style codes, open modes and the
 * shared or exclusive locks they take, refusal of anything but regular files, and status,
 * directory and rename operations. It also covers temporary file creation, removal of abandoned
 * temporary files, and the FaultFileSystem double that injects chosen failures into otherwise real
 * calls. Each fixture test gets a fresh directory that is deleted on teardown, and all its helpers
 * build paths inside it. FaultFileSystem tests reuse the same fixture, so their results can be
 * checked with the same helpers.
 */
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "FaultFileSystem.h"
#include "SpecialFiles.h"
#include "TempDir.h"
#include "shell/platform/FileSystem.h"
#include "shell/text/MessageCodes.h"

namespace shelvo {
namespace {

namespace fsys = std::filesystem;
using Mode = FileSystem::Mode;
using Op = FaultFileSystem::Op;

class RealFileSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp fills in the XXXXXX of the buffer in place, so after the call the pattern holds
        // the name of the created directory.
        std::string pattern = (fsys::temp_directory_path() / "shelvo-fs-XXXXXX");
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        // Symbolic links in the temp path are resolved, so that paths built here compare equal to
        // what currentDirectory and parent_path report.
        dir_ = fsys::canonical(pattern).string();
    }
    void TearDown() override { fsys::remove_all(dir_); }

    std::string path(const std::string& name) const { return dir_ + "/" + name; }

    void put(const std::string& name, const std::string& content) const {
        std::ofstream(path(name), std::ios::binary) << content;
    }

    std::string contentOf(const std::string& name) const { return test::readFile(path(name)); }

    std::string dir_;
    FileSystem& fs_ = realFileSystem();
};

// The double runs against the real file system in the same kind of directory.
class FaultFileSystemTest : public RealFileSystemTest {};

struct ErrnoCase {
    int err;
    int dos;
};

TEST(DosErrorFromErrno, OneRowPerErrno) {
    // Several errno values share one code: EACCES, EPERM and EISDIR all give 5; EBUSY, ETXTBSY and
    // EWOULDBLOCK all give 32; and ENOSPC gives the same 31 as EIO.
    const ErrnoCase cases[] = {
        {ENOENT, 2},
        {ENOTDIR, 3},
        {EACCES, 5},
        {EPERM, 5},
        {EISDIR, 5},
        {EMFILE, 4},
        {ENFILE, 4},
        {EBADF, 6},
        {ENOMEM, 8},
        {EXDEV, 17},
        {EROFS, 19},
        {EIO, 31},
        {EBUSY, 32},
        {ETXTBSY, 32},
        {EWOULDBLOCK, 32},
        {EEXIST, 80},
        {EINVAL, 87},
        {ENOSPC, 31},
        // DOS had no code for these; "General failure" would not say what is wrong.
        {ELOOP, kMsgLinkLoop},
        {ENAMETOOLONG, kMsgNameTooLong},
    };
    for (const ErrnoCase& c : cases) {
        EXPECT_EQ(dosErrorFromErrno(c.err), c.dos) << "errno " << c.err;
    }
}

TEST_F(RealFileSystemTest, MissingFileIsCode2AndMissingDirectoryCode3) {
    // Given a path, ENOENT is split by whether the parent directory exists: 2 when it does, 3 when
    // it does not. A bare name has the current directory as its parent, so it gives 2.
    EXPECT_EQ(dosErrorFromErrno(ENOENT, path("absent.cat")), 2);
    EXPECT_EQ(dosErrorFromErrno(ENOENT, path("nodir/absent.cat")), 3);
    EXPECT_EQ(dosErrorFromErrno(ENOENT, "absent-in-current-dir.cat"), 2);
    put("plain", "x");
    // A file where the directory should be is no directory either.
    EXPECT_EQ(dosErrorFromErrno(ENOENT, path("plain/absent.cat")), 3);
}

TEST_F(RealFileSystemTest, WrittenDataReadsBack) {
    FileSystem::Handle h = FileSystem::kNoHandle;
    ASSERT_EQ(fs_.open(path("a.cat"), Mode::Write, h), 0);
    ASSERT_EQ(fs_.write(h, "hello, world", 12), 0);
    std::int64_t size = -1;
    // The size is taken through the open handle, before any sync or close.
    EXPECT_EQ(fs_.size(h, size), 0);
    EXPECT_EQ(size, 12);
    EXPECT_EQ(fs_.sync(h), 0);
    EXPECT_EQ(fs_.close(h), 0);

    ASSERT_EQ(fs_.open(path("a.cat"), Mode::Read, h), 0);
    char buf[32] = {};
    std::size_t got = 0;
    // "hello, " is 7 bytes long, so seeking to 7 leaves "world" as the 5 remaining bytes.
    ASSERT_EQ(fs_.seek(h, 7), 0);
    // Asking for more than is left is no error.
    EXPECT_EQ(fs_.read(h, buf, sizeof buf, got), 0);
    EXPECT_EQ(std::string(buf, got), "world");
    // A read at end of file succeeds with 0 bytes rather than failing.
    EXPECT_EQ(fs_.read(h, buf, sizeof buf, got), 0);
    EXPECT_EQ(got, 0u);
    EXPECT_EQ(fs_.close(h), 0);
}

TEST_F(RealFileSystemTest, ModesTruncateAppendOrKeep) {
    FileSystem::Handle h = FileSystem::kNoHandle;
    put("w", "old content");
    // Write empties an existing file, Append writes after the old data and creates a missing file,
    // and ReadWrite overwrites in place from the seek position: "abcdef" with "XY" at 2 gives
    // "abXYef".
    ASSERT_EQ(fs_.open(path("w"), Mode::Write, h), 0);
    ASSERT_EQ(fs_.write(h, "new", 3), 0);
    fs_.close(h);
    EXPECT_EQ(contentOf("w"), "new");

    put("a", "old;");
    ASSERT_EQ(fs_.open(path("a"), Mode::Append, h), 0);
    ASSERT_EQ(fs_.write(h, "added", 5), 0);
    fs_.close(h);
    EXPECT_EQ(contentOf("a"), "old;added");

    ASSERT_EQ(fs_.open(path("fresh"), Mode::Append, h), 0);
    fs_.close(h);
    EXPECT_TRUE(fs_.exists(path("fresh")));

    put("rw", "abcdef");
    ASSERT_EQ(fs_.open(path("rw"), Mode::ReadWrite, h), 0);
    ASSERT_EQ(fs_.seek(h, 2), 0);
    ASSERT_EQ(fs_.write(h, "XY", 2), 0);
    fs_.close(h);
    EXPECT_EQ(contentOf("rw"), "abXYef");
}

TEST_F(RealFileSystemTest, OpenFailuresGiveDosCodes) {
    // The handle is preset to a non-empty value, so the test shows that a failed open resets it to
    // kNoHandle.
    FileSystem::Handle h = 1234;
    EXPECT_EQ(fs_.open(path("absent"), Mode::Read, h), 2);
    EXPECT_EQ(h, FileSystem::kNoHandle);
    EXPECT_EQ(fs_.open(path("absent"), Mode::ReadWrite, h), 2);
    EXPECT_EQ(fs_.open(path("nodir/x.cat"), Mode::Write, h), 3);
    // A directory is refused with 5 in both write and read mode.
    EXPECT_EQ(fs_.open(dir_, Mode::Write, h), 5);
    EXPECT_EQ(fs_.open(dir_, Mode::Read, h), 5);
    EXPECT_EQ(h, FileSystem::kNoHandle);
    EXPECT_FALSE(fs_.exists(path("absent")));
}

// A FIFO would block the open until a writer came, a device would never end; both are
// refused at once, in every mode, and a device is not truncated by a write open.
TEST_F(RealFileSystemTest, OnlyRegularFilesOpenAndNothingElseBlocks) {
    for (const test::Special kind : test::allSpecials()) {
        const std::string p = path(std::string("special-") + test::specialName(kind));
        if (!test::makeSpecial(kind, p)) {
            ADD_FAILURE() << "cannot make a " << test::specialName(kind) << " here";
            continue;
        }
        // The kind is recorded before the opens and compared afterwards, to show that no mode
        // replaced or changed the special file.
        const char before = test::kindAt(p);
        // A directory keeps its code of 5; every other special kind gives kMsgNotRegularFile.
        const int expected = kind == test::Special::Directory ? 5 : kMsgNotRegularFile;
        for (const Mode mode : {Mode::Read, Mode::Write, Mode::ReadWrite, Mode::Append}) {
            FileSystem::Handle h = 1234;
            EXPECT_EQ(fs_.open(p, mode, h), expected)
                << test::specialName(kind) << " mode " << static_cast<int>(mode);
            EXPECT_EQ(h, FileSystem::kNoHandle);
        }
        EXPECT_EQ(test::kindAt(p), before) << test::specialName(kind);
    }
    // A regular file still opens, and reads as it always did.
    put("plain", "text");
    FileSystem::Handle h = FileSystem::kNoHandle;
    ASSERT_EQ(fs_.open(path("plain"), Mode::Read, h), 0);
    char buf[8] = {};
    std::size_t got = 0;
    EXPECT_EQ(fs_.read(h, buf, sizeof buf, got), 0);
    EXPECT_EQ(std::string(buf, got), "text");
    fs_.close(h);
}

TEST_F(RealFileSystemTest, StatusTellsKindSizeAndChange) {
    put("f", "12345");
    ASSERT_TRUE(test::makeSpecial(test::Special::Fifo, path("p")));
    FileStatus st;
    ASSERT_EQ(fs_.status(path("f"), st), 0);
    EXPECT_EQ(st.kind, FileKind::Regular);
    EXPECT_EQ(st.size, 5);
    // A copy is kept so the inode can be compared after the file has been replaced.
    const FileStatus first = st;
    ASSERT_EQ(fs_.status(dir_, st), 0);
    EXPECT_EQ(st.kind, FileKind::Directory);
    ASSERT_EQ(fs_.status(path("p"), st), 0);
    EXPECT_EQ(st.kind, FileKind::Other);
    // A missing path is a successful status of kind Missing, even when a component is a regular
    // file, as in "f/below".
    for (const std::string& missing : {path("absent"), path("absent/deeper"), path("f/below")}) {
        ASSERT_EQ(fs_.status(missing, st), 0) << missing;
        EXPECT_EQ(st.kind, FileKind::Missing) << missing;
    }
    // A replacement under the same name is another inode, whatever its size and times.
    put("g", "54321");
    // Both files are 5 bytes long, so after the rename only the inode tells them apart.
    fsys::rename(path("g"), path("f"));
    ASSERT_EQ(fs_.status(path("f"), st), 0);
    EXPECT_NE(st.inode, first.inode);
}

TEST_F(RealFileSystemTest, CreateDirectoriesMakesTheWholeChain) {
    // A trailing slash is accepted.
    EXPECT_EQ(fs_.createDirectories(path("a/b/c/")), 0);
    EXPECT_TRUE(fs_.isDirectory(path("a/b/c")));
    EXPECT_EQ(fs_.createDirectories(path("a/b")), 0) << "an existing directory is fine";
    put("file", "x");
    // A regular file in the way fails both as a parent and as the final name, and its content is
    // left alone.
    EXPECT_NE(fs_.createDirectories(path("file/sub")), 0);
    EXPECT_NE(fs_.createDirectories(path("file")), 0);
    EXPECT_EQ(contentOf("file"), "x");
}

// Only a leftover is removed: an old, unlocked regular file of this user with no other name.
TEST_F(RealFileSystemTest, RemoveIfAbandonedSparesWhatMayBeInUse) {
    // utimensat sets the access time (first entry) and the modification time (second entry) to the
    // given number of seconds ago.
    const auto age = [this](const std::string& name, int seconds) {
        const struct timespec times[2] = {{::time(nullptr) - seconds, 0},
                                          {::time(nullptr) - seconds, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path(name).c_str(), times, 0), 0);
    };
    put("old", "x");
    put("recent", "x");
    put("locked", "x");
    put("linked", "x");
    put("unmarked", "x");
    // The mark every temporary file of this program carries; a file without it is not ours.
    for (const char* name : {"old", "recent", "locked", "linked"}) {
        ASSERT_EQ(::setxattr(path(name).c_str(), "user.shelvo.temporary", "1", 1, 0), 0);
    }
    // "unmarked" is as old as "old", so only the missing mark keeps it.
    age("unmarked", 600);
    age("old", 600);
    age("locked", 600);
    age("linked", 600);
    // A second hard link raises the link count of "linked" to 2.
    ASSERT_EQ(::link(path("linked").c_str(), path("second-name").c_str()), 0);
    const int holder = ::open(path("locked").c_str(), O_RDONLY);
    ASSERT_GE(holder, 0);
    // The lock is taken on a separate descriptor, so removeIfAbandoned has to detect it through
    // flock and answer 32.
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    ASSERT_TRUE(test::makeSpecial(test::Special::Fifo, path("fifo")));

    // With a limit of 60 seconds, the 600-second-old file goes, while "recent", just written, is
    // refused with 32.
    EXPECT_EQ(fs_.removeIfAbandoned(path("old"), 60), 0);
    EXPECT_FALSE(fs_.exists(path("old")));
    EXPECT_EQ(fs_.removeIfAbandoned(path("recent"), 60), 32);
    EXPECT_EQ(fs_.removeIfAbandoned(path("locked"), 60), 32);
    EXPECT_NE(fs_.removeIfAbandoned(path("linked"), 60), 0);
    EXPECT_EQ(fs_.removeIfAbandoned(path("unmarked"), 60), 5);
    // An age limit of 0 makes the kind and the existence the only reasons for refusal.
    EXPECT_EQ(fs_.removeIfAbandoned(path("fifo"), 0), kMsgNotRegularFile);
    EXPECT_EQ(fs_.removeIfAbandoned(path("absent"), 0), 2);
    for (const char* kept : {"recent", "locked", "linked", "fifo", "unmarked"}) {
        EXPECT_TRUE(fs_.exists(path(kept))) << kept;
    }
    ::close(holder);
}

TEST_F(RealFileSystemTest, ReadersShareAndWritersExclude) {
    put("f", "keep me");
    FileSystem::Handle r1 = FileSystem::kNoHandle;
    FileSystem::Handle r2 = FileSystem::kNoHandle;
    FileSystem::Handle w = FileSystem::kNoHandle;
    ASSERT_EQ(fs_.open(path("f"), Mode::Read, r1), 0);
    EXPECT_EQ(fs_.open(path("f"), Mode::Read, r2), 0);
    // A refused writer must not have emptied the file it could not lock.
    EXPECT_EQ(fs_.open(path("f"), Mode::Write, w), 32);
    EXPECT_EQ(w, FileSystem::kNoHandle);
    EXPECT_EQ(fs_.open(path("f"), Mode::Append, w), 32);
    EXPECT_EQ(contentOf("f"), "keep me");
    fs_.close(r1);
    fs_.close(r2);

    // A ReadWrite open takes the exclusive lock, so a reader is refused with 32 until the writer
    // closes.
    ASSERT_EQ(fs_.open(path("f"), Mode::ReadWrite, w), 0);
    EXPECT_EQ(fs_.open(path("f"), Mode::Read, r1), 32);
    fs_.close(w);
    EXPECT_EQ(fs_.open(path("f"), Mode::Read, r1), 0);
    fs_.close(r1);
}

TEST_F(RealFileSystemTest, AWriteCutShortByTheSystemIsAWriteFault) {
    FileSystem::Handle h = FileSystem::kNoHandle;
    ASSERT_EQ(fs_.open(path("big"), Mode::Write, h), 0);
    // A file-size limit makes the system accept only part of the data, as a full disk does.
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // SIGXFSZ would otherwise end the test process once the limit is passed; ignoring it turns the
    // overflow into a short or failed write instead.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 100;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string data(300, 'd');
    int code = fs_.write(h, data.data(), data.size());
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    fs_.close(h);
    // A partial write is reported as 29, and exactly 100 of the 300 bytes reach the file.
    EXPECT_EQ(code, 29);
    EXPECT_EQ(contentOf("big").size(), 100u);
}

TEST_F(RealFileSystemTest, TemporaryFilesAreNewLockedAndUnique) {
    std::string first;
    std::string second;
    FileSystem::Handle h1 = FileSystem::kNoHandle;
    FileSystem::Handle h2 = FileSystem::kNoHandle;
    ASSERT_EQ(fs_.createTemp(dir_, "SHLV", first, h1), 0);
    // With or without a trailing slash, the directory gives a file directly inside dir_.
    ASSERT_EQ(fs_.createTemp(dir_ + "/", "SHLV", second, h2), 0);
    EXPECT_NE(first, second);
    for (const std::string& p : {first, second}) {
        EXPECT_EQ(fsys::path(p).parent_path(), fsys::path(dir_)) << p;
        std::string name = fsys::path(p).filename().string();
        // 10 characters in all: the 4-character prefix followed by 6 more.
        EXPECT_EQ(name.size(), 10u) << p;
        EXPECT_EQ(name.substr(0, 4), "SHLV") << p;
        EXPECT_TRUE(fs_.exists(p)) << p;
    }
    FileSystem::Handle other = FileSystem::kNoHandle;
    // The handle of a new temporary file holds an exclusive lock, so a second open is refused with
    // 32.
    EXPECT_EQ(fs_.open(first, Mode::Read, other), 32);
    ASSERT_EQ(fs_.write(h1, "tmp", 3), 0);
    fs_.close(h1);
    fs_.close(h2);
    EXPECT_EQ(contentOf(fsys::path(first).filename().string()), "tmp");

    std::string none = "unchanged";
    EXPECT_EQ(fs_.createTemp(path("nodir"), "SHLV", none, h1), 3);
    EXPECT_EQ(h1, FileSystem::kNoHandle);
}

TEST_F(RealFileSystemTest, RenameRemoveAndTheirFailures) {
    put("a", "A");
    EXPECT_EQ(fs_.rename(path("a"), path("b")), 0);
    EXPECT_FALSE(fs_.exists(path("a")));
    EXPECT_EQ(contentOf("b"), "A");
    // A missing source gives 2, and a missing directory in the path gives 3.
    EXPECT_EQ(fs_.rename(path("a"), path("c")), 2);
    EXPECT_EQ(fs_.remove(path("b")), 0);
    EXPECT_FALSE(fs_.exists(path("b")));
    EXPECT_EQ(fs_.remove(path("b")), 2);
    EXPECT_EQ(fs_.remove(path("nodir/b")), 3);
    EXPECT_EQ(fs_.syncDirectory(dir_), 0);
    EXPECT_NE(fs_.syncDirectory(path("nodir")), 0);
}

TEST_F(RealFileSystemTest, ExistenceKindsAndWritability) {
    put("f", "x");
    fsys::create_directory(path("sub"));
    EXPECT_TRUE(fs_.exists(path("f")));
    EXPECT_FALSE(fs_.isDirectory(path("f")));
    EXPECT_TRUE(fs_.isDirectory(path("sub")));
    EXPECT_FALSE(fs_.isDirectory(path("absent")));
    EXPECT_EQ(fs_.writable(path("f")), 0);
    // An absent file counts as writable when its directory exists; a missing directory gives 3.
    EXPECT_EQ(fs_.writable(path("absent")), 0);
    EXPECT_EQ(fs_.writable(path("nodir/absent")), 3);
}

TEST_F(RealFileSystemTest, CurrentDirectoryFollowsChanges) {
    std::string saved = fs_.currentDirectory();
    ASSERT_FALSE(saved.empty());
    fsys::create_directory(path("sub"));
    EXPECT_EQ(fs_.changeDirectory(path("sub")), 0);
    EXPECT_EQ(fs_.currentDirectory(), path("sub"));
    // A failed change leaves the current directory where it was, and a regular file as the target
    // gives 3, the same as a missing one.
    EXPECT_EQ(fs_.changeDirectory(path("absent")), 3);
    EXPECT_EQ(fs_.currentDirectory(), path("sub"));
    put("f", "x");
    EXPECT_EQ(fs_.changeDirectory(path("f")), 3);
    // Changing back matters, because TearDown deletes the directory the process would otherwise
    // still be in.
    EXPECT_EQ(fs_.changeDirectory(saved), 0);
}

TEST_F(RealFileSystemTest, FindNoCasePrefersTheExactName) {
    put("IBMNET.SEC", "");
    put("params.cis", "");
    put("Mixed.Dow", "");
    put("PARAMS.CIS", "");
    struct Case {
        const char* asked;
        const char* found;
    };
    // The whole name must match: "ibmnet.se" does not find "IBMNET.SEC". When two spellings both
    // exist, the asked spelling wins.
    const Case cases[] = {
        {"ibmnet.sec", "IBMNET.SEC"},
        {"IBMNET.SEC", "IBMNET.SEC"},
        {"mixed.dow", "Mixed.Dow"},
        {"params.cis", "params.cis"},
        {"PARAMS.CIS", "PARAMS.CIS"},
        {"absent.sec", ""},
        {"ibmnet.se", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fs_.findNoCase(dir_, c.asked), c.found) << c.asked;
    }
    EXPECT_EQ(fs_.findNoCase(path("nodir"), "ibmnet.sec"), "");
    // Without the exact name, the same one of several spellings every time.
    EXPECT_EQ(fs_.findNoCase(dir_, "Params.Cis"), "PARAMS.CIS");
}

TEST_F(RealFileSystemTest, SameFileComparesIdentityNotSpelling) {
    put("a", "1");
    put("b", "1");
    fsys::create_hard_link(path("a"), path("link"));
    // Files are compared by identity: "./" in a path and a hard link both reach the same file,
    // while a missing path never matches, not even itself.
    EXPECT_TRUE(fs_.sameFile(path("a"), dir_ + "/./a"));
    EXPECT_TRUE(fs_.sameFile(path("a"), path("link")));
    EXPECT_FALSE(fs_.sameFile(path("a"), path("b")));
    EXPECT_FALSE(fs_.sameFile(path("a"), path("absent")));
    EXPECT_FALSE(fs_.sameFile(path("absent"), path("absent")));
}

TEST_F(FaultFileSystemTest, FailsTheChosenCallOnly) {
    FaultFileSystem fs;
    FileSystem::Handle h = FileSystem::kNoHandle;
    ASSERT_EQ(fs.open(path("f"), Mode::Write, h), 0);
    // The fault counts calls from the moment it is set: the open already made does not count, so
    // the second write fails.
    fs.failNth(Op::Write, 2, 29);
    EXPECT_EQ(fs.write(h, "one;", 4), 0);
    EXPECT_EQ(fs.write(h, "two;", 4), 29);
    EXPECT_EQ(fs.write(h, "three", 5), 0);
    EXPECT_EQ(fs.calls(Op::Write), 3);
    EXPECT_EQ(fs.calls(Op::Open), 1);
    EXPECT_EQ(fs.calls(Op::Read), 0);
    fs.close(h);
    // A failed write puts no data in the file, and calls() counts the failed call as well.
    EXPECT_EQ(contentOf("f"), "one;three");

    // One open has already happened, yet the fault hits the next open, so N counts from when
    // failNth is called.
    fs.failNth(Op::Open, 1, 5);
    EXPECT_EQ(fs.open(path("f"), Mode::Read, h), 5);
    EXPECT_EQ(h, FileSystem::kNoHandle);
    EXPECT_EQ(fs.open(path("f"), Mode::Read, h), 0);
    fs.close(h);
}

TEST_F(FaultFileSystemTest, ShortWriteKeepsPartOfTheData) {
    FaultFileSystem fs;
    FileSystem::Handle h = FileSystem::kNoHandle;
    ASSERT_EQ(fs.open(path("f"), Mode::Write, h), 0);
    fs.shortWriteNth(1);
    // Here the first 4 of the 8 bytes are written and the call reports 29.
    EXPECT_EQ(fs.write(h, "abcdefgh", 8), 29);
    fs.close(h);
    EXPECT_EQ(contentOf("f"), "abcd");
}

TEST_F(FaultFileSystemTest, FailingCloseStillReleasesTheFile) {
    FaultFileSystem fs;
    FileSystem::Handle h = FileSystem::kNoHandle;
    ASSERT_EQ(fs.open(path("f"), Mode::Write, h), 0);
    // The close reports 6, yet the second Write open below succeeds, so the handle and its lock
    // were released anyway.
    fs.failNth(Op::Close, 1, 6);
    EXPECT_EQ(fs.close(h), 6);
    // The exclusive lock went with the handle.
    ASSERT_EQ(fs.open(path("f"), Mode::Write, h), 0);
    EXPECT_EQ(fs.close(h), 0);
}

TEST_F(FaultFileSystemTest, FailFromAndClear) {
    FaultFileSystem fs;
    put("a", "x");
    // failFrom fails the second rename and every later one until clearFaults. The failed renames
    // leave "b" where it was, and all 4 attempts are counted.
    fs.failFrom(Op::Rename, 2, 19);
    EXPECT_EQ(fs.rename(path("a"), path("b")), 0);
    EXPECT_EQ(fs.rename(path("b"), path("c")), 19);
    EXPECT_EQ(fs.rename(path("b"), path("c")), 19);
    EXPECT_TRUE(fs.exists(path("b")));
    fs.clearFaults();
    EXPECT_EQ(fs.rename(path("b"), path("c")), 0);
    EXPECT_EQ(fs.calls(Op::Rename), 4);

    std::string temp = "unchanged";
    fs.failNth(Op::CreateTemp, 1, 80);
    FileSystem::Handle h = 99;
    // The failed creation empties the name, resets the handle and leaves no file behind: only the
    // renamed "c" is left in the directory.
    EXPECT_EQ(fs.createTemp(dir_, "SHLV", temp, h), 80);
    EXPECT_EQ(h, FileSystem::kNoHandle);
    EXPECT_TRUE(temp.empty());
    EXPECT_EQ(std::distance(fsys::directory_iterator(dir_), fsys::directory_iterator()), 1);
}

}  // namespace
}  // namespace shelvo
