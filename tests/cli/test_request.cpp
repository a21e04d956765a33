/*
 * Tests the request command end to end. Each run gets a fresh Request, which passes the arguments
 * to RunCli with its own host, fault file system and streams. The fixture writes a five-entry
 * TapCIS catalog and an ini whose Startup section points CatPath at the store directory and
 * SectionPath at a second directory. Expected files are built with RequestRecord or the Msl
 * helpers. The tests check the record order, appending, the WinCIS and MSL forms, the -o target
 * and text matching. They also check that bad input writes nothing and that a failed write leaves
 * the old request file intact.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "CatalogText.h"
#include "CliHost.h"
#include "CliOptions.h"
#include "CliRun.h"
#include "FaultFileSystem.h"
#include "TempDir.h"
#include "download/RequestRecords.h"

namespace shelvo {
namespace {

using test::readFile;
using test::TempDir;

// err is declared before host, so it already exists when host is built on it. Use one Request per
// run so that the output of one run never mixes with the next.
struct Request {
    std::ostringstream out, err;
    CliHost host{err};
    // Tests set faults on fs before calling run, so that the CLI meets them during its own file
    // operations.
    FaultFileSystem fs;
    int run(const std::vector<std::string>& args) { return RunCli(args, host, fs, out, err); }
};

// A TapCIS catalog of five entries F1.ZIP to F5.ZIP (seq 0 to 4) in the catalog directory.
class RequestCliTest : public ::testing::Test {
protected:
    TempDir store;
    TempDir tapcis;
    std::string catalog;
    std::string ini;
    void SetUp() override {
        catalog = store.write("lib.cat", test::tapcisCatalog({5}));
        ini = store.write("shelvo.ini", "[Startup]\r\nCatPath=" + store.path() +
                                            "\r\nSectionPath=" + tapcis.path() + "\r\n");
    }
    // The expected record for file number n, which is the entry at seq n - 1: record(4) is
    // "f4.zip" with the id of entry 4, which --seq 3 selects. Pass false for the WinCIS form that
    // --wincis writes.
    static std::string record(int n, bool tapcis = true) {
        const std::string name = "f" + std::to_string(n) + ".zip";
        return RequestRecord(1, name, test::entryId(n), tapcis);
    }
};

TEST_F(RequestCliTest, AppendsRecordsInFileNameOrderToTheCatalogsRequestFile) {
    Request r;
    // The seqs are typed as 3 then 0, but the file gets F1 before F4: records follow file name
    // order, not the order given. The request file is named after the catalog, lib.cat to lib.dow,
    // and its path is the only thing printed on out.
    ASSERT_EQ(r.run({"request", catalog, "--seq", "3,0", "--settings", ini}), 0) << r.err.str();
    EXPECT_EQ(readFile(store.file("lib.dow")), record(1) + record(4));
    EXPECT_EQ(r.out.str(), store.file("lib.dow") + "\n");
    Request again;
    // A second run adds to the existing lib.dow rather than replacing it, here with the WinCIS
    // form of seq 1, file F2.
    ASSERT_EQ(again.run({"request", catalog, "--seq", "1", "--wincis", "--settings", ini}), 0);
    EXPECT_EQ(readFile(store.file("lib.dow")), record(1) + record(4) + record(2, false));
}

TEST_F(RequestCliTest, MslScriptWithLogoffOrToAnotherFile) {
    Request r;
    // With --msl the output is a script named after the catalog in the SectionPath directory. Its
    // block names the file and that directory with a trailing slash, and --logoff adds the closing
    // logoff part.
    ASSERT_EQ(r.run({"request", catalog, "--seq", "4", "--msl", "--logoff", "--settings", ini}), 0)
        << r.err.str();
    EXPECT_EQ(readFile(tapcis.file("lib.scr")),
              MslHeader() + MslBlock("f5.zip", tapcis.path() + "/") + MslLogoff());
    Request other;
    const std::string out = store.file("mine.dow");
    // -o sends the records to the named file instead of lib.dow.
    ASSERT_EQ(other.run({"request", catalog, "--seq", "0", "-o", out, "--settings", ini}), 0);
    EXPECT_EQ(readFile(out), record(1));
}

TEST_F(RequestCliTest, MatchRequestsTheEntriesThatHoldTheText) {
    // Descriptions are "Description n": 3 and 5 hold "ption 3" and "ption 5" alone.
    Request r;
    ASSERT_EQ(r.run({"request", catalog, "--match", "ption 5", "--in", "desc", "--settings", ini}),
              0)
        << r.err.str();
    EXPECT_EQ(readFile(store.file("lib.dow")), record(5));
    Request none;
    // No entry matching is exit status 1 and an error naming the catalog and the text, and lib.dow
    // keeps only the earlier record.
    ASSERT_EQ(none.run({"request", catalog, "--match", "no such text", "--settings", ini}), 1);
    EXPECT_NE(none.err.str().find(catalog + ": no entry holds 'no such text'; nothing was written"),
              std::string::npos)
        << none.err.str();
    EXPECT_EQ(readFile(store.file("lib.dow")), record(5)) << "nothing more was requested";
}

TEST_F(RequestCliTest, ABadSeqOrCommandLineWritesNothing) {
    Request r;
    // Seq 0 is valid but 9 is past the last seq, 4. The whole request is refused and lib.dow is
    // never created.
    EXPECT_EQ(r.run({"request", catalog, "--seq", "0,9", "--settings", ini}), kCliFailed);
    EXPECT_NE(r.err.str().find("no entry has seq 9"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(store.file("lib.dow")));

    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    const Case cases[] = {
        {{"request", "x.cat"}, "request needs --seq SEQS"},
        {{"request", "x.cat", "--seq", "1,a"}, "--seq needs seq numbers"},
        {{"request", "x.cat", "--seq", "1", "--logoff"}, "--logoff goes with --msl"},
        {{"request", "x.cat", "--seq", "1", "--msl", "--wincis"}, "cannot go with --wincis"},
        {{"export", "x.cat", "--seq", "1"}, "--seq is an option of request"},
        {{"info", "x.cat", "-o", "y"}, "-o is an option of export, purge and request"},
    };
    // These cases fail at parsing, so ParseCliArgs is called alone and its error text is checked
    // without running anything.
    for (const Case& c : cases) {
        const CliOptions o = ParseCliArgs(c.args);
        EXPECT_NE(o.error.find(c.error), std::string::npos) << o.error;
    }
}

TEST_F(RequestCliTest, AFailedWriteIsAFailure) {
    store.write("lib.dow", "old\r\n");
    Request r;
    // The rename is set to fail with code 5, which the error shows as "#5 Access denied". lib.dow
    // still reads "old" afterwards, so the records are not written into it before that rename
    // succeeds.
    r.fs.failNth(FaultFileSystem::Op::Rename, 1, 5);
    EXPECT_EQ(r.run({"request", catalog, "--seq", "0", "--settings", ini}), kCliFailed);
    EXPECT_NE(r.err.str().find("#5 Access denied"), std::string::npos) << r.err.str();
    EXPECT_EQ(readFile(store.file("lib.dow")), "old\r\n");
}

}  // namespace
}  // namespace shelvo
