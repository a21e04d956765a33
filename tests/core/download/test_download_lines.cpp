/*
 * Checks the helpers under the download dialog, each called directly with fixed inputs: the
 * tab-separated line made from an entry and the readers of its columns, sorted insertion, the
 * minutes and cost estimate, the normalising and storing of rate and cost texts, the request and
 * script file names, and the download directory read from params.cis. Entries are parsed
 * TCatObjects over a copied text block, files live in a TempDir, and a FaultFileSystem supplies a
 * failing read.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FaultFileSystem.h"
#include "TempDir.h"
#include "download/DownloadLines.h"
#include "model/TCatObject.h"

namespace shelvo {
namespace {

using test::TempDir;

// A parsed entry whose file line names the file and its size.
struct Entry {
    TCatObject object;
    // The size goes into the "Bytes:" field exactly as given, so unreadable sizes such as "abc"
    // reach the code under test.
    Entry(const std::string& name, const std::string& size, int lib = 1)
        : object(copy("[12345,678]  Lib: " + std::to_string(lib) + "\r\n" + name +
                      "/Bin  Bytes: " + size + ", Count: 1, 01-Feb-93\r\n\r\nTitle\r\n"),
                 static_cast<std::int16_t>(lib), 1, true, 0) {
        // Parsed at construction, so every test gets an entry whose name and size are already read
        // from its text.
        object.Parse();
    }
    // TCatObject is built from a char pointer, so the text is copied with its terminating NUL into
    // a new array.
    static char* copy(const std::string& text) {
        char* block = new char[text.size() + 1];
        std::memcpy(block, text.c_str(), text.size() + 1);
        return block;
    }
};

TEST(DownloadLineTest, ColumnsAreNameTimeSizeAndIndex) {
    struct Case {
        std::string size;
        std::int32_t rate;
        std::string time;
    };
    // Time is size over rate in whole seconds, shown as minutes:seconds with no cap on minutes:
    // 48000 / 960 = 50 s gives 00:50, 1000 / 960 truncates to 00:01, 7085760 / 960 = 7381 s gives
    // 123:01. An unreadable size counts as 0; the last size saturates at 2147483647, and
    // 2147483647 / 960 = 2236962 s gives 37282:42, while the line keeps the size text as typed.
    const Case cases[] = {
        {"48000", 960, "00:50"},    {"96000", 960, "01:40"},
        {"1000", 960, "00:01"},     {"59", 960, "00:00"},
        {"7085760", 960, "123:01"}, {"abc", 960, "00:00"},
        {"70000", 1, "1166:40"},    {"99999999999999", 960, "37282:42"},
    };
    for (const Case& c : cases) {
        Entry e("ABC.ZIP", c.size);
        const std::string line = DownloadLine(e.object, 17, c.rate);
        EXPECT_EQ(line, "abc.zip\t" + c.time + "\t" + c.size + "\t17") << c.size;
        EXPECT_EQ(LineColumn(line, kColumnName), "abc.zip");
        EXPECT_EQ(LineColumn(line, kColumnTime), c.time);
        EXPECT_EQ(LineIndex(line), 17);
    }
    // A column past the last gives an empty string; the index is -1 when the fourth column is not
    // a number or is missing.
    EXPECT_EQ(LineColumn("a\tb", 4), "");
    EXPECT_EQ(LineIndex("a\tb\tc\tx1"), -1);
    EXPECT_EQ(LineIndex("a\tb\tc"), -1);
}

TEST(DownloadLineTest, ListsSortWithoutRegardToCase) {
    std::vector<std::string> lines;
    // Names equal apart from case keep their insertion order, the later after the earlier (A.ZIP
    // then a.zip, b.zip then B.zip), and "a.zip" precedes "ab" because '.' sorts before 'b'.
    for (const char* line : {"b.zip\t", "A.ZIP\t", "a.zip\t", "c\t", "_x\t", "B.zip\t", "ab\t"}) {
        InsertSorted(lines, line);
    }
    // Letters compare as lower case, so "_" goes before them, as in the lists people know.
    const std::vector<std::string> expected = {"_x\t",    "A.ZIP\t", "a.zip\t", "ab\t",
                                               "b.zip\t", "B.zip\t", "c\t"};
    EXPECT_EQ(lines, expected);
}

TEST(EstimateTest, MinutesRoundUpAndCostInSinglePrecision) {
    struct Case {
        const char* name;
        std::int64_t total;
        std::int32_t rate;
        const char* cost;
        const char* minutes;
        const char* costText;
    };
    // Seconds are total over rate truncated, then minutes round up: 145000 / 960 = 151 s gives 3,
    // 960 × 61 bytes = 61 s gives 2, and 59 bytes give 0 s and so 0. Cost is minutes × cost per
    // hour / 60 to two places: 3 × 16 / 60 = 0.80, 12.5 / 60 = 0.208 gives 0.21. The last case
    // needs 64-bit totals: 5000000000 s / 60 rounds up to 83333334.
    const Case cases[] = {
        {"the worked example", 48000 + 96000 + 1000, 960, "16", "3", "0.80"},
        {"59 bytes", 59, 960, "16", "0", "0.00"},
        {"960 bytes", 960, 960, "16", "1", "0.27"},
        {"960 x 60 bytes", 960 * 60, 960, "16", "1", "0.27"},
        {"960 x 61 bytes", 960 * 61, 960, "16", "2", "0.53"},
        {"nothing", 0, 960, "16", "0", "0.00"},
        {"a rate of 200", 12000, 200, "12.5", "1", "0.21"},
        {"cost no number", 960 * 600, 960, "abc", "10", "0.00"},
        {"cost nan", 960 * 600, 960, "nan", "10", "0.00"},
        {"cost inf", 960 * 600, 960, "inf", "10", "0.00"},
        {"beyond 32 bits", 5000000000LL, 1, "0", "83333334", "0.00"},
    };
    for (const Case& c : cases) {
        const Estimate e = ComputeEstimate(c.total, c.rate, c.cost);
        EXPECT_EQ(e.minutes, c.minutes) << c.name;
        EXPECT_EQ(e.cost, c.costText) << c.name;
    }
    // TotalBytes adds the third column of each line: 48000 + 96000 + 1000 = 145000, the worked
    // example's total.
    std::vector<std::string> lines = {"a\t00:50\t48000\t0", "b\t01:40\t96000\t1",
                                      "c\t00:01\t1000\t2"};
    EXPECT_EQ(TotalBytes(lines), 145000);
}

TEST(RatesTest, TextsAreNormalised) {
    struct Case {
        const char* text;
        const char* normal;
    };
    // A rate keeps its leading digits after spaces; an empty, unreadable, zero or negative one
    // becomes 200, and one beyond 32 bits clamps to 2147483647.
    const Case rates[] = {
        {"abc", "200"},   {"1200 baud", "1200"}, {"0", "200"},       {"-5", "200"},
        {"  960", "960"}, {"", "200"},           {"70000", "70000"}, {"99999999999", "2147483647"}};
    for (const Case& c : rates) EXPECT_EQ(NormalCharPerSec(c.text), c.normal) << c.text;
    // A cost drops trailing zeros, text after the number and a leading "+", keeps a "-", and
    // rounds to three decimals; unreadable or nan gives 0.
    const Case costs[] = {{"16.00", "16"}, {"12.50", "12.5"},    {"9.95", "9.95"},
                          {"abc", "0"},    {"1.23456", "1.235"}, {" 3.5$", "3.5"},
                          {"+2", "2"},     {"-1.5", "-1.5"},     {"nan", "0"}};
    for (const Case& c : costs) EXPECT_EQ(NormalCostPerHour(c.text), c.normal) << c.text;
}

TEST(RatesTest, ReadAndWrittenInSectionDownload) {
    TempDir dir;
    ProfileFile missing(dir.file("none.ini"));
    DownloadRecord record;
    ReadDownloadRates(missing, record);
    EXPECT_EQ(record.CharPerSecText, "960");
    EXPECT_EQ(record.CostPerHourText, "16");

    // The section and keys are found though written in another case, and values are normalised as
    // they are read: 0 becomes 200, 12.50 becomes 12.5.
    ProfileFile ini(dir.write("s.ini", "[download]\r\ncharpersec=0\r\nCostPerHour=12.50\r\n"));
    ReadDownloadRates(ini, record);
    EXPECT_EQ(record.CharPerSecText, "200");
    EXPECT_EQ(record.CostPerHourText, "12.5");

    // Writing stores the texts as they stand, without normalising them.
    record.CharPerSecText = "2400 typed";
    record.CostPerHourText = "6";
    ASSERT_TRUE(WriteDownloadRates(ini, record));
    EXPECT_EQ(ini.readString("Download", "CharPerSec", "", 40), "2400 typed");
    EXPECT_EQ(ini.readString("Download", "CostPerHour", "", 40), "6");
}

TEST(FileNamesTest, RequestAndScriptNames) {
    TempDir dir;
    FileSystem& fs = realFileSystem();
    // The request file takes the catalog's base name in its own case with ".dow", whether or not
    // the directory ends in a slash.
    EXPECT_EQ(RequestFileNameFor(fs, dir.path(), "/x/IBMNet.cat"), dir.file("IBMNet.dow"));
    EXPECT_EQ(RequestFileNameFor(fs, dir.path() + "/", "/x/ibmnet"), dir.file("ibmnet.dow"));
    dir.write("IBMNET.DOW", "old");
    EXPECT_EQ(RequestFileNameFor(fs, dir.path(), "/x/ibmnet.cat"), dir.file("IBMNET.DOW"))
        << "the file there in other case is the request file";
    // The script name is lower-cased, with ".scr", in the TapCIS directory.
    EXPECT_EQ(ScriptFileNameFor("/TAPCIS/Dir", "/x/IBMNET.CAT"), "/TAPCIS/Dir/ibmnet.scr");
    // No TapCIS directory set: the script, like the request, goes beside the catalog.
    EXPECT_EQ(ScriptFileNameFor("", "/x/IBMNET.CAT"), "/x/ibmnet.scr");
    EXPECT_EQ(NavigatorDirFor("", "/x/IBMNET.CAT"), "/x/");
}

TEST(FileNamesTest, RequestFileGoesBesideTheCatalogWhenTheCatalogDirectoryIsMissing) {
    TempDir configured;
    TempDir store;
    FileSystem& fs = realFileSystem();
    const std::string catalog = store.file("ibmnet.cat");
    EXPECT_EQ(RequestFileNameFor(fs, configured.path(), catalog), configured.file("ibmnet.dow"))
        << "an existing catalog directory keeps the request";
    // A configured directory that does not exist sends the request beside the catalog, as an empty
    // setting does.
    EXPECT_EQ(RequestFileNameFor(fs, configured.path() + "/missing", catalog),
              store.file("ibmnet.dow"));
    EXPECT_EQ(RequestFileNameFor(fs, "", catalog), store.file("ibmnet.dow"));
    // A request file there whose name differs only in case is reused under its own name.
    store.write("IBMNET.DOW", "old");
    EXPECT_EQ(RequestFileNameFor(fs, configured.path() + "/missing", catalog),
              store.file("IBMNET.DOW"));
    // A catalog named without a directory (from the command line) has its request beside it
    // in the current directory, as one named with its directory has.
    EXPECT_EQ(RequestFileNameFor(fs, configured.path() + "/missing", "ibmnet.cat"), "ibmnet.dow");
    // A file where the directory should be is no directory.
    configured.write("notadir", "x");
    EXPECT_EQ(RequestFileNameFor(fs, configured.file("notadir"), catalog),
              store.file("IBMNET.DOW"));
}

TEST(DownloadDirectoryTest, FifteenthLineOfParamsCis) {
    TempDir dir;
    FileSystem& fs = realFileSystem();
    EXPECT_EQ(FindDownloadDirectory(fs, dir.path()), dir.path() + "/") << "no params.cis";

    std::string text;
    for (int n = 1; n <= 20; ++n) text += "line " + std::to_string(n) + "\r\n";
    text.replace(text.find("line 15"), 7, "C:\\TAPCIS\\DL\\");
    dir.write("PARAMS.CIS", text);
    EXPECT_EQ(FindDownloadDirectory(fs, dir.path()), "C:\\TAPCIS\\DL\\");

    dir.write("PARAMS.CIS", "a\r\nb\r\nlast one");
    EXPECT_EQ(FindDownloadDirectory(fs, dir.path()), "last one")
        << "fewer than fifteen lines leave the last one; a missing line end cuts nothing";
    dir.write("PARAMS.CIS", "");
    EXPECT_EQ(FindDownloadDirectory(fs, dir.path()), dir.path() + "/");

    // A params.cis whose first read fails gives the default directory, as a missing or empty one
    // does.
    dir.write("PARAMS.CIS", "x\n");
    FaultFileSystem faulty;
    faulty.failNth(FaultFileSystem::Op::Read, 1, 30);
    EXPECT_EQ(FindDownloadDirectory(faulty, dir.path()), dir.path() + "/");
}

}  // namespace
}  // namespace shelvo
