#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "CatalogText.h"
#include "CliHost.h"
#include "CliOptions.h"
#include "CliRun.h"
#include "FaultFileSystem.h"
#include "ReadRun.h"
#include "TempDir.h"

namespace shelvo {
namespace {

using test::numbersIn;
using test::readFile;
using test::TempDir;

struct Purge {
    std::ostringstream out, err;
    CliHost host{err};
    FaultFileSystem fs;
    int run(const std::vector<std::string>& args) { return RunCli(args, host, fs, out, err); }
};

class PurgeTest : public ::testing::Test {
protected:
    TempDir dir;
    std::string catalog;
    std::string original;
    std::string ini;
    void SetUp() override {
        original = test::tapcisCatalog({3, 2});
        catalog = dir.write("arch.cat", original);
        ini = dir.write("shelvo.ini", "[Options]\r\nRetainBakFiles=1\r\n");
    }
    std::vector<std::string> files() {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(PurgeTest, DeletesTheNamedEntriesInPlaceKeepingABackup) {
    Purge p;
    ASSERT_EQ(p.run({"purge", catalog, "--delete", "0,3", "--tapcis", "--settings", ini}), 0)
        << p.err.str();
    EXPECT_EQ(p.err.str(), "");
    EXPECT_EQ(numbersIn(catalog), (std::vector<int>{2, 3, 5}));
    EXPECT_EQ(readFile(dir.file("arch.~at")), original);
}

TEST_F(PurgeTest, WithoutBackupsInTheSettingsNoneRemains) {
    dir.write("shelvo.ini", "[Options]\r\nRetainBakFiles=0\r\n");
    Purge p;
    ASSERT_EQ(p.run({"purge", catalog, "--delete=4", "--tapcis", "--settings", ini}), 0);
    EXPECT_EQ(files(), (std::vector<std::string>{"arch.cat", "shelvo.ini"}));
    EXPECT_EQ(numbersIn(catalog), (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(PurgeTest, WritesToAnotherFileAndLeavesTheCatalog) {
    Purge p;
    const std::string out = dir.file("small.cat");
    ASSERT_EQ(
        p.run({"purge", catalog, "--delete", "1,1,2", "-o", out, "--tapcis", "--settings", ini}),
        0);
    EXPECT_EQ(numbersIn(out), (std::vector<int>{1, 4, 5}));
    EXPECT_EQ(readFile(catalog), original);
}

TEST_F(PurgeTest, DryRunListsWhatWouldGoAndWritesNothing) {
    Purge p;
    ASSERT_EQ(p.run({"purge", catalog, "--delete", "4,0", "--dry-run", "--tapcis"}), 0);
    EXPECT_EQ(p.out.str(), "4\tf5.zip\t[70005,1] Lib: 1\n0\tf1.zip\t[70001,1] Lib: 1\n");
    EXPECT_EQ(files(), (std::vector<std::string>{"arch.cat", "shelvo.ini"}));
}

TEST_F(PurgeTest, ASeqThatNamesNoEntryWritesNothing) {
    Purge p;
    EXPECT_EQ(p.run({"purge", catalog, "--delete", "1,5", "--tapcis", "--settings", ini}), 1);
    EXPECT_NE(p.err.str().find("no entry has seq 5"), std::string::npos) << p.err.str();
    EXPECT_EQ(readFile(catalog), original);
    EXPECT_EQ(files(), (std::vector<std::string>{"arch.cat", "shelvo.ini"}));
}

TEST_F(PurgeTest, ADamagedCatalogIsSavedOnlyWithForce) {
    // An entry over 1000 characters is dropped by the reader, which marks the file damaged.
    std::string damaged = original + test::entryText("9,9", "LONG.ZIP", 1, 1200);
    catalog = dir.write("arch.cat", damaged);
    Purge refused;
    EXPECT_EQ(refused.run({"purge", catalog, "--delete", "0", "--tapcis", "--settings", ini}), 1);
    EXPECT_NE(refused.err.str().find("--force"), std::string::npos);
    EXPECT_EQ(readFile(catalog), damaged);

    Purge forced;
    EXPECT_EQ(
        forced.run({"purge", catalog, "--delete", "0", "--force", "--tapcis", "--settings", ini}),
        0)
        << forced.err.str();
    EXPECT_EQ(numbersIn(catalog), (std::vector<int>{2, 3, 4, 5}));
}

TEST_F(PurgeTest, AFailedWriteIsReportedAndTheCatalogStays) {
    Purge p;
    p.fs.failNth(FaultFileSystem::Op::Write, 1, 39);
    EXPECT_EQ(p.run({"purge", catalog, "--delete", "0", "--tapcis", "--settings", ini}), 1);
    EXPECT_NE(p.err.str().find("#715"), std::string::npos) << p.err.str();
    EXPECT_EQ(readFile(catalog), original);
    EXPECT_EQ(files(), (std::vector<std::string>{"arch.cat", "shelvo.ini"}));
}

TEST_F(PurgeTest, MatchDeletesTheEntriesThatHoldTheText) {
    // The builder's titles are "Title n"; "title 2" without case matches entry 2 alone, in
    // the title line only (file names F2.ZIP match too when the file line is searched).
    Purge p;
    ASSERT_EQ(p.run({"purge", catalog, "--match", "title 2", "--in", "title", "--ignore-case",
                     "--tapcis", "--settings", ini}),
              0)
        << p.err.str();
    EXPECT_EQ(numbersIn(catalog), (std::vector<int>{1, 3, 4, 5}));
    Purge none;
    const std::string before = readFile(catalog);
    ASSERT_EQ(none.run({"purge", catalog, "--match", "title 2", "--in", "title", "--case",
                        "--tapcis", "--settings", ini}),
              1);
    EXPECT_EQ(none.out.str(), "") << "with case, 'title' is not 'Title'";
    EXPECT_EQ(none.err.str(),
              "shelvo-cli: " + catalog + ": no entry holds 'title 2'; nothing was written\n");
    EXPECT_EQ(readFile(catalog), before);
}

TEST(PurgeArgsTest, UnusableCommandLines) {
    const std::vector<std::vector<std::string>> cases = {
        {"purge", "a.cat"},
        {"purge", "a.cat", "--delete"},
        {"purge", "a.cat", "--delete", ""},
        {"purge", "a.cat", "--delete", "1,,2"},
        {"purge", "a.cat", "--delete", "-1"},
        {"purge", "a.cat", "--delete", "x"},
        {"purge", "a.cat", "--delete", "99999999999"},
        {"purge", "a.cat", "--delete", "1", "-o"},
        {"info", "a.cat", "--dry-run"},
        {"export", "a.cat", "--delete", "1"},
        {"info", "a.cat", "-o", "b.cat"},
        {"export", "a.cat", "--force"},
        {"purge", "a.cat", "--delete", "1", "--match", "x"},
        {"purge", "a.cat", "--match", ""},
        {"purge", "a.cat", "--in", "title", "--delete", "1"},
        {"request", "a.cat", "--seq", "1", "--match", "x"},
        {"export", "a.cat", "--match", "x"},
    };
    for (const auto& args : cases) {
        std::string joined;
        for (const auto& a : args) joined += a + " ";
        EXPECT_NE(ParseCliArgs(args).error, "") << joined;
    }
    const CliOptions o = ParseCliArgs({"purge", "a.cat", "--delete", "3,0,17", "--output=b.cat"});
    EXPECT_EQ(o.error, "");
    EXPECT_EQ(o.command, "purge");
    EXPECT_EQ(o.deleteSeqs, (std::vector<std::int32_t>{3, 0, 17}));
    EXPECT_EQ(o.output, "b.cat");
    for (const char* command : {"purge", "request"}) {
        const CliOptions m = ParseCliArgs({command, "a.cat", "--match", "zip", "--in", "file"});
        EXPECT_EQ(m.error, "") << command;
        EXPECT_EQ(m.matchText, std::optional<std::string>("zip")) << command;
    }
}

}  // namespace
}  // namespace shelvo
