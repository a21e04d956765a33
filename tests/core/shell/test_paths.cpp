/*
 * Tests the path helpers: file-name and extension offsets, base name and directory, expansion of a
 * leading "~", joining a relative path onto a directory, and making a file's directory current.
 * The splitting cases each run with "\" and again with "/", and the two separators also count
 * alike when mixed. ChangeToFileDirectory is tested in a fixture that works inside a fresh
 * temporary directory, and its failures are checked through the box the reporter shows.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "FakeHost.h"
#include "FaultFileSystem.h"
#include "shell/platform/FileSystem.h"
#include "shell/platform/Paths.h"
#include "shell/text/Messages.h"

namespace shelvo {
namespace {

// fileName is the index where the file name starts. extension is the index of its last dot, or the
// path's length when it has none.
struct PathCase {
    std::string path;  // written with "\"; each case runs again with "/"
    std::size_t fileName;
    std::size_t extension;
    std::string base;
    bool hasDot;
    std::string directory;
};

std::string withSlashes(std::string text) {
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}

// In the first case "c:\" is 3 bytes, "tapcis\" adds 7 and "store\" adds 6, so the name starts at
// 16 and its dot is at 16 + 6 = 22. A drive with no separator, as in "c:ibmnet.cat" or "c:", gets
// "c:\" as its directory, while a bare root gives an empty one. Only the last dot splits off the
// extension, so "ibmnet.cat.old" has the base "ibmnet.cat".
const PathCase kPathCases[] = {
    {"c:\\tapcis\\store\\ibmnet.cat", 16, 22, "ibmnet", true, "c:\\tapcis\\store"},
    {"c:\\ibmnet.cat", 3, 9, "ibmnet", true, "c:\\"},
    {"c:ibmnet.cat", 2, 8, "ibmnet", true, "c:\\"},
    {"\\ibmnet.cat", 1, 7, "ibmnet", true, ""},
    {"ibmnet.cat", 0, 6, "ibmnet", true, ""},
    // A "." in a directory name is no extension.
    {"c:\\dir.x\\ibmnet", 9, 15, "ibmnet", false, "c:\\dir.x"},
    {"c:\\dir\\ibmnet.cat", 7, 13, "ibmnet", true, "c:\\dir"},
    {"store\\ibmnet.cat.old", 6, 16, "ibmnet.cat", true, "store"},
    {"c:\\tapcis\\", 10, 10, "", false, "c:\\tapcis"},
    {"store\\.cat", 6, 6, "", true, "store"},
    {"c:", 2, 2, "", false, "c:\\"},
    {"", 0, 0, "", false, ""},
};

TEST(Paths, PartsOfPathsWithEitherSeparator) {
    for (const PathCase& c : kPathCases) {
        for (bool slashes : {false, true}) {
            std::string path = slashes ? withSlashes(c.path) : c.path;
            // A drive put back after a bare "c:" has no separator to copy and stays "\".
            bool hadSeparator = c.path.find('\\') != std::string::npos;
            std::string directory =
                slashes && hadSeparator ? withSlashes(c.directory) : c.directory;
            EXPECT_EQ(FileNamePart(path), c.fileName) << path;
            EXPECT_EQ(ExtensionPart(path), c.extension) << path;
            // A non-empty start value shows that BaseName always overwrites it, even with an empty
            // base.
            std::string base = "left over";
            EXPECT_EQ(BaseName(path, base), c.hasDot) << path;
            EXPECT_EQ(base, c.base) << path;
            EXPECT_EQ(DirectoryPart(path), directory) << path;
        }
    }
}

TEST(Paths, MixedSeparatorsCountAlike) {
    // "/home/u/store\" is 14 bytes long, so the name starts after the backslash just as it would
    // after a slash.
    EXPECT_EQ(FileNamePart("/home/u/store\\ibmnet.cat"), 14u);
    EXPECT_EQ(FileNamePart("c:\\tapcis/ibmnet.cat"), 10u);
    EXPECT_EQ(DirectoryPart("/home/u\\store/ibmnet.cat"), "/home/u\\store");
}

// Only "~" alone or followed by "/" is replaced. A home that is empty or not absolute makes such
// an expansion give an empty result. A text without a leading tilde is returned unchanged and
// needs no home.
TEST(Paths, ExpandHomeTakesTildeAloneOrBeforeASlash) {
    struct Case {
        const char* typed;
        const char* home;
        const char* expanded;
    };
    const Case cases[] = {
        {"~", "/home/u", "/home/u"},
        {"~/tapcis/store", "/home/u", "/home/u/tapcis/store"},
        {"~/", "/home/u", "/home/u/"},
        {"~user/x", "/home/u", "~user/x"},  // another user's home is not looked up
        {"a/~/b", "/home/u", "a/~/b"},
        {"/abs/~", "/home/u", "/abs/~"},
        {"", "/home/u", ""},
        {"~/x", "", ""},          // no home: nothing to mistake for it
        {"~/x", "relative", ""},  // nor a relative one
        {"plain", "", "plain"},   // a text without "~" needs no home
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExpandHome(c.typed, c.home), c.expanded) << c.typed << " home " << c.home;
    }
}

// A relative path is appended after a single separator, "." segments and doubled slashes drop out,
// and ".." stays in place. An absolute path, an empty path or an empty directory leaves the path
// as given, and a drive prefix such as "c:" counts as relative.
TEST(Paths, AbsolutePathJoinsAndLeavesDotDotToTheKernel) {
    struct Case {
        const char* path;
        const char* dir;
        const char* absolute;
    };
    const Case cases[] = {
        {"ibmnet.cat", "/home/u/store", "/home/u/store/ibmnet.cat"},
        {"ibmnet.cat", "/home/u/store/", "/home/u/store/ibmnet.cat"},
        {"../nav/ibmnet.sec", "/home/u/store", "/home/u/store/../nav/ibmnet.sec"},
        {"cats/../forum.cat", "/home", "/home/cats/../forum.cat"},
        {"./a/./b.cat", "/", "/a/b.cat"},
        {"a//b.cat", "/home/u", "/home/u/a/b.cat"},
        {"sub/", "/home/u", "/home/u/sub/"},
        {"c:ibmnet.cat", "/home/u", "/home/u/c:ibmnet.cat"},
        {"/abs/../kept.cat", "/home/u", "/abs/../kept.cat"},
        {"", "/home/u", ""},
        {"rel/x.cat", "", "rel/x.cat"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AbsolutePath(c.path, c.dir), c.absolute) << c.path << " in " << c.dir;
    }
}

// Runs in a fresh directory and puts the current directory back afterwards.
class ChangeToFileDirectoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The current directory is saved first because the tests change it; TearDown restores it
        // before removing the directory.
        saved_ = std::filesystem::current_path();
        std::string pattern = (std::filesystem::temp_directory_path() / "shelvo-paths-XXXXXX");
        // mkdtemp fills in the XXXXXX in place, so it is given the string's own buffer.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        // Resolving links here lets the directory compare equal to what current_path reports.
        dir_ = std::filesystem::canonical(pattern);
        std::filesystem::create_directory(dir_ / "store");
    }
    void TearDown() override {
        std::filesystem::current_path(saved_);
        std::filesystem::remove_all(dir_);
    }

    std::filesystem::path saved_;
    std::filesystem::path dir_;
    FakeHost host_;
    // Declared after host_, so the host is constructed before the reporter that is given it.
    MessageReporter reporter_{host_};
};

TEST_F(ChangeToFileDirectoryTest, MakesTheDirectoryOfTheFileCurrent) {
    EXPECT_TRUE(ChangeToFileDirectory(realFileSystem(), reporter_,
                                      (dir_ / "store" / "ibmnet.cat").string()));
    EXPECT_EQ(std::filesystem::current_path(), dir_ / "store");
    EXPECT_TRUE(host_.boxes.empty());
}

TEST_F(ChangeToFileDirectoryTest, NamesWithoutADirectoryOrWithADriveOnlyChangeNothing) {
    // Starting inside dir_ makes any change of the current directory visible.
    std::filesystem::current_path(dir_);
    // A bare name and a drive prefix, with or without a root separator, both count as having no
    // directory to change to.
    for (const char* name :
         {"ibmnet.cat", "c:ibmnet.cat", "c:\\ibmnet.cat", "C:/ibmnet.cat", "\\ibmnet.cat", ""}) {
        EXPECT_TRUE(ChangeToFileDirectory(realFileSystem(), reporter_, name)) << name;
        EXPECT_EQ(std::filesystem::current_path(), dir_) << name;
    }
    EXPECT_TRUE(host_.boxes.empty());
}

TEST_F(ChangeToFileDirectoryTest, AMissingDirectoryIsReportedWithItsName) {
    std::filesystem::current_path(dir_);
    std::string missing = (dir_ / "missing").string();
    // Fails, leaves the current directory alone, and reports code 3 naming the directory rather
    // than the file.
    EXPECT_FALSE(ChangeToFileDirectory(realFileSystem(), reporter_, missing + "/ibmnet.cat"));
    EXPECT_EQ(std::filesystem::current_path(), dir_);
    ASSERT_EQ(host_.boxes.size(), 1u);
    EXPECT_EQ(host_.boxes[0].text, "Path not found\r'" + missing + "'\r\rCanceling operation.");
    EXPECT_EQ(host_.boxes[0].caption, "-- Shelvo --    #3");
    EXPECT_EQ(reporter_.LastAnswer, 2);
}

TEST_F(ChangeToFileDirectoryTest, TheCodeOfTheFailedChangeIsReported) {
    FaultFileSystem fs;
    // The first change of directory fails with code 5, so a directory that does exist still gives
    // "Access denied".
    fs.failNth(FaultFileSystem::Op::ChangeDirectory, 1, 5);
    std::string store = (dir_ / "store").string();
    EXPECT_FALSE(ChangeToFileDirectory(fs, reporter_, store + "/ibmnet.cat"));
    ASSERT_EQ(host_.boxes.size(), 1u);
    EXPECT_EQ(host_.boxes[0].text, "Access denied\r'" + store + "'\r\rCanceling operation.");
    EXPECT_EQ(host_.boxes[0].caption, "-- Shelvo --    #5");
}

}  // namespace
}  // namespace shelvo
