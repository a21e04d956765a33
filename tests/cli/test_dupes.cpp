/*
 * Checks the dupes and purge commands on catalogs built from a five-file test capture. A catalog
 * named "twice" holds that capture appended to itself. Groups are checked for same files,
 * superseded versions and moved files, with the copy kept and the copies deleted. Captures are
 * ordered by the latest file date they list and then by modification time. The forum is taken from
 * the file name, a catalog named twice is read once, and an unreadable catalog is skipped. Each
 * Cli runs commands over a FaultFileSystem. The DupesTest fixture writes the catalogs and a
 * settings file that keeps backups, and entryTexts turns a catalog into comparable lines to show
 * what a purge left.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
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

using test::readFile;
using test::TempDir;

// Commands are not run at construction here. Output and errors build up across calls to run, so
// each test uses a new Cli for each command.
struct Cli {
    std::ostringstream out, err;
    CliHost host{err};
    FaultFileSystem fs;
    int run(const std::vector<std::string>& args) { return RunCli(args, host, fs, out, err); }
};

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// The next search starts one character after the last match, so overlaps count: "aa" occurs 2
// times in "aaa".
std::size_t occurrences(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

class DupesTest : public ::testing::Test {
protected:
    // dir must be declared before the members below, because their initializers write into it.
    TempDir dir;
    // One capture of files 1 to 5 (two sessions), and a catalog holding it twice.
    std::string capture = test::tapcisCatalog({3, 2});
    std::string single = dir.write("single.cat", capture);
    std::string twice = dir.write("twice.cat", capture + capture);
    // RetainBakFiles=1 makes purge keep the old catalog as a backup, which the purge test reads
    // back as twice.~at.
    std::string ini = dir.write("shelvo.ini", "[Options]\r\nRetainBakFiles=1\r\n");

    // What a person sees of each entry: its lines (the blank lines that end a capture's last
    // description are the catalog's layout, not the entry's), library and session.
    std::vector<std::string> entryTexts(const std::string& file) {
        test::ReadRun run;
        std::vector<std::string> out;
        // Reads as TapCIS. A catalog that cannot be read gives an empty list.
        if (!run.read(file, true)) return out;
        for (std::int32_t i = 0; i < run.state.entries.count(); ++i) {
            TCatObject* e = run.state.entries.at(i);
            if (!e->Parsed) e->Parse();
            std::string text;
            for (int k = 1; k <= 7; ++k) text += std::string(e->Lines[k] ? e->Lines[k] : "") + "|";
            // Trailing separators and CR/LF are stripped, so the blank lines after the last
            // description of a capture do not make a purged catalog differ from single.
            while (!text.empty() &&
                   (text.back() == '|' || text.back() == '\r' || text.back() == '\n')) {
                text.pop_back();
            }
            out.push_back(text + "|lib " + std::to_string(e->LibNo) + "|session " +
                          std::to_string(e->SessionNo));
        }
        return out;
    }
};

TEST_F(DupesTest, ACaptureAppendedTwiceListsEachOfItsFilesOnceWithTheLaterCopyKept) {
    Cli c;
    ASSERT_EQ(c.run({"dupes", twice, "--tapcis", "--settings", ini}), 0) << c.err.str();
    const std::string out = c.out.str();
    // twice holds seq 0 to 9. File n appears at seq n - 1 and again at seq n + 4, which gives
    // exactly one group per file.
    EXPECT_EQ(occurrences(out, "same file: "), 5u) << out;
    for (int n = 1; n <= 5; ++n) {
        const std::string name = "f" + std::to_string(n) + ".zip";
        SCOPED_TRACE(name);
        EXPECT_EQ(occurrences(out, "same file: " + name + " ["), 1u);
        // The second capture's copy (seq n + 4) is kept, the first (seq n - 1) goes.
        EXPECT_EQ(occurrences(
                      out, "  keep    " + twice + "  seq " + std::to_string(n + 4) + "  session "),
                  1u);
        EXPECT_EQ(occurrences(
                      out, "  delete  " + twice + "  seq " + std::to_string(n - 1) + "  session "),
                  1u);
    }
    // 15 lines: five groups of a header, a keep line and a delete line.
    EXPECT_EQ(lines(out).size(), 15u);

    Cli none;
    // A catalog holding each file once gives no groups, no output and status 0.
    ASSERT_EQ(none.run({"dupes", single, "--tapcis", "--settings", ini}), 0);
    EXPECT_EQ(none.out.str(), "");
}

TEST_F(DupesTest, AcrossCatalogsTheNewerCaptureIsKeptAndJsonGivesEveryField) {
    // Both list the same dates: the file changed later is the newer capture.
    std::filesystem::last_write_time(
        single, std::filesystem::last_write_time(twice) + std::chrono::hours(1));
    Cli c;
    ASSERT_EQ(c.run({"dupes", twice, single, "--format", "jsonl", "--forum", "ibmnet", "--tapcis",
                     "--settings", ini}),
              0)
        << c.err.str();
    const std::vector<std::string> groups = lines(c.out.str());
    // One "order" line comes first, followed by one line per group for the five files.
    ASSERT_EQ(groups.size(), 6u);
    EXPECT_EQ(groups[0], "{\"order\":[{\"catalog\":\"" + twice +
                             "\",\"forum\":\"ibmnet\",\"latest\":\"1993-02-01\"},"
                             "{\"catalog\":\"" +
                             single + "\",\"forum\":\"ibmnet\",\"latest\":\"1993-02-01\"}]}");
    // single's copy is kept and listed first. It is followed by twice's copies at seq 0 and at seq
    // 5 in session 2 of the second appended capture. The date 930201 is the entries' 01-Feb-93.
    EXPECT_EQ(groups[1],
              "{\"kind\":\"same\",\"entries\":["
              "{\"kept\":true,\"catalog\":\"" +
                  single +
                  "\",\"seq\":0,\"session\":0,\"lib\":1,\"file\":\"f1.zip\",\"id\":\"70001,1\","
                  "\"date\":\"930201\",\"size\":\"1000\"},"
                  "{\"kept\":false,\"catalog\":\"" +
                  twice +
                  "\",\"seq\":0,\"session\":0,\"lib\":1,\"file\":\"f1.zip\",\"id\":\"70001,1\","
                  "\"date\":\"930201\",\"size\":\"1000\"},"
                  "{\"kept\":false,\"catalog\":\"" +
                  twice +
                  "\",\"seq\":5,\"session\":2,\"lib\":1,\"file\":\"f1.zip\",\"id\":\"70001,1\","
                  "\"date\":\"930201\",\"size\":\"1000\"}]}");
}

// A directory means the catalogs under it in name order, as search and info take it: the
// same groups as naming them one by one.
TEST_F(DupesTest, ADirectoryMeansTheCatalogsUnderIt) {
    std::filesystem::create_directories(dir.file("archive/old"));
    std::filesystem::copy_file(twice, dir.file("archive/a.cat"));
    std::filesystem::copy_file(single, dir.file("archive/old/b.CAT"));
    Cli named;
    // No --tapcis is given, so the .cat and .CAT names choose the TapCIS reader.
    ASSERT_EQ(named.run({"dupes", dir.file("archive/a.cat"), dir.file("archive/old/b.CAT"),
                         "--settings", ini}),
              0)
        << named.err.str();
    Cli tree;
    ASSERT_EQ(tree.run({"dupes", dir.file("archive"), "--settings", ini}), 0) << tree.err.str();
    EXPECT_EQ(tree.out.str(), named.out.str());
    EXPECT_EQ(occurrences(tree.out.str(), "same file: "), 5u);

    Cli empty;
    std::filesystem::create_directories(dir.file("nothing"));
    // A directory with no catalog gives status 2 and no groups.
    EXPECT_EQ(empty.run({"dupes", dir.file("nothing"), "--settings", ini}), 2);
    EXPECT_EQ(empty.out.str(), "");
}

TEST_F(DupesTest, PurgeDuplicatesLeavesExactlyTheSingleCapturesEntries) {
    Cli dry;
    ASSERT_EQ(dry.run({"purge", twice, "--duplicates", "--dry-run", "--tapcis", "--settings", ini}),
              0);
    // A dry run prints one line per entry it would delete and leaves the file untouched.
    EXPECT_EQ(lines(dry.out.str()).size(), 5u);
    EXPECT_EQ(readFile(twice), capture + capture);

    Cli c;
    ASSERT_EQ(c.run({"purge", twice, "--duplicates", "--tapcis", "--settings", ini}), 0)
        << c.err.str();
    // Deleting the earlier copies leaves the same entry texts as single.
    EXPECT_EQ(entryTexts(twice), entryTexts(single));
    // Through the same writer: the old catalog stays as the backup.
    EXPECT_EQ(readFile(dir.file("twice.~at")), capture + capture);

    // Nothing left to delete: nothing is written.
    const std::string purged = readFile(twice);
    // Removing the backup first means any new write would show as a new twice.~at.
    std::filesystem::remove(dir.file("twice.~at"));
    Cli again;
    ASSERT_EQ(again.run({"purge", twice, "--duplicates", "--tapcis", "--settings", ini}), 0);
    EXPECT_EQ(readFile(twice), purged);
    EXPECT_FALSE(std::filesystem::exists(dir.file("twice.~at")));
}

TEST_F(DupesTest, SupersededVersionsAreListedAndPurgedOnlyWhenAsked) {
    // Builds one TOOL.ZIP entry with a given size and date. versions holds seq 0 (size 100, 1993)
    // and then two equal copies of size 200 from 1994 at seq 1 and 2.
    auto record = [](const std::string& size, const std::string& date) {
        return "[70001,1] Lib: 1\r\nTOOL.ZIP/Bin  Bytes: " + size + ", Count: 5, " + date +
               "\r\n\r\nTitle\r\nKeywords: k\r\n\r\nDescription\r\n\r\n";
    };
    const std::string versions =
        dir.write("versions.cat", "LIB 1\r\n!LONG!\r\n\r\n" + record("100", "01-Feb-93") +
                                      record("200", "05-Mar-94") + record("200", "05-Mar-94") +
                                      "LIB 1 !\b\r\n\r\n");
    Cli plain;
    ASSERT_EQ(plain.run({"dupes", versions, "--tapcis", "--settings", ini}), 0);
    EXPECT_EQ(occurrences(plain.out.str(), "superseded: "), 0u);
    Cli both;
    ASSERT_EQ(both.run({"dupes", versions, "--superseded", "--tapcis", "--settings", ini}), 0);
    // The equal pair is a same-file group that keeps the later seq 2. The older, smaller version
    // at seq 0 is superseded by seq 2.
    EXPECT_EQ(both.out.str(),
              "same file: tool.zip [70001,1]\n"
              "  keep    " +
                  versions +
                  "  seq 2  session 0  lib 1  tool.zip  940305  200\n"
                  "  delete  " +
                  versions +
                  "  seq 1  session 0  lib 1  tool.zip  940305  200\n"
                  "superseded: tool.zip [70001,1]\n"
                  "  keep    " +
                  versions +
                  "  seq 2  session 0  lib 1  tool.zip  940305  200\n"
                  "  delete  " +
                  versions + "  seq 0  session 0  lib 1  tool.zip  930201  100\n");
    const struct {
        std::vector<std::string> options;
        std::vector<std::string> seqs;
    } cases[] = {
        {{"--superseded"}, {"0"}},
        {{"--duplicates"}, {"1"}},
        {{"--duplicates", "--superseded"}, {"0", "1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options.back());
        std::vector<std::string> args = {"purge",    versions,     "--dry-run",
                                         "--tapcis", "--settings", ini};
        args.insert(args.end(), c.options.begin(), c.options.end());
        Cli p;
        ASSERT_EQ(p.run(args), 0) << p.err.str();
        std::vector<std::string> seqs;
        // Each dry-run line begins with the seq to be deleted, and each seq here is one digit.
        // --duplicates alone deletes only 1, --superseded only 0, and both delete 0 and then 1.
        for (const std::string& line : lines(p.out.str())) seqs.push_back(line.substr(0, 1));
        EXPECT_EQ(seqs, c.seqs);
    }
}

TEST_F(DupesTest, CommandLinesThatCannotBeUsed) {
    // No catalog, CSV for dupes, a purge option given to dupes, purge options that cannot be
    // combined, and purge with neither --duplicates nor --superseded. Each is a usage error that
    // leaves twice unchanged.
    const std::vector<std::vector<std::string>> cases = {
        {"dupes"},
        {"dupes", twice, "--format", "csv"},
        {"dupes", twice, "--duplicates"},
        {"purge", twice, "--duplicates", "--delete", "0"},
        {"purge", twice, "--superseded", "--match", "F1"},
        {"purge", twice},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(args.size() > 2 ? args[2] : args[0]);
        Cli c;
        EXPECT_EQ(c.run(args), kCliUsage) << c.err.str();
        EXPECT_EQ(readFile(twice), capture + capture);
    }
}

// One capture of files 1 to 3 whose newest file is dated as given (a capture lists the files
// uploaded up to the day it was made).
std::string captureUpTo(const std::string& date) {
    std::string newest = test::entryRecord(9);
    // Puts the given date in place of entry 9's "01-Feb-93" (9 characters), which makes it the
    // newest date the capture lists.
    newest.replace(newest.find("01-Feb-93"), 9, date);
    return "LIB 1\r\n!LONG!\r\n\r\n" + test::entryRecord(1) + test::entryRecord(2) +
           test::entryRecord(3) + newest + "LIB 1 !\b\r\n\r\n";
}

TEST_F(DupesTest, ACatalogNamedTwiceIsReadOnce) {
    std::filesystem::create_directories(dir.file("archive"));
    const std::string inDir = dir.write("archive/x.cat", capture);
    // The same file reached through "/./", through its directory and by the same path twice. If it
    // were read twice, its entries would pair with themselves and print groups.
    const std::vector<std::vector<std::string>> cases = {
        {single, dir.path() + "/./single.cat"},
        {dir.file("archive"), inDir},
        {single, single},
    };
    for (const auto& named : cases) {
        SCOPED_TRACE(named[1]);
        std::vector<std::string> args = {"dupes", "--tapcis", "--settings", ini};
        args.insert(args.end(), named.begin(), named.end());
        Cli c;
        ASSERT_EQ(c.run(args), 0) << c.err.str();
        EXPECT_EQ(c.out.str(), "");
    }
}

TEST_F(DupesTest, ACatalogThatCannotBeReadIsNamedAndTheOthersAreStillCompared) {
    std::filesystem::create_directories(dir.file("archive"));
    dir.write("archive/forum.cat", capture + capture);
    const std::string broken = dir.write("archive/broken.cat", "not a catalog\r\n");
    dir.write("archive/forum-1994.cat", capture);
    Cli c;
    // broken.cat gives status 2 and is named on stderr. forum.cat and forum-1994.cat are still
    // compared.
    EXPECT_EQ(c.run({"dupes", dir.file("archive"), "--tapcis", "--settings", ini}), 2);
    EXPECT_NE(c.err.str().find(broken), std::string::npos) << c.err.str();
    // forum.cat holds its capture twice, forum-1994.cat once more: three copies a file.
    EXPECT_EQ(occurrences(c.out.str(), "same file: "), 5u) << c.out.str();
    // Each of the five files has three copies: one is kept and two are deleted, 10 deletes in all.
    EXPECT_EQ(occurrences(c.out.str(), "  delete  "), 10u);
}

TEST_F(DupesTest, DatedCapturesOfOneForumMatchAndTwoForumsNeverDo) {
    const std::string dated = dir.write("ibmnet-1994.cat", capture);
    const std::string plain = dir.write("ibmnet.cat", capture);
    const std::string other = dir.write("pcworld.cat", capture);
    const struct {
        std::vector<std::string> named;
        std::size_t groups;
    } cases[] = {
        {{dated, plain}, 5},
        {{plain, other}, 0},
        {{plain, other, "--forum", "ibmnet"}, 5},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.named[1]);
        std::vector<std::string> args = {"dupes", "--tapcis", "--settings", ini};
        args.insert(args.end(), k.named.begin(), k.named.end());
        Cli c;
        ASSERT_EQ(c.run(args), 0) << c.err.str();
        EXPECT_EQ(occurrences(c.out.str(), "same file: "), k.groups) << c.out.str();
    }
}

TEST_F(DupesTest, CapturesAreOrderedByWhatTheyListAndTheOrderIsPrinted) {
    const std::string nov = dir.write("ibmnet-nov93.cat", captureUpTo("28-Nov-93"));
    const std::string jan = dir.write("ibmnet-jan94.cat", captureUpTo("15-Jan-94"));
    Cli c;
    // jan is named first and its name sorts before nov's, yet it comes second because the latest
    // date it lists is later.
    ASSERT_EQ(c.run({"dupes", jan, nov, "--tapcis", "--settings", ini}), 0) << c.err.str();
    const std::vector<std::string> out = lines(c.out.str());
    ASSERT_GE(out.size(), 3u);
    EXPECT_EQ(out[0],
              "captures, oldest first (by the latest file date listed, then the time of the "
              "file):");
    EXPECT_EQ(out[1], "  1993-11-28  " + nov + "  forum ibmnet");
    EXPECT_EQ(out[2], "  1994-01-15  " + jan + "  forum ibmnet");
    // The January capture is the newer one although its name sorts first.
    EXPECT_EQ(occurrences(c.out.str(), "  keep    " + jan), 3u);
    EXPECT_EQ(occurrences(c.out.str(), "  delete  " + nov), 3u);
}

TEST_F(DupesTest, AFileMovedToAnotherLibraryIsListedAndNeverPurged) {
    // The second argument of entryRecord is the library: f7 is listed in library 1 and then in
    // library 4.
    std::string moved = test::entryRecord(7, 4);
    const std::string text = "LIB 1\r\n!LONG!\r\n\r\n" + test::entryRecord(7, 1) +
                             "LIB 1 !\b\r\n\r\nLIB 4\r\n!LONG!\r\n\r\n" + moved +
                             "LIB 4 !\b\r\n\r\n";
    const std::string cat = dir.write("moves.cat", text);
    Cli c;
    ASSERT_EQ(c.run({"dupes", cat, "--tapcis", "--settings", ini}), 0) << c.err.str();
    EXPECT_EQ(c.out.str(),
              "moved: f7.zip [70007,1]\n"
              "  keep    " +
                  cat +
                  "  seq 1  session 1  lib 4  f7.zip  930201  1000\n"
                  "  was in  " +
                  cat + "  seq 0  session 0  lib 1  f7.zip  930201  1000\n");
    Cli p;
    // The earlier copy of a moved file is only reported. --duplicates deletes nothing, so even the
    // dry run prints no lines.
    ASSERT_EQ(p.run({"purge", cat, "--duplicates", "--dry-run", "--tapcis", "--settings", ini}), 0);
    EXPECT_EQ(p.out.str(), "");
}

}  // namespace
}  // namespace shelvo
