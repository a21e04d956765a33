/*
 * Drives the CLI's export command with --format sqlite. ExportRun performs one whole run in its
 * constructor, against the real file system unless a FaultFileSystem is given. namesIn lists one
 * directory so that leftover files can be compared exactly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "CatalogText.h"
#include "CliHost.h"
#include "CliRun.h"
#include "FaultFileSystem.h"
#include "TempDir.h"

// export --format sqlite from the command line: what it refuses, and that a failure at any
// step leaves the output as it was and no file of its own behind.
namespace shelvo {
namespace {

using test::TempDir;

// status is set only by the constructor's single RunCli call. host is built on err, which is
// declared before it.
struct ExportRun {
    std::ostringstream out, err;
    CliHost host{err};
    int status;
    ExportRun(const std::vector<std::string>& args, FileSystem& fs = realFileSystem()) {
        status = RunCli(args, host, fs, out, err);
    }
};

// Only the directory's own entries are listed, without recursing. They are sorted because
// directory_iterator gives no order.
std::vector<std::string> namesIn(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        names.push_back(e.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(SqliteExport, OptionsThatDoNotFitAreRefused) {
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"export", "x.cat", "--format", "sqlite"},
         "--format sqlite writes a file: name it with -o"},
        {{"export", "x.cat", "--fts"}, "--fts applies to --format sqlite only"},
        {{"export", "x.cat", "-o", "x.db"}, "-o applies to --format sqlite only"},
        {{"export", "x.cat", "--format", "sqlite", "-o", "x.db", "--sort", "date"},
         "--sort does not apply to --format sqlite (use ORDER BY)"},
    };
    for (const auto& c : cases) {
        ExportRun run(c.args);
        // Status 2 marks a refused command line, apart from the 1 that a failed export returns
        // below.
        EXPECT_EQ(run.status, 2) << c.err;
        EXPECT_NE(run.err.str().find(c.err), std::string::npos) << run.err.str();
    }
}

TEST(SqliteExport, AFailedStepLeavesTheOutputAsItWasAndNoFileBehind) {
    TempDir dir;
    std::filesystem::create_directories(dir.file("arc"));
    dir.write("arc/a.cat", test::tapcisCatalog({3}));
    std::filesystem::create_directories(dir.file("out"));
    // The target exists beforehand with known text, so a failed export can be shown to have left
    // it untouched.
    const std::string target = dir.write("out/archive.db", "precious");
    const struct {
        const char* what;
        FaultFileSystem::Op op;
    } cases[] = {{"the temporary file", FaultFileSystem::Op::CreateTemp},
                 {"the sync", FaultFileSystem::Op::Sync},
                 {"the rename", FaultFileSystem::Op::Rename}};
    for (const auto& c : cases) {
        FaultFileSystem fs;
        // The chosen operation is set to fail with code 5, which must show in the error as "#5".
        fs.failFrom(c.op, 1, 5);
        ExportRun run({"export", dir.file("arc"), "--format", "sqlite", "-o", target}, fs);
        EXPECT_EQ(run.status, 1) << c.what;
        EXPECT_NE(run.err.str().find("#5"), std::string::npos) << c.what << run.err.str();
        EXPECT_EQ(test::readFile(target), "precious") << c.what;
        // Only archive.db is left in out: a failure at any of the three steps must also remove the
        // export's own temporary file.
        EXPECT_EQ(namesIn(dir.file("out")), std::vector<std::string>{"archive.db"}) << c.what;
    }
    // With no faults the same export replaces the old content with an SQLite database, whose file
    // starts with the "SQLite format 3" header, and again leaves no other file.
    ExportRun run({"export", dir.file("arc"), "--format", "sqlite", "-o", target});
    EXPECT_EQ(run.status, 0) << run.err.str();
    EXPECT_EQ(test::readFile(target).substr(0, 15), "SQLite format 3");
    EXPECT_EQ(namesIn(dir.file("out")), std::vector<std::string>{"archive.db"});
}

}  // namespace
}  // namespace shelvo
