/*
 * Tests ProfileFile, which reads and writes keys in the sections of a settings file. Reads match
 * section and key without regard to case, cut the value to a buffer size, and give the default
 * when anything is missing or fails. Writes replace the whole file through a temporary file, which
 * is synced, renamed over the old file, and followed by a sync of the directory. A FaultFileSystem
 * counts calls, fails a chosen call with a code, shortens a write or throws. Further tests cover
 * the file's location, links, permissions, the size bound, non-regular paths and the reuse of an
 * unchanged file.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>

#include "FaultFileSystem.h"
#include "SpecialFiles.h"
#include "TempDir.h"
#include "shell/settings/ProfileFile.h"
#include "shell/text/MessageCodes.h"

namespace shelvo {
namespace {

namespace fs = std::filesystem;

// A fresh directory per test, removed afterwards.
class ProfileTest : public ::testing::Test {
protected:
    // Stops at once if the temporary directory was not made, since every path below lies inside
    // it.
    void SetUp() override {
        ASSERT_FALSE(tmp_.path().empty());
        dir_ = tmp_.path();
        path_ = tmp_.file("shelvo.ini");
    }

    // Raw bytes with no line-end translation, so CR LF and stray bytes reach the file exactly as
    // given.
    void put(const std::string& bytes) const { std::ofstream(path_, std::ios::binary) << bytes; }
    std::string get() const { return test::readFile(path_); }
    // Counts every entry in the directory, which catches a temporary file left behind by a
    // replacement.
    int filesInDir() const {
        return static_cast<int>(std::distance(fs::directory_iterator(dir_), {}));
    }

    test::TempDir tmp_;
    std::string dir_;
    std::string path_;
};

using test::EnvGuard;

// The buffer size includes room for a terminator: a buffer of 4 keeps 3 characters, so "abcdef"
// becomes "abc".
TEST_F(ProfileTest, MissingFileGivesTheDefaultsCutToTheBuffer) {
    ProfileFile file(path_);
    EXPECT_EQ(file.readString("Startup", "CatPath", "c:\\tapcis\\store", 81), "c:\\tapcis\\store");
    EXPECT_EQ(file.readString("Startup", "CatPath", "abcdef", 4), "abc");
    EXPECT_EQ(file.readInt("Options", "TapCISCat", 1), 1);
    EXPECT_FALSE(fs::exists(path_)) << "reading never creates the file";
}

struct ReadCase {
    const char* name;
    const char* content;
    const char* section;
    const char* key;
    std::size_t buffer;
    const char* expected;
};
// Names the parameter in test output.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class ProfileRead : public ProfileTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ProfileRead, FindsTheValue) {
    const ReadCase& c = GetParam();
    put(c.content);
    EXPECT_EQ(ProfileFile(path_).readString(c.section, c.key, "<default>", c.buffer), c.expected)
        << c.name;
}

// Only the first section of a given name is searched, so a key in a later "[s]" is not found, and
// within that section the first matching key wins. A header missing its "]" still opens the
// section. Lines starting with ";" or lacking "=" are skipped. The value runs from the first "="
// to the end of the line, with blanks trimmed.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileRead,
    ::testing::Values(
        ReadCase{"plain", "[Startup]\nCatPath=/x\n", "Startup", "CatPath", 67, "/x"},
        ReadCase{"names without regard to case", "[STARTUP]\ncatpath=/x\n", "Startup", "CatPath",
                 67, "/x"},
        ReadCase{"blanks around names and value", "  [ Startup ]  \n  CatPath  =  /x y  \n",
                 "Startup", "CatPath", 67, "/x y"},
        ReadCase{"CRLF line ends", "[Startup]\r\nCatPath=/x\r\nSectionPath=/y\r\n", "Startup",
                 "CatPath", 67, "/x"},
        ReadCase{"last line without line end", "[Startup]\nCatPath=/x", "Startup", "CatPath", 67,
                 "/x"},
        ReadCase{"value cut to the buffer less one", "[S]\nk=abcdefgh\n", "S", "k", 4, "abc"},
        ReadCase{"buffer of one", "[S]\nk=abcdefgh\n", "S", "k", 1, ""},
        ReadCase{"buffer of zero", "[S]\nk=abcdefgh\n", "S", "k", 0, ""},
        ReadCase{"default cut too", "[S]\n", "S", "k", 5, "<def"},
        ReadCase{"empty value is a value", "[S]\nk=\n", "S", "k", 10, ""},
        ReadCase{"key of another section", "[A]\nk=1\n[S]\nj=2\n", "S", "k", 10, "<default>"},
        ReadCase{"key before any section", "k=1\n[S]\n", "S", "k", 10, "<default>"},
        ReadCase{"comment is no key", "[S]\n;k=1\n", "S", "k", 10, "<default>"},
        ReadCase{"line without equals", "[S]\nk\n", "S", "k", 10, "<default>"},
        ReadCase{"first of two keys", "[S]\nk=1\nK=2\n", "S", "k", 10, "1"},
        ReadCase{"first of two sections", "[S]\nj=1\n[s]\nk=2\n", "S", "k", 10, "<default>"},
        ReadCase{"section with blanks in its name", "[Recent File List]\nFile1=/a b\n",
                 "recent file list", "file1", 81, "/a b"},
        ReadCase{"equals sign in the value", "[S]\nk=a=b\n", "S", "k", 10, "a=b"},
        ReadCase{"missing closing bracket", "[S\nk=1\n", "S", "k", 10, "1"}));

struct IntCase {
    // With nullptr the key is left out of the file, so the default -7 comes back.
    const char* value;  // nullptr: the key is missing
    int expected;
};
void PrintTo(const IntCase& c, std::ostream* os) {
    *os << "value " << (c.value ? c.value : "(missing)");
}

class ProfileReadInt : public ProfileTest, public ::testing::WithParamInterface<IntCase> {};

// Only leading digits after blanks count: "12abc" gives 12, a sign or a value without digits gives
// 0 where a missing key gives the default, and a number too large for int gives INT_MAX.
TEST_P(ProfileReadInt, TakesTheLeadingDigits) {
    const IntCase& c = GetParam();
    put(c.value ? std::string("[Options]\nTapCISCat=") + c.value + "\n" : "[Options]\n");
    // Section and key are given in lower case, against mixed-case names in the file.
    EXPECT_EQ(ProfileFile(path_).readInt("options", "tapciscat", -7), c.expected)
        << (c.value ? c.value : "<missing>");
}

INSTANTIATE_TEST_SUITE_P(Cases, ProfileReadInt,
                         ::testing::Values(IntCase{nullptr, -7}, IntCase{"42", 42},
                                           IntCase{"12abc", 12}, IntCase{"abc", 0}, IntCase{"", 0},
                                           IntCase{"-5", 0}, IntCase{"  8  ", 8}, IntCase{"007", 7},
                                           IntCase{"99999999999999999999", INT_MAX}));

struct WriteCase {
    const char* name;
    const char* before;  // nullptr: no file
    const char* section;
    const char* key;
    const char* value;
    const char* after;
};
void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

class ProfileWrite : public ProfileTest, public ::testing::WithParamInterface<WriteCase> {};

// Each write must leave exactly the expected bytes, read back the new value, and leave only the
// settings file in the directory.
TEST_P(ProfileWrite, ChangesOnlyTheKey) {
    const WriteCase& c = GetParam();
    if (c.before) put(c.before);
    ProfileFile file(path_);
    ASSERT_TRUE(file.writeString(c.section, c.key, c.value)) << c.name;
    EXPECT_EQ(get(), c.after) << c.name;
    EXPECT_EQ(file.readString(c.section, c.key, "<default>", 200), c.value) << c.name;
    EXPECT_EQ(filesInDir(), 1) << c.name << ": no temporary file is left behind";
}

// A replaced line becomes the caller's key, "=" and the value with no blanks, and it keeps its
// line end; the section header keeps its own spelling. A new key goes after the section's last
// non-blank line. A new section follows one blank line in the line-end style already used, and a
// missing final line end is added first.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileWrite,
    ::testing::Values(
        WriteCase{"creates the file", nullptr, "Startup", "Version", "1.3B",
                  "[Startup]\nVersion=1.3B\n"},
        WriteCase{"replaces in place, everything else kept",
                  "; my settings\r\n[Other]\r\nx = 1\r\n\r\n[startup]\r\nVERSION = 0.9\r\n"
                  "CatPath=/a\r\n",
                  "Startup", "Version", "1.3B",
                  "; my settings\r\n[Other]\r\nx = 1\r\n\r\n[startup]\r\nVersion=1.3B\r\n"
                  "CatPath=/a\r\n"},
        WriteCase{"adds after the section's last line, before the blank lines",
                  "[Startup]\nCatPath=/a\n\n\n[Options]\nTapCISCat=1\n", "Startup", "SectionPath",
                  "/b", "[Startup]\nCatPath=/a\nSectionPath=/b\n\n\n[Options]\nTapCISCat=1\n"},
        WriteCase{"adds to a section that ends the file without a line end",
                  "[Startup]\nCatPath=/a", "Startup", "Version", "1.3B",
                  "[Startup]\nCatPath=/a\nVersion=1.3B\n"},
        WriteCase{"adds to an empty section", "[Colors]\r\n[Other]\r\n", "Colors", "Workspace",
                  "Reserved", "[Colors]\r\nWorkspace=Reserved\r\n[Other]\r\n"},
        WriteCase{"adds a section in the file's line-end style", "[A]\r\nx=1\r\n", "Position",
                  "Window", "1 2 3 4", "[A]\r\nx=1\r\n\r\n[Position]\r\nWindow=1 2 3 4\r\n"},
        WriteCase{"adds a section after a last line without line end", "[A]\nx=1", "B", "y", "2",
                  "[A]\nx=1\n\n[B]\ny=2\n"},
        WriteCase{"empty value", "[S]\nk=old\n", "S", "k", "", "[S]\nk=\n"},
        WriteCase{"keeps a stray byte elsewhere", "[S]\nbin=\x01\xff\nk=1\n", "S", "k", "2",
                  "[S]\nbin=\x01\xff\nk=2\n"}));

// A line break in a value, section or key would let one write add lines of its own, such as a
// forged [Startup] section, so each such write fails before the file is touched.
TEST_F(ProfileTest, ValueWithALineBreakIsRefusedAndPlantsNothing) {
    const std::string before = "[Recent File List]\nFile1=/a\n";
    for (const char* value : {"/x\n[Startup]\nCatPath=/evil", "/x\rFile2=/evil", "/x\r\n", "\n"}) {
        put(before);
        ProfileFile file(path_);
        EXPECT_FALSE(file.writeString("Recent File List", "File1", value)) << value;
        EXPECT_EQ(get(), before) << value;
        EXPECT_EQ(file.readString("Startup", "CatPath", "<none>", 80), "<none>");
    }
    EXPECT_FALSE(ProfileFile(path_).writeString("Recent\nFile", "File1", "/a"));
    EXPECT_FALSE(ProfileFile(path_).writeString("Recent File List", "File1\r", "/a"));
    EXPECT_EQ(get(), before);
}

// All pairs go into one replacement, seen here as a single rename. The pair with a line break is
// skipped and the others are still written: an existing key is replaced in place with the caller's
// spelling, new keys are appended in the given order, and the result is false.
TEST_F(ProfileTest, SeveralKeysInOneReplacement) {
    put("[Colors]\r\nIDLine=1 1 1\r\n[Other]\r\nx=1\r\n");
    FaultFileSystem counting;
    ProfileFile file(path_, counting);
    EXPECT_FALSE(file.writeStrings("colors", {{"Workspace", "Reserved"},
                                              {"idline", "0 0 255"},
                                              {"FileLine", "bad\nvalue"},
                                              {"MarkGray", "130 130 130"}}))
        << "the pair with a line break makes the result false";
    EXPECT_EQ(get(),
              "[Colors]\r\nidline=0 0 255\r\nWorkspace=Reserved\r\n"
              "MarkGray=130 130 130\r\n[Other]\r\nx=1\r\n");
    EXPECT_EQ(counting.calls(FaultFileSystem::Op::Rename), 1);
    // A missing section is created with all its pairs, while a section name with a line break
    // refuses the whole batch.
    EXPECT_TRUE(file.writeStrings("New", {{"a", "1"}, {"b", "2"}}));
    EXPECT_EQ(file.readString("new", "B", "", 10), "2");
    EXPECT_FALSE(file.writeStrings("Bad\r", {{"a", "1"}}));
    EXPECT_EQ(file.readString("Bad", "a", "<none>", 10), "<none>");
}

struct FaultCase {
    const char* name;
    FaultFileSystem::Op op;
    int code;
};
// Shown in test names and failure messages instead of the bytes of the case.
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class ProfileReplaceFault : public ProfileTest, public ::testing::WithParamInterface<FaultCase> {};

// Whichever step of the replacement fails, the write returns false, the old bytes stay and no
// temporary file remains.
TEST_P(ProfileReplaceFault, FailedWriteLeavesTheOldFileWhole) {
    const FaultCase& c = GetParam();
    const std::string before = "[S]\nk=old\nother=kept\n";
    put(before);
    FaultFileSystem faulty;
    // With 1, the first call of that operation fails with the given code.
    faulty.failNth(c.op, 1, c.code);
    ProfileFile file(path_, faulty);
    EXPECT_FALSE(file.writeString("S", "k", "new")) << c.name;
    EXPECT_EQ(get(), before) << c.name;
    EXPECT_EQ(filesInDir(), 1) << c.name << ": the temporary file is removed";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileReplaceFault,
    ::testing::Values(FaultCase{"reading the old file", FaultFileSystem::Op::Read, 30},
                      FaultCase{"opening the old file", FaultFileSystem::Op::Open, 5},
                      FaultCase{"creating the temporary file", FaultFileSystem::Op::CreateTemp, 5},
                      FaultCase{"writing", FaultFileSystem::Op::Write, 29},
                      FaultCase{"syncing", FaultFileSystem::Op::Sync, 29},
                      FaultCase{"copying the permissions", FaultFileSystem::Op::KeepPermissions, 5},
                      FaultCase{"renaming", FaultFileSystem::Op::Rename, 5}));

// A write that stores fewer bytes than asked ends just like a failed one.
TEST_F(ProfileTest, ShortWriteCountsAsFailed) {
    put("[S]\nk=old\n");
    FaultFileSystem faulty;
    faulty.shortWriteNth(1);
    EXPECT_FALSE(ProfileFile(path_, faulty).writeString("S", "k", "a much longer new value"));
    EXPECT_EQ(get(), "[S]\nk=old\n");
    EXPECT_EQ(filesInDir(), 1);
}

// A single write that also creates the file makes one sync of the file, one rename and one sync of
// the directory.
TEST_F(ProfileTest, ReplacementSyncsTheFileBeforeRenamingAndTheDirectoryAfter) {
    FaultFileSystem counting;
    ProfileFile(path_, counting).writeString("S", "k", "v");
    EXPECT_EQ(counting.calls(FaultFileSystem::Op::Sync), 1);
    EXPECT_EQ(counting.calls(FaultFileSystem::Op::Rename), 1);
    EXPECT_EQ(counting.calls(FaultFileSystem::Op::SyncDirectory), 1);
    EXPECT_EQ(get(), "[S]\nk=v\n");
}

// People keep dotfiles in one place and link to them: the link must survive a write, and
// the file it names must get the new text, whether the link is relative or dangling.
TEST_F(ProfileTest, LinkedSettingsFileIsReplacedWhereItLives) {
    // The link is relative to its own directory, so it must be followed from there, not from the
    // current directory.
    fs::create_directory(dir_ + "/dotfiles");
    const std::string real = dir_ + "/dotfiles/shelvo.ini";
    std::ofstream(real, std::ios::binary) << "[S]\nk=old\n";
    fs::create_symlink("dotfiles/shelvo.ini", path_);
    // After the write the path is still a link, its target holds the new text, and no temporary
    // file is left beside the target.
    ASSERT_TRUE(ProfileFile(path_).writeString("S", "k", "new"));
    EXPECT_TRUE(fs::is_symlink(path_));
    EXPECT_EQ(get(), "[S]\nk=new\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_ + "/dotfiles"), {}), 1);

    // A chain of links ending in a file that does not exist yet: the file is made there.
    const std::string chained = tmp_.file("chained.ini");
    // chained leads to path_, which leads to the removed dotfiles/shelvo.ini, so the write follows
    // two links and makes the file at the end.
    fs::create_symlink(path_, chained);
    fs::remove(real);
    ASSERT_TRUE(ProfileFile(chained).writeString("S", "k", "made"));
    EXPECT_TRUE(fs::is_symlink(chained));
    EXPECT_TRUE(fs::is_symlink(path_));
    EXPECT_EQ(get(), "[S]\nk=made\n");
}

TEST_F(ProfileTest, ReplacementKeepsThePermissions) {
    // Two different modes make sure that a fixed default mode cannot pass by chance.
    for (const fs::perms mode :
         {fs::perms::owner_read | fs::perms::owner_write,
          fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read}) {
        put("[S]\nk=old\n");
        fs::permissions(path_, mode);
        ASSERT_TRUE(ProfileFile(path_).writeString("S", "k", "new"));
        EXPECT_EQ(fs::status(path_).permissions(), mode);
        EXPECT_EQ(get(), "[S]\nk=new\n");
    }
}

TEST_F(ProfileTest, FailedReadGivesTheDefault) {
    put("[S]\nk=7\n");
    FaultFileSystem faulty;
    // Both the first and the second read fail, so neither lookup can see k=7.
    faulty.failNth(FaultFileSystem::Op::Read, 1, 30);
    faulty.failNth(FaultFileSystem::Op::Read, 2, 30);
    ProfileFile file(path_, faulty);
    EXPECT_EQ(file.readInt("S", "k", 3), 3);
    EXPECT_EQ(file.readString("S", "k", "d", 10), "d");
}

// SHELVO_INI names the file itself and no directory is made for it. Otherwise an absolute
// XDG_CONFIG_HOME, or else HOME plus ".config", gets a "shelvo" subdirectory that may be created.
TEST_F(ProfileTest, LocationFollowsTheEnvironment) {
    {
        EnvGuard ini("SHELVO_INI", "/some/where/my.ini");
        const ProfileLocation where = ProfileFile::settingsLocation("shelvo.ini");
        EXPECT_EQ(where.path, "/some/where/my.ini");
        EXPECT_FALSE(where.createDirectory);
    }
    EnvGuard ini("SHELVO_INI", nullptr);
    EnvGuard home("HOME", "/home/tester");
    {
        EnvGuard xdg("XDG_CONFIG_HOME", "/cfg");
        const ProfileLocation where = ProfileFile::settingsLocation("shelvo.ini");
        EXPECT_EQ(where.path, "/cfg/shelvo/shelvo.ini");
        EXPECT_TRUE(where.createDirectory);
    }
    // An unset, empty or relative XDG_CONFIG_HOME is passed over in favour of HOME.
    for (const char* xdgValue : {static_cast<const char*>(nullptr), "", "relative/cfg"}) {
        EnvGuard xdg("XDG_CONFIG_HOME", xdgValue);
        EXPECT_EQ(ProfileFile::settingsLocation("shelvo.ini").path,
                  "/home/tester/.config/shelvo/shelvo.ini")
            << (xdgValue ? xdgValue : "<unset>");
    }
}

TEST_F(ProfileTest, FirstWriteCreatesTheSettingsDirectory) {
    EnvGuard ini("SHELVO_INI", nullptr);
    EnvGuard xdg("XDG_CONFIG_HOME", (dir_ + "/config").c_str());
    const ProfileLocation where = ProfileFile::settingsLocation("shelvo.ini");
    // The third argument lets the first write make the missing "config/shelvo" directories; the
    // read before it still gives the default.
    ProfileFile file(where.path, realFileSystem(), where.createDirectory);
    EXPECT_EQ(file.readString("S", "k", "none", 10), "none");
    ASSERT_TRUE(file.writeString("S", "k", "v"));
    EXPECT_EQ(file.readString("S", "k", "none", 10), "v");
    EXPECT_TRUE(fs::exists(dir_ + "/config/shelvo/shelvo.ini"));
}

TEST_F(ProfileTest, GivenFileInAMissingDirectoryIsNotCreated) {
    // Without that argument a missing directory makes the write fail, and the directory is not
    // created.
    ProfileFile file(dir_ + "/missing/shelvo.ini");
    EXPECT_FALSE(file.writeString("S", "k", "v"));
    EXPECT_FALSE(fs::exists(dir_ + "/missing"));
}

// Last changed an hour ago, as a settings file is at start-up.
void makeOld(const std::string& path) {
    // Sets both the access time and the modification time an hour back.
    const std::time_t then = std::time(nullptr) - 3600;
    const struct timespec times[2] = {{then, 0}, {then, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// A batch of keys reads the file once while it stays as it was; a change by another program
// between two reads is seen by the second, as the profile service always showed it.
TEST_F(ProfileTest, AnUnchangedFileIsReadOnceAndAChangeIsStillSeen) {
    // Once the file is an hour old, three lookups open it only once. After a rewrite just now,
    // even one of the same size, each lookup sees the new text.
    put("[S]\na=1\nb=2\nc=3\n");
    makeOld(path_);
    FaultFileSystem counting;
    ProfileFile file(path_, counting);
    EXPECT_EQ(file.readString("S", "a", "", ProfileFile::kWhole), "1");
    EXPECT_EQ(file.readString("S", "b", "", ProfileFile::kWhole), "2");
    EXPECT_EQ(file.readInt("S", "c", 0), 3);
    EXPECT_EQ(counting.calls(FaultFileSystem::Op::Open), 1);

    put("[S]\na=9\nb=8\nc=7\n");  // the same size, just now
    EXPECT_EQ(file.readString("S", "a", "", ProfileFile::kWhole), "9");
    put("[S]\na=5\nb=8\nc=7\n");  // the same size again, within the same moment
    EXPECT_EQ(file.readString("S", "a", "", ProfileFile::kWhole), "5");
    fs::remove(path_);
    // A removed file gives the default, not the last text read from it.
    EXPECT_EQ(file.readString("S", "a", "gone", ProfileFile::kWhole), "gone");

    // Its own writes are seen too.
    put("[S]\na=1\n");
    makeOld(path_);
    EXPECT_EQ(file.readString("S", "a", "", ProfileFile::kWhole), "1");
    // A write through the same object is seen by the next read on it.
    ASSERT_TRUE(file.writeString("S", "a", "2"));
    EXPECT_EQ(file.readString("S", "a", "", ProfileFile::kWhole), "2");
}

// A settings file of this program is a few kilobytes. A larger one is not read into memory
// (its keys give the defaults) and not replaced (that would lose what was not read).
TEST_F(ProfileTest, AFileOverTheSizeBoundGivesDefaultsAndIsNotReplaced) {
    // The 8 header bytes plus kMaxSize semicolons put the file 8 bytes over the bound.
    std::string big = "[S]\nk=v\n";
    big += std::string(static_cast<std::size_t>(ProfileFile::kMaxSize), ';');
    put(big);
    ProfileFile file(path_);
    EXPECT_EQ(file.readString("S", "k", "default", 10), "default");
    // lastError tells the size bound apart from a key that is simply missing.
    EXPECT_EQ(file.lastError(), ProfileFile::kTooLarge);
    EXPECT_FALSE(file.writeString("S", "k", "w"));
    EXPECT_EQ(get(), big);
    EXPECT_EQ(filesInDir(), 1);

    // At the bound itself it is still a settings file.
    put(big.substr(0, static_cast<std::size_t>(ProfileFile::kMaxSize)));
    // The shortened copy is exactly kMaxSize bytes, header included, and reads normally.
    EXPECT_EQ(file.readString("S", "k", "default", 10), "v");
}

// A settings path naming a device, a FIFO, a socket or a directory: reads give the defaults
// at once (nothing blocks, nothing endless is read), a write refuses to touch it.
TEST_F(ProfileTest, ASettingsPathThatIsNoFileIsNeitherReadNorReplaced) {
    // Each kind of non-regular path is made fresh under its own name.
    for (const test::Special kind : test::allSpecials()) {
        const std::string p = tmp_.file(std::string("ini-") + test::specialName(kind));
        ASSERT_TRUE(test::makeSpecial(kind, p)) << test::specialName(kind);
        ProfileFile file(p);
        EXPECT_EQ(file.readString("Position", "Window", "default", 24), "default");
        EXPECT_FALSE(file.writeString("Position", "Window", "1 2 3 4"));
        EXPECT_EQ(file.lastError(), kMsgNotRegularFile) << test::specialName(kind);
        // An 'f' here would mean a regular file had taken the place of the special path.
        EXPECT_NE(test::kindAt(p), 'f') << test::specialName(kind) << " was replaced";
    }
}

// Memory that runs out while the file is read is a failure to read, never a crash.
TEST_F(ProfileTest, MemoryRunningShortIsAFailureNotACrash) {
    class ThrowingFileSystem : public FaultFileSystem {
    public:
        // Every read throws, standing in for an allocation that fails while the file is read.
        int read(Handle, void*, std::size_t, std::size_t&) override { throw std::bad_alloc(); }
    } throwing;
    put("[S]\nk=7\n");
    ProfileFile file(path_, throwing);
    // memoryShort is false at first and turns true only after the failed read.
    EXPECT_FALSE(file.memoryShort());
    EXPECT_EQ(file.readInt("S", "k", 3), 3);
    EXPECT_TRUE(file.memoryShort());
    // The write fails as well, and the file keeps its old bytes.
    EXPECT_FALSE(file.writeString("S", "k", "8"));
    EXPECT_EQ(get(), "[S]\nk=7\n");
}

}  // namespace
}  // namespace shelvo
