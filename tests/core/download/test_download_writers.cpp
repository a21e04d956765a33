/*
 * Checks what DownloadSelections::Ok leaves on disk and in the catalog. In request format the
 * records of the listed lines, in list order, go after the request file's previous text, and that
 * text is kept as ibmnet.~ow only when backups are retained. The written entries' marks go from 1
 * to 2, downloadCount falls by their number and the showRequested callback runs once. In MSL
 * format the script is replaced instead. Faults injected through the fixture's FaultFileSystem
 * must leave files, marks and counters as they were and report a code.
 */
#include <gtest/gtest.h>

#include "DownloadFixture.h"
#include "download/DownloadSelections.h"
#include "download/DownloadWriters.h"
#include "download/RequestRecords.h"

namespace shelvo::test {
namespace {

using Op = FaultFileSystem::Op;

// The three lines a TapCIS request gets for one file, with the fixture's library 3 and uploader
// id.
const std::string kA = "DL 3\r\nBRO/LIB:ALL/LONG a.zip[12345,678]\r\nDOW /PROTO:B\r\n";
const std::string kB = "DL 3\r\nBRO/LIB:ALL/LONG b.zip[12345,678]\r\nDOW /PROTO:B\r\n";
const std::string kC = "DL 3\r\nBRO/LIB:ALL/LONG c.zip[12345,678]\r\nDOW /PROTO:B\r\n";

struct RequestTest : ::testing::Test {
    DownloadFixture f;
    std::unique_ptr<DownloadSelections> s;

    // Marks c, a and b (in that catalog order) and opens the dialog over them.
    void open() {
        // Mark vectors in the tests follow this order, c then a then b, while the sorted list and
        // the request file go a, b, c.
        f.add("c.zip", "1000");
        f.add("a.zip", "48000");
        f.add("b.zip", "96000");
        reopen();
    }
    // A fresh dialog over the fixture's current entries; tests call it after adding entries of
    // their own, or to list what an earlier Ok left marked.
    void reopen() {
        s = std::make_unique<DownloadSelections>(f.env(), f.record);
        s->SetupWindow();
    }
    std::vector<std::string> codes() const { return f.host.codes(); }
};

TEST_F(RequestTest, FirstRequestCreatesTheFileInListOrderAndMarksTheEntries) {
    open();
    EXPECT_TRUE(s->Ok());
    EXPECT_EQ(readFile(f.requestFile()), kA + kB + kC) << "sorted list order, not catalog order";
    EXPECT_EQ(DownloadFixture::files(f.store.path()), std::vector<std::string>{"ibmnet.dow"})
        << "no backup and no temporary file";
    // downloadCount falls from 3 to 0.
    EXPECT_EQ(f.marks(), (std::vector<int>{2, 2, 2}));
    EXPECT_EQ(f.downloadCount, 0);
    EXPECT_EQ(f.shown, 1);
    EXPECT_EQ(f.saveBusy, 0);
    EXPECT_TRUE(f.host.boxes.empty());
}

TEST_F(RequestTest, ASecondRequestIsAppendedWithABackupOnlyWhenRetained) {
    for (int retain : {1, 0}) {
        DownloadFixture g;
        g.settings.RetainBackups = static_cast<std::int16_t>(retain);
        g.store.write("ibmnet.dow", kC);
        g.add("a.zip", "48000");
        DownloadSelections sel(g.env(), g.record);
        sel.SetupWindow();
        EXPECT_TRUE(sel.Ok());
        EXPECT_EQ(readFile(g.requestFile()), kC + kA);
        if (retain) {
            // The backup holds the text as it was before the append.
            EXPECT_EQ(readFile(g.store.file("ibmnet.~ow")), kC);
        } else {
            EXPECT_FALSE(std::filesystem::exists(g.store.file("ibmnet.~ow")));
        }
        EXPECT_EQ(DownloadFixture::files(g.store.path()).size(), retain ? 2u : 1u);
    }
}

TEST_F(RequestTest, AnEmptyRequestFileIsExtendedAndLeavesNoBackup) {
    f.settings.RetainBackups = 1;
    // An existing but empty request file gets the records and, having nothing to keep, no backup,
    // though backups are retained.
    f.store.write("ibmnet.dow", "");
    open();
    EXPECT_TRUE(s->Ok());
    EXPECT_EQ(readFile(f.requestFile()), kA + kB + kC);
    EXPECT_EQ(DownloadFixture::files(f.store.path()), std::vector<std::string>{"ibmnet.dow"});
}

TEST_F(RequestTest, EveryLineRejectedWritesNothingAndChangesNoMark) {
    open();
    f.record.DownloadLines.selected = {0, 1, 2};
    s->MoveToRejected();
    EXPECT_TRUE(s->Ok());
    // With nothing to write, no request file is created and showRequested is not called, yet Ok
    // succeeds.
    EXPECT_TRUE(DownloadFixture::files(f.store.path()).empty());
    EXPECT_EQ(f.marks(), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(f.shown, 0);
}

TEST_F(RequestTest, RejectedLinesStayMarked) {
    open();
    f.record.DownloadLines.selected = {1};  // b.zip
    s->MoveToRejected();
    EXPECT_TRUE(s->Ok());
    EXPECT_EQ(readFile(f.requestFile()), kA + kC);
    // b.zip, last in catalog order, keeps mark 1, and downloadCount falls from 3 to 1.
    EXPECT_EQ(f.marks(), (std::vector<int>{2, 2, 1}));
    EXPECT_EQ(f.downloadCount, 1);
}

TEST_F(RequestTest, WincisRecordsAndLibraryMinusOne) {
    f.settings.TapCIS = 0;
    f.settings.WinCIS = 1;
    // No dialog exists yet in this test, so reopen builds the first one over this entry.
    f.add("x.zip", "10", 1, -1, "[7,1]");
    reopen();
    EXPECT_TRUE(s->Ok());
    // In WinCIS format each file takes SEND and WAIT lines, and library -1 is written as it
    // stands.
    EXPECT_EQ(readFile(f.requestFile()),
              "SEND DL -1^M\r\nWAIT !\r\nSEND BRO/LIB:ALL/LONG x.zip[7,1]^M\r\nWAIT tion !\r\n"
              "SEND DOW /PROTO:B^M\r\nWAIT ter:\r\nSEND &DOWNLOADPATHx.zip^M\r\nWAIT tion !\r\n"
              "SEND ^M\r\n");
}

TEST_F(RequestTest, AnEntryWithScriptSyntaxIsLeftOutAndSaidSo) {
    f.add("a.zip", "10");
    // This id holds "^M", so the entry is left out while a.zip is still written.
    f.add("b.zip", "10", 1, 3, "[1,1]^Moff");
    reopen();
    EXPECT_TRUE(s->Ok());
    EXPECT_EQ(readFile(f.requestFile()),
              "DL 3\r\nBRO/LIB:ALL/LONG a.zip[12345,678]\r\nDOW /PROTO:B\r\n");
    ASSERT_EQ(f.host.boxes.size(), 1u);
    EXPECT_NE(f.host.boxes[0].text.find("'b.zip': its uploader's id holds \"^\""),
              std::string::npos);
    // a.zip is marked 2; the left-out b.zip keeps 1.
    EXPECT_EQ(f.marks(), (std::vector<int>{2, 1}));
}

// Every failure leaves the request file as it was (or absent when it was new) and every mark
// as it was; the dialog stays open. No file of the new records is left behind: the marks are
// where they are, and the message names the request file. A full disk is #715 on it.
TEST_F(RequestTest, FailuresLeaveTheRequestFileAndTheMarks) {
    struct Case {
        const char* name;
        bool existing;
        std::function<void(FaultFileSystem&)> fault;
        // The code reported is the number given to failNth, except that failing and short writes
        // report #715 whatever number they carry.
        std::vector<std::string> codes;
    };
    // The records are kept in memory; the first write is the copy of the file there (one
    // piece), the next the new records.
    const Case cases[] = {
        {"new file not creatable",
         true,
         [](FaultFileSystem& fs) { fs.failNth(Op::CreateTemp, 1, 5); },
         {"#5"}},
        {"new file not creatable where there was none",
         false,
         [](FaultFileSystem& fs) { fs.failNth(Op::CreateTemp, 1, 5); },
         {"#5"}},
        {"the previous text written short",
         true,
         [](FaultFileSystem& fs) { fs.shortWriteNth(1); },
         {"#715"}},
        {"the records fail",
         false,
         [](FaultFileSystem& fs) { fs.failNth(Op::Write, 1, 29); },
         {"#715"}},
        {"the records fail after the previous text",
         true,
         [](FaultFileSystem& fs) { fs.failNth(Op::Write, 2, 39); },
         {"#715"}},
        {"the request file held by another writer",
         true,
         [](FaultFileSystem& fs) { fs.failNth(Op::Hold, 1, 32); },
         {"#32"}},
        {"previous file not openable for copying",
         true,
         [](FaultFileSystem& fs) { fs.failNth(Op::Open, 1, 32); },
         {"#32"}},
        {"previous file unreadable while copying",
         true,
         [](FaultFileSystem& fs) { fs.failNth(Op::Read, 1, 30); },
         {"#30"}},
        {"new file cannot be flushed",
         true,
         [](FaultFileSystem& fs) { fs.failNth(Op::Sync, 1, 31); },
         {"#31"}},
        {"new file cannot be flushed where there was none",
         false,
         [](FaultFileSystem& fs) { fs.failNth(Op::Sync, 1, 31); },
         {"#31"}},
        {"new file cannot take the request file's name",
         true,
         [](FaultFileSystem& fs) { fs.failNth(Op::Rename, 1, 5); },
         {"#5"}},
        {"a request file of one's own that may not be written",
         true,
         [](FaultFileSystem& fs) { fs.failNth(Op::Writable, 1, 5); },
         {"#5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets its own fixture; with backups off, any backup left behind would show as
        // a second file.
        DownloadFixture g;
        g.settings.RetainBackups = 0;
        if (c.existing) g.store.write("ibmnet.dow", kC);
        g.add("a.zip", "10");
        g.add("b.zip", "10");
        DownloadSelections sel(g.env(), g.record);
        sel.SetupWindow();
        // The fault is installed after SetupWindow, so the operations counted are those Ok
        // performs.
        c.fault(g.fs);
        EXPECT_FALSE(sel.Ok());
        EXPECT_EQ(g.host.codes(), c.codes);
        ASSERT_FALSE(g.host.boxes.empty());
        EXPECT_NE(g.host.boxes.back().text.find(g.requestFile()), std::string::npos)
            << g.host.boxes.back().text;
        // The message names the request file, not a temporary file, whose names begin with "SHLV".
        EXPECT_EQ(g.host.boxes.back().text.find("SHLV"), std::string::npos);
        if (c.existing) {
            EXPECT_EQ(readFile(g.requestFile()), kC);
            EXPECT_EQ(DownloadFixture::files(g.store.path()),
                      std::vector<std::string>{"ibmnet.dow"});
        } else {
            EXPECT_TRUE(DownloadFixture::files(g.store.path()).empty());
        }
        // Marks stay 1, downloadCount stays 2, and showRequested is not called.
        EXPECT_EQ(g.marks(), (std::vector<int>{1, 1}));
        EXPECT_EQ(g.downloadCount, 2);
        EXPECT_EQ(g.saveBusy, 0);
        EXPECT_EQ(g.shown, 0);
    }
}

// The previous file never leaves its name while it is extended: a failure half way through
// the copy (or a writer killed there) finds it whole, and no backup is left without backups
// kept.
TEST_F(RequestTest, AFailureWhileCopyingNeverMovesThePreviousFile) {
    f.settings.RetainBackups = 0;
    f.store.write("ibmnet.dow", kC);
    f.add("a.zip", "10");
    reopen();
    f.fs.failNth(Op::Write, 2, 29);  // copying the previous records
    EXPECT_FALSE(s->Ok());
    EXPECT_EQ(readFile(f.requestFile()), kC);
    // Without retained backups, no backup name appears even after the failed copy.
    EXPECT_FALSE(std::filesystem::exists(f.store.file("ibmnet.~ow")));
    ASSERT_EQ(f.host.boxes.size(), 1u);
    EXPECT_EQ(f.marks(), std::vector<int>{1});
}

struct MslTest : RequestTest {
    // The format flag is set before MslFormatClicked, so the click sees MSL chosen; Logoff is set
    // only after it.
    void openMsl(bool logoff) {
        open();
        f.record.MslFormat = 1;
        s->MslFormatClicked();
        f.record.Logoff = logoff ? 1 : 0;
    }
    // With no params.cis in the TapCIS directory, the download directory is that path with a
    // slash, as the tests pass it.
    std::string blocks(const std::string& dir) {
        return MslBlock("a.zip", dir) + MslBlock("b.zip", dir) + MslBlock("c.zip", dir);
    }
};

TEST_F(MslTest, ScriptWithAndWithoutLogoff) {
    openMsl(true);
    const std::string dir = f.tapcis.path() + "/";
    EXPECT_TRUE(s->Ok());
    // Header, one block per listed file in sorted order, then "S off^M" because Logoff is set; no
    // request file is written.
    EXPECT_EQ(readFile(f.scriptFile()), MslHeader() + blocks(dir) + "S off^M\r\n");
    EXPECT_EQ(f.marks(), (std::vector<int>{2, 2, 2}));
    EXPECT_EQ(f.shown, 1);
    EXPECT_FALSE(std::filesystem::exists(f.requestFile()));

    DownloadFixture g;
    g.add("a.zip", "1");
    DownloadSelections sel(g.env(), g.record);
    sel.SetupWindow();
    g.record.MslFormat = 1;
    sel.MslFormatClicked();
    EXPECT_TRUE(sel.Ok());
    const std::string script = readFile(g.scriptFile());
    EXPECT_EQ(script, MslHeader() + MslBlock("a.zip", g.tapcis.path() + "/"));
    // Without Logoff the script ends on the last block's closing line, the 41 bytes checked here.
    EXPECT_EQ(script.substr(script.size() - 41), ";======================================\r\n");
}

TEST_F(MslTest, EveryLineRejectedStillWritesTheHeaderAndChangesNoMark) {
    openMsl(true);
    f.record.DownloadLines.selected = {0, 1, 2};
    s->MoveToRejected();
    EXPECT_TRUE(s->Ok());
    // Unlike a request, a script is written with no file listed: header and logoff line only,
    // marks unchanged.
    EXPECT_EQ(readFile(f.scriptFile()), MslHeader() + "S off^M\r\n");
    EXPECT_EQ(f.marks(), (std::vector<int>{1, 1, 1}));
}

TEST_F(MslTest, WritingTwiceKeepsOnlyTheSecondSelection) {
    f.settings.RetainBackups = 0;
    openMsl(false);
    // Rejecting b and c means the first Ok marks only a, so the reopened list holds b and c, still
    // marked 1.
    f.record.DownloadLines.selected = {1, 2};
    s->MoveToRejected();
    EXPECT_TRUE(s->Ok());
    reopen();
    f.record.MslFormat = 1;
    s->MslFormatClicked();
    EXPECT_TRUE(s->Ok());
    const std::string dir = f.tapcis.path() + "/";
    EXPECT_EQ(readFile(f.scriptFile()),
              MslHeader() + MslBlock("b.zip", dir) + MslBlock("c.zip", dir));
    // The second script replaced the first rather than adding to it, and no backup or temporary
    // file stays beside it.
    EXPECT_EQ(DownloadFixture::files(f.tapcis.path()), std::vector<std::string>{"ibmnet.scr"});
}

TEST_F(MslTest, FailuresLeaveThePreviousScriptAndTheMarks) {
    struct Case {
        const char* name;
        std::function<void(FaultFileSystem&)> fault;
        std::vector<std::string> codes;
    };
    // Writes go header 1, blocks 2 to 4, logoff 5, so the short writes cut the header, the first
    // block and the logoff line; failFrom fails every rename from the first on.
    const Case cases[] = {
        {"header short", [](FaultFileSystem& fs) { fs.shortWriteNth(1); }, {"#715"}},
        {"block short", [](FaultFileSystem& fs) { fs.shortWriteNth(2); }, {"#715"}},
        {"logoff short", [](FaultFileSystem& fs) { fs.shortWriteNth(5); }, {"#715"}},
        {"temporary not creatable",
         [](FaultFileSystem& fs) { fs.failNth(Op::CreateTemp, 1, 5); },
         {"#5"}},
        {"replacing fails", [](FaultFileSystem& fs) { fs.failFrom(Op::Rename, 1, 5); }, {"#5"}},
        {"temporary file cannot be flushed",
         [](FaultFileSystem& fs) { fs.failNth(Op::Sync, 1, 31); },
         {"#31"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DownloadFixture g;
        // The old script every failure must leave in place.
        g.tapcis.write("ibmnet.scr", "old script");
        for (const char* name : {"a.zip", "b.zip", "c.zip"}) g.add(name, "10");
        DownloadSelections sel(g.env(), g.record);
        sel.SetupWindow();
        g.record.MslFormat = 1;
        sel.MslFormatClicked();
        g.record.Logoff = 1;
        c.fault(g.fs);
        EXPECT_FALSE(sel.Ok());
        EXPECT_EQ(g.host.codes(), c.codes);
        EXPECT_EQ(readFile(g.scriptFile()), "old script");
        EXPECT_EQ(g.marks(), (std::vector<int>{1, 1, 1}));
        // No file whose name begins with "SHLV" may remain in the TapCIS directory.
        for (const std::string& name : DownloadFixture::files(g.tapcis.path())) {
            EXPECT_EQ(name.rfind("SHLV", 0), std::string::npos) << "temporary file left";
        }
    }
}

}  // namespace
}  // namespace shelvo::test
