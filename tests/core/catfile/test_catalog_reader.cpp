/*
 * Tests of the catalog reader, each driven through a ReadRun that reads one file into run.state
 * and records what the fake host showed. A test writes or copies catalog bytes into a TempDir,
 * reads them either as TapCIS (second argument true) or as WinCIS, and then checks the entries,
 * session and library numbers, the corruption flag, the progress dialog and any message box with
 * its code. Reading again with the same ReadRun appends to the state it already holds, so tests
 * that need an independent read make a second ReadRun. A FaultFileSystem or a subclass of it
 * stands in for the disk where a failing or odd file system is needed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "CatalogText.h"
#include "FaultFileSystem.h"
#include "ReadRun.h"
#include "TempDir.h"
#include "catfile/CatalogReader.h"

namespace shelvo {
namespace {

using test::dataFile;
using test::entryText;
using test::ReadRun;
using test::TempDir;
using Op = FaultFileSystem::Op;

// The size check comes first so that s.size() - tail.size() cannot wrap when s is shorter than
// tail.
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The session number of each loaded entry in array order, taken from the run's digest; libsOf
// below does the same for library numbers.
std::vector<int> sessionsOf(const ReadRun& run) {
    std::vector<int> out;
    for (const auto& d : run.digest()) out.push_back(d.sessionNo);
    return out;
}
std::vector<int> libsOf(const ReadRun& run) {
    std::vector<int> out;
    for (const auto& d : run.digest()) out.push_back(d.libNo);
    return out;
}
// The titles held in the sessions array, in array order; for WinCIS these are the "<" header lines
// with their line ends kept.
std::vector<std::string> titlesOf(const Catalog& state) {
    std::vector<std::string> out;
    for (std::int32_t i = 0; i < state.sessions.count(); ++i)
        out.push_back(state.sessions.at(i)->title());
    return out;
}

// Every test gets a fresh temporary directory and a fresh ReadRun, so no state carries over from
// one test to the next.
class ReaderTest : public ::testing::Test {
protected:
    TempDir dir;
    ReadRun run;
};

// The section file is copied beside the catalog, so the library names come from it; the closing
// header after the first capture moves the third entry into session 1.
TEST_F(ReaderTest, TapcisCatalogOfTwoCaptures) {
    const std::string cat = dir.copy(dataFile("twocaps.cat"));
    dir.copy(dataFile("twocaps.sec"));
    ASSERT_TRUE(run.read(cat, true, dir.path()));

    EXPECT_EQ(run.state.entries.count(), 3);
    EXPECT_EQ(sessionsOf(run), (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(libsOf(run), (std::vector<int>{3, 3, 7}));
    EXPECT_EQ(run.state.SessionCounter, 1);
    EXPECT_EQ(run.state.libraries.at(3)->name(), "Utilities");
    EXPECT_EQ(run.state.libraries.at(7)->name(), "Games");
    // TapCIS captures give entries session numbers but add nothing to the sessions array.
    EXPECT_TRUE(run.state.sessions.isEmpty());
    EXPECT_EQ(run.corruption, 0);
    EXPECT_TRUE(run.host.boxes.empty());

    const auto d = run.digest();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(d[i].seqNo, i);
        EXPECT_EQ(d[i].hasLibField, 1);
        const TCatObject* e = run.state.entries.at(i);
        // Each entry's text is followed by a zero byte at textLength(), so Lines[0] can also be
        // used as a C string.
        EXPECT_EQ(e->Lines[0][e->textLength()], '\0') << "entry text is zero-terminated";
        EXPECT_EQ(e->Parsed, 0) << "entries are parsed only when needed";
    }
    // An entry runs to the CR of the line before the next header; the LF is left out.
    EXPECT_EQ(d[1].text.substr(0, 14), "[76703,4354]  ");
    // The \r\n\r ending shows a blank line inside the entry whose LF is left to the next header's
    // line.
    EXPECT_TRUE(endsWith(d[1].text, "viewer.\r\n\r")) << d[1].text;
    EXPECT_TRUE(endsWith(d[2].text, "book.\r\n\r")) << d[2].text;
    EXPECT_EQ(run.state.FileSize, 746);
}

// Each history item is "position:text"; once the section file is read, its dots are overwritten
// with blanks of the same width.
TEST_F(ReaderTest, ProgressDialogShowsTheReadingSteps) {
    const std::string cat = dir.copy(dataFile("twocaps.cat"));
    dir.copy(dataFile("twocaps.sec"));
    ASSERT_TRUE(run.read(cat, true, dir.path()));
    ASSERT_EQ(run.host.progresses.size(), 1u);
    const auto& p = *run.host.lastProgress();
    EXPECT_EQ(p.caption, "-- Reading --");
    EXPECT_EQ(p.history, (std::vector<std::string>{"top:Sections...", "top:Sections   ",
                                                   "middle:Catalog..."}));
    EXPECT_TRUE(p.closed);
    EXPECT_FALSE(p.cancelDisabled);

    // Neither in the section directory nor beside the catalog.
    std::filesystem::remove(dir.file("twocaps.sec"));
    ReadRun without;
    // The section directory does not exist and the file beside the catalog was removed, so
    // "(None)" replaces the dots.
    ASSERT_TRUE(without.read(cat, true, dir.path() + "/none"));
    EXPECT_EQ(
        without.host.lastProgress()->history,
        (std::vector<std::string>{"top:Sections...", "top:Sections (None)", "middle:Catalog..."}));
}

// As WinCIS the "LIB" lines are not headers: they stay inside the entries' text and no closing
// header starts a new session.
TEST_F(ReaderTest, TheSameFileReadAsWincisKeepsLibraryHeadersAsEntryText) {
    const std::string cat = dir.copy(dataFile("twocaps.cat"));
    ASSERT_TRUE(run.read(cat, false));
    EXPECT_EQ(run.state.entries.count(), 3);
    EXPECT_EQ(sessionsOf(run), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(run.state.SessionCounter, 0);
    const std::string second = run.text(1);
    // The \b after "LIB 3 !" is part of the closing header line and is kept unchanged in the text.
    EXPECT_NE(second.find("\r\nLIB 3 !\b\r\nLIB 7\r\n!LONG!\r\n\r"), std::string::npos);
    EXPECT_NE(run.text(2).find("LIB 7 !\b\r\n\r\n"), std::string::npos);
}

// Three "<" headers give three titles, but only two session numbers are used by entries, so the
// counter ends at 1.
TEST_F(ReaderTest, WincisSessionHeadersCountOnlySessionsWithEntries) {
    const std::string lbr = dir.copy(dataFile("wincis.lbr"));
    ASSERT_TRUE(run.read(lbr, false));
    EXPECT_EQ(sessionsOf(run), (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(libsOf(run), (std::vector<int>{3, 3, 7}));
    EXPECT_EQ(run.state.SessionCounter, 1);
    EXPECT_EQ(titlesOf(run.state),
              (std::vector<std::string>{"<IBMNET Library 3 captured 05-Mar-93 21:10>\r\n",
                                        "<IBMNET Library 7 captured 06-Mar-93 20:02>\r\n",
                                        "<IBMNET Library 9 captured 06-Mar-93 20:05>\r\n"}));

    // Under TapCIS the same "<" lines are ordinary text.
    ReadRun tapcis;
    ASSERT_TRUE(tapcis.read(lbr, true));
    EXPECT_TRUE(tapcis.state.sessions.isEmpty());
    EXPECT_EQ(sessionsOf(tapcis), (std::vector<int>{0, 0, 0}));
    EXPECT_NE(tapcis.text(1).find("\r\n<IBMNET Library 7"), std::string::npos);
}

// The title has 121 characters ("<" and 120 t's) and is cut to its first 99; the second header
// ends at a bare CR, which stays in the title.
TEST_F(ReaderTest, SessionHeaderSetsLibraryZeroAndKeepsAtMost99Characters) {
    const std::string title = "<" + std::string(120, 't');
    const std::string cat = dir.write("long.lbr", title +
                                                      "\r\n[1]\r\nA.ZIP 01-Jan-93 1\r\n\r\n"
                                                      "<x\r[2]\r\n\r\n");
    ASSERT_TRUE(run.read(cat, false));
    EXPECT_EQ(titlesOf(run.state), (std::vector<std::string>{title.substr(0, 99), "<x\r"}));
    // A session header resets the running library to 0, so neither entry gets a library from an
    // earlier header.
    EXPECT_EQ(libsOf(run), (std::vector<int>{0, 0}));
    EXPECT_EQ(sessionsOf(run), (std::vector<int>{0, 1}));
}

TEST_F(ReaderTest, ClosingHeaderAtTheVeryEndIsNotActedOn) {
    const std::string bytes = test::readFile(dataFile("twocaps.cat"));
    ASSERT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    // Dropping the last CR LF removes the blank line after the final closing header.
    const std::string cut = bytes.substr(0, bytes.size() - 2);  // ends "LIB 7 !\b\r\n"

    ASSERT_TRUE(run.read(dir.write("cut.cat", cut), true));
    // The final header is not processed as a header, so the counter ends one lower, yet each entry
    // keeps its session number.
    EXPECT_EQ(run.state.SessionCounter, 0) << "one lower than with the blank line after it";
    // The last entry of the file runs to the end of the data.
    EXPECT_TRUE(endsWith(run.text(2), "book.\r\n\r\nLIB 7 !\b\r\n")) << run.text(2);
    EXPECT_EQ(sessionsOf(run), (std::vector<int>{0, 0, 1}));
}

// Only the two characters after "LIB " are read: "LIB 123" gives 12, a blank before a single digit
// is allowed, and a non-digit first character gives 0.
TEST_F(ReaderTest, LibraryHeaderNumberComesFromTheTwoCharactersAfterLib) {
    struct Case {
        const char* header;
        int lib;
    };
    const Case cases[] = {{"LIB 3", 3},  {"LIB 12", 12}, {"LIB 123", 12}, {"LIB  7", 7},
                          {"LIB 3x", 3}, {"LIB ", 0},    {"LIB x5", 0},   {"LIB 05 !", 5}};
    for (const Case& c : cases) {
        ReadRun r;
        // Starting from 99 shows that a header overrides the running number, while a line that is
        // not a header leaves it at 99.
        r.state.RunningLibNo = 99;
        // entryText with -1 writes an entry without a "Lib:" field, so the library can only come
        // from the header line.
        const std::string cat = dir.write("h.cat", std::string(c.header) + "\r\n!LONG!\r\n" +
                                                       entryText("1,1", "A.ZIP", -1) + "\r\n");
        ASSERT_TRUE(r.read(cat, true)) << c.header;
        EXPECT_EQ(libsOf(r), std::vector<int>{c.lib}) << c.header;
    }
    // Not a header: case matters and the blank belongs to it.
    for (const char* line : {"Lib 5", "LIB5", "LIBRARY 5", " LIB 5"}) {
        ReadRun r;
        r.state.RunningLibNo = 99;
        const std::string cat =
            dir.write("h.cat", std::string(line) + "\r\n" + entryText("1,1", "A.ZIP", -1) + "\r\n");
        ASSERT_TRUE(r.read(cat, true)) << line;
        EXPECT_EQ(libsOf(r), std::vector<int>{99}) << line;
    }
}

// Traced: 5 carries over into A; B's field gives 12, which C keeps; "  0042" gives 42; 99999 is
// held to 32767; "x" gives 0; a bare "Lib:" at the end of the file gives -1 and counts as no
// field.
TEST_F(ReaderTest, LibFieldSetsTheRunningLibraryNumber) {
    // The running number starts from where the caller left it, follows "Lib:" fields and
    // becomes -1 for a field with nothing after it.
    const std::string cat = dir.write(
        "lib.cat", entryText("1,1", "A.ZIP", -1) + entryText("1,2", "B.ZIP", 12) +
                       entryText("1,3", "C.ZIP", -1) + "[1,4] Lib:  0042\r\nD.ZIP\r\n" +
                       "[1,5] Lib: 99999\r\n\r\n" + "[1,6] Lib: x\r\n\r\n" + "[1,7]\r\nLib:");
    run.state.RunningLibNo = 5;
    ASSERT_TRUE(run.read(cat, true));
    EXPECT_EQ(libsOf(run), (std::vector<int>{5, 12, 12, 42, 32767, 0, -1}));
    std::vector<int> has;
    for (const auto& d : run.digest()) has.push_back(d.hasLibField);
    EXPECT_EQ(has, (std::vector<int>{0, 1, 0, 1, 1, 1, 0}));
}

// The LF after "x" ends no line, so "[3]" is not at a line start and stays inside the second
// entry, which runs to the end of the data.
TEST_F(ReaderTest, LineEnds) {
    // A CR alone ends a line; an LF that does not follow a CR is an ordinary character.
    const std::string cat = dir.write("ends.cat", "[1]\rA\r\n[2]\rx\n[3]\r\nC\r\n");
    ASSERT_TRUE(run.read(cat, true));
    EXPECT_EQ(run.state.entries.count(), 2);
    EXPECT_EQ(run.text(0), "[1]\rA\r");
    EXPECT_EQ(run.text(1), "[2]\rx\n[3]\r\nC\r\n");
}

// Each case has damaged - 2 junk bytes plus 0x7F and 0xE9; for 51 that is 49 + 2 = 51 damaged
// bytes, one over the limit of 50, so only that case sets the flag.
TEST_F(ReaderTest, DamagedBytesBecomeBlanksAndMoreThanFiftySetTheFlag) {
    // Two damaged bytes are fixed (0x7F, 0xE9); the rest are 0x1A and 0x00.
    for (int damaged : {2, 50, 51}) {
        std::string junk;
        // Even positions get a zero byte and odd ones 0x1A, so both kinds of junk are counted.
        for (int i = 0; i < damaged - 2; ++i) junk += i % 2 ? '\x1a' : '\x00';
        ReadRun r;
        const std::string cat =
            dir.write("d.cat", entryText("1,1", "A.ZIP", 1, 0, "Bad:" + junk + ":\x08:\x7f\xe9") +
                                   entryText("1,2", "B.ZIP", 1));
        ASSERT_TRUE(r.read(cat, true)) << damaged;
        EXPECT_EQ(r.corruption, damaged > 50 ? 1 : 0) << damaged;
        const std::string t = r.text(0);
        // Every damaged byte turns into one blank while the backspace is kept, so the length of
        // the text does not change.
        EXPECT_NE(t.find("Bad:" + std::string(damaged - 2, ' ') + ":\x08:  \r\n"),
                  std::string::npos)
            << damaged;
    }
}

// The lengths bracket the limit: up to 1000 characters the entry loads whole, at 1001 it is
// dropped and the corruption flag is set.
TEST_F(ReaderTest, EntryOfAThousandCharactersLoadsOneMoreIsDropped) {
    for (std::size_t length : {999u, 1000u, 1001u}) {
        const std::string head =
            "[70000,1]  Lib: 4\r\nF.ZIP/Bin  Bytes: 1, Count: 1, 01-Jan-93\r\n";
        // The x's fill the gap so that, with the closing CR, the entry is exactly length bytes;
        // the LF that follows belongs to the next line.
        const std::string big = head + std::string(length - head.size() - 1, 'x') + "\r";
        ASSERT_EQ(big.size(), length);
        ReadRun r;
        const std::string cat = dir.write("big.cat", big + "\n" + entryText("1,2", "B.ZIP", -1));
        ASSERT_TRUE(r.read(cat, true)) << length;
        if (length <= 1000) {
            EXPECT_EQ(r.state.entries.count(), 2) << length;
            EXPECT_EQ(r.text(0), big);
            EXPECT_EQ(r.corruption, 0) << length;
        } else {
            ASSERT_EQ(r.state.entries.count(), 1) << length;
            EXPECT_EQ(r.text(0).substr(0, 5), "[1,2]");
            // The dropped entry used no sequence number, so the next entry still gets 0.
            EXPECT_EQ(r.digest()[0].seqNo, 0);
            EXPECT_EQ(r.corruption, 1);
            // The dropped entry's "Lib:" never counted; the running number stays.
            EXPECT_EQ(r.digest()[0].libNo, 0);
        }
    }
}

// Every case fails with #697, resets the session counter (set to 3 here) to 0 and closes the
// progress dialog.
TEST_F(ReaderTest, FilesWithoutEntriesGive697) {
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty file", ""},
        {"no id line", "LIB 3\r\n!LONG!\r\nJust some text\r\n"},
        {"id line not at a line start", "text [1,1]\r\nmore\r\n"},
        {"the only id line is the last line", "LIB 3\r\n[1,1]\r\n"},
    };
    for (const auto& [what, bytes] : cases) {
        ReadRun r;
        r.state.SessionCounter = 3;
        EXPECT_FALSE(r.read(dir.write("e.cat", bytes), true)) << what;
        EXPECT_EQ(r.codes(), std::vector<std::string>{"#697"}) << what;
        EXPECT_EQ(
            r.host.boxes[0].text,
            "No catalog entries found\rFile may not be a catalog file.\r\rCanceling operation.");
        EXPECT_EQ(r.state.SessionCounter, 0) << what;
        EXPECT_FALSE(r.host.progressOpen()) << what;
    }
    // Session headers alone are no entries either.
    ReadRun w;
    EXPECT_FALSE(w.read(dir.write("s.lbr", "<one>\r\n<two>\r\n\r\n"), false));
    EXPECT_EQ(w.codes(), std::vector<std::string>{"#697"});
}

// A TapCIS capture marked "!SHORT!" stops the read with #699 and leaves no entries.
TEST_F(ReaderTest, ShortDescriptionsGive699AndLoadNothing) {
    ASSERT_FALSE(run.read(dir.copy(dataFile("short.cat")), true));
    EXPECT_EQ(run.codes(), std::vector<std::string>{"#699"});
    EXPECT_EQ(run.host.boxes[0].text,
              "Short descriptions found.\rCannot load catalog file.\r\rCanceling operation.");
    EXPECT_TRUE(run.state.entries.isEmpty());
    EXPECT_FALSE(run.host.progressOpen());

    // Entries read before the short capture stay (an append keeps them).
    ReadRun later;
    const std::string cat =
        dir.write("later.cat", entryText("1,1", "A.ZIP", 2) + "LIB 2 !\b\r\nLIB 4\r\n!SHORT!\r\n" +
                                   entryText("1,2", "B.ZIP", 4));
    // The first entry was loaded before the "!SHORT!" capture was reached and is kept, though the
    // read fails.
    ASSERT_FALSE(later.read(cat, true));
    EXPECT_EQ(later.codes(), std::vector<std::string>{"#699"});
    EXPECT_EQ(later.state.entries.count(), 1);

    // Under WinCIS nothing about it is special.
    ReadRun wincis;
    EXPECT_TRUE(wincis.read(dir.copy(dataFile("short.cat")), false));
}

// The second read of the same file appends: its session numbers go on from the counter the first
// read left (1), and sequence numbers go on from 3.
TEST_F(ReaderTest, AppendContinuesSessionsAndSequenceNumbers) {
    const std::string cat = dir.copy(dataFile("twocaps.cat"));
    ASSERT_TRUE(run.read(cat, true));
    // The flag is set by hand between the reads to show that the next read clears it.
    run.corruption = 1;
    ASSERT_TRUE(run.read(cat, true));
    EXPECT_EQ(run.state.entries.count(), 6);
    EXPECT_EQ(sessionsOf(run), (std::vector<int>{0, 0, 1, 1, 1, 2}));
    std::vector<int> seq;
    for (const auto& d : run.digest()) seq.push_back(d.seqNo);
    EXPECT_EQ(seq, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(run.state.SessionCounter, 2);
    EXPECT_EQ(run.corruption, 0) << "every read resets the flag";
}

// Entries share the catalog's memory: an append that needs more of it adds blocks and leaves
// the entries read before where they were; a failed read gives all of it back.
TEST_F(ReaderTest, AnAppendAddsMemoryAndLeavesTheEarlierEntriesInPlace) {
    std::string text;
    // 2500 entries are enough to need more memory blocks on a second read of the same file.
    for (int i = 0; i < 2500; ++i) text += entryText("1," + std::to_string(i), "A.ZIP", 1, 400);
    const std::string cat = dir.write("big.cat", text);
    ASSERT_TRUE(run.read(cat, false));
    ASSERT_EQ(run.state.entries.count(), 2500);
    const std::size_t blocks = run.state.memory.blockCount();
    const std::vector<test::EntryDigest> before = run.digest();
    const char* firstText = run.state.entries.at(0)->Lines[0];

    ASSERT_TRUE(run.read(cat, false));
    ASSERT_EQ(run.state.entries.count(), 5000);
    EXPECT_GT(run.state.memory.blockCount(), blocks);
    // The first entry's text pointer is the same after the append, so the append added new blocks
    // instead of moving the earlier text.
    EXPECT_EQ(run.state.entries.at(0)->Lines[0], firstText);
    const std::vector<test::EntryDigest> after = run.digest();
    EXPECT_TRUE(std::equal(before.begin(), before.end(), after.begin()));
    EXPECT_EQ(after[2500].text, before[0].text);
    EXPECT_EQ(after[2500].seqNo, 2500);

    // Cancelling the third read empties the entries and returns every memory block, including
    // those that held the earlier reads.
    run.host.cancelAtPump(3);
    ASSERT_FALSE(run.read(cat, false));
    EXPECT_TRUE(run.state.entries.isEmpty());
    EXPECT_EQ(run.state.memory.blockCount(), 0u);
}

// Counts each kind of notification the reader sends, for comparison with the expected numbers.
class CountingObserver : public ReaderObserver {
public:
    void sessionCounterChanged() override { ++sessions; }
    void entryCountChanged() override { ++entries; }
    void libraryChanged() override { ++libraries; }
    int sessions = 0, entries = 0, libraries = 0;
};

TEST_F(ReaderTest, ObserverHearsOfEveryNewEntryAndSessionChange) {
    CountingObserver observer;
    ASSERT_TRUE(run.read(dir.copy(dataFile("twocaps.cat")), true, "", realFileSystem(), &observer));
    EXPECT_EQ(observer.entries, 3);
    // One library notification for each of the three entries.
    EXPECT_EQ(observer.libraries, 3);
    // Once per entry, twice for the closing headers, once after the final adjustment.
    EXPECT_EQ(observer.sessions, 3 + 2 + 1);
}

// Failure rows: each reports once, leaves no progress dialog open and fails.
TEST_F(ReaderTest, FileSystemFailuresAreReportedWithTheFileName) {
    const std::string cat = dir.copy(dataFile("twocaps.cat"));
    struct Case {
        Op op;
        int nth;
        int code;
        int closes;  // the catalog is closed on every path that opened it
    };
    // When the open itself fails, nothing needs closing, so that row expects no close call.
    const Case cases[] = {{Op::Open, 1, 5, 0},
                          {Op::Size, 1, 31, 1},
                          {Op::Seek, 1, 25, 1},
                          {Op::Read, 1, 30, 1},
                          {Op::Close, 1, 31, 1}};
    for (const Case& c : cases) {
        FaultFileSystem fs;
        fs.failNth(c.op, c.nth, c.code);
        ReadRun r;
        // The section directory does not exist, so only the catalog is read through fs.
        EXPECT_FALSE(r.read(cat, true, "/nonexistent", fs)) << c.code;
        EXPECT_EQ(r.codes(), std::vector<std::string>{"#" + std::to_string(c.code)});
        EXPECT_NE(r.host.boxes[0].text.find("'" + cat + "'"), std::string::npos);
        EXPECT_EQ(fs.calls(Op::Close), c.closes) << c.code;
        EXPECT_FALSE(r.host.progressOpen()) << c.code;
    }
}

TEST_F(ReaderTest, MissingFileGivesCode2AndMissingDirectoryCode3) {
    // A missing file gives #2, while a file in a missing directory gives #3.
    ASSERT_FALSE(run.read(dir.file("absent.cat"), true));
    EXPECT_EQ(run.codes(), std::vector<std::string>{"#2"});
    EXPECT_EQ(run.host.boxes[0].text,
              "File or Path not found\r'" + dir.file("absent.cat") + "'\r\rCanceling operation.");
    ReadRun r;
    ASSERT_FALSE(r.read(dir.file("nodir/absent.cat"), true));
    EXPECT_EQ(r.codes(), std::vector<std::string>{"#3"});
}

// The failure comes before anything is changed: the library added beforehand stays, and the
// corruption flag is not reset to 0.
TEST_F(ReaderTest, ProgressDialogThatCannotBeCreatedGives679) {
    run.host.failProgressCreation();
    run.state.libraries.addAt(new TLibObject("Kept"), 1);
    ASSERT_FALSE(run.read(dir.copy(dataFile("twocaps.cat")), true));
    EXPECT_EQ(run.codes(), std::vector<std::string>{"#679"});
    EXPECT_EQ(run.host.boxes[0].text,
              "Insufficient memory.  Terminating catalog read.\r\rCanceling operation.");
    EXPECT_TRUE(run.state.entries.isEmpty());
    EXPECT_EQ(run.state.libraries.count(), 1) << "nothing was changed";
    EXPECT_EQ(run.corruption, 7);
}

// Claims the catalog is larger than it is, as when the file shrinks while it is read.
class ShrinkingFileSystem : public FaultFileSystem {
public:
    // Reports 100000 bytes more than the file holds, while passing on the error code from the real
    // size call.
    int size(Handle h, std::int64_t& out) override {
        const int err = FaultFileSystem::size(h, out);
        out += 100000;
        return err;
    }
};

// A read that returns fewer bytes than asked ends the reading: one read call, and all three
// entries are still found.
TEST_F(ReaderTest, AFileShorterThanItsSizeStillEndsTheRead) {
    ShrinkingFileSystem fs;
    ASSERT_TRUE(run.read(dir.copy(dataFile("twocaps.cat")), true, "/nonexistent", fs));
    EXPECT_EQ(run.state.entries.count(), 3);
    EXPECT_EQ(fs.calls(Op::Read), 1);
}

TEST_F(ReaderTest, CancelEmptiesAllArraysAndGives705) {
    const std::string cat = dir.copy(dataFile("twocaps.cat"));
    dir.copy(dataFile("twocaps.sec"));
    // Pumps: after the dialog opens, after the section file, then the first block's poll.
    run.host.cancelAtPump(3);
    // A session present before the read is cleared by the cancel as well.
    run.state.sessions.add(new TSessionObject("<old>\r\n"));
    ASSERT_FALSE(run.read(cat, true, dir.path()));
    EXPECT_EQ(run.codes(), std::vector<std::string>{"#705"});
    EXPECT_EQ(run.host.boxes[0].text, "Operator canceled\r\r\r\rCanceling operation.");
    EXPECT_TRUE(run.state.entries.isEmpty());
    EXPECT_TRUE(run.state.libraries.isEmpty());
    EXPECT_TRUE(run.state.sessions.isEmpty());
    EXPECT_FALSE(run.host.progressOpen());
}

}  // namespace
}  // namespace shelvo

namespace shelvo {
namespace {

// How TapCIS closing headers move the session counter: a break needs an entry since the last
// one, and the closing header of the last capture is taken back only when there was one.
TEST(ReaderSessionsTest, ClosingHeadersAndTheSessionCounter) {
    struct Case {
        const char* name;
        std::string body;
        std::vector<int> sessions;
        int counter;
    };
    // Both entries carry "Lib: 3", so they match the "LIB 3 !" closing headers.
    const std::string a = test::entryText("1,1", "A.ZIP", 3);
    const std::string b = test::entryText("1,2", "B.ZIP", 3);
    const Case cases[] = {
        {"one closing header", a + "LIB 3 !\r\n" + b + "LIB 3 !\r\n\r\n", {0, 1}, 1},
        {"two closing headers in a row break once",
         a + "LIB 3 !\r\nLIB 3 !\r\n" + b + "LIB 3 !\r\n\r\n",
         {0, 1},
         1},
        {"no closing header at all", a + b, {0, 0}, 0},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        test::ReadRun run;
        ASSERT_TRUE(run.read(dir.write("s.cat", c.body), true)) << c.name;
        std::vector<int> sessions;
        for (const auto& d : run.digest()) sessions.push_back(d.sessionNo);
        EXPECT_EQ(sessions, c.sessions) << c.name;
        EXPECT_EQ(run.state.SessionCounter, c.counter) << c.name;
    }
}

// The first read loads names from the section file; the second catalog has none beside it.
TEST(ReaderSessionsTest, AnAppendWithoutSectionNamesDropsTheOldNames) {
    test::TempDir dir;
    const std::string first = dir.copy(test::dataFile("twocaps.cat"));
    dir.copy(test::dataFile("twocaps.sec"));
    test::ReadRun run;
    ASSERT_TRUE(run.read(first, true, dir.path()));
    ASSERT_FALSE(run.state.libraries.isEmpty());
    // The second catalog has no section file: the names of the first do not belong to it.
    const std::string second = dir.write("other.cat", test::entryText("1,9", "C.ZIP", 3));
    // Appending a catalog without a section file clears the library names of the first.
    ASSERT_TRUE(run.read(second, true, dir.path()));
    EXPECT_TRUE(run.state.libraries.isEmpty());
}

}  // namespace
}  // namespace shelvo
