/*
 * Reads catalogs that span more than one piece of the read and checks that the result does not
 * depend on where a piece boundary falls. Each read writes the bytes to a temporary file, runs
 * them through a fresh ReadRun and gathers an Outcome: entry digests, session titles, reported
 * codes, session counter, damage flag and success flag. sweepBoundary puts padding of kChunkSize
 * minus k bytes ahead of a body, so the first boundary lands k bytes into it, for every k. The
 * remaining tests cover damage counted per piece, entries too large for a piece, cancelling, a
 * failed later read and entry order across many pieces.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CatalogText.h"
#include "FaultFileSystem.h"
#include "ReadRun.h"
#include "TempDir.h"
#include "catfile/CatalogReader.h"

// Catalogs larger than one piece of the read: where the piece boundaries fall must change
// nothing but the per-piece damage count.
namespace shelvo {
namespace {

using test::entryText;
using test::padding;
using test::ReadRun;
using test::TempDir;

// The defaulted operator== compares all six fields, so one ASSERT_EQ in sweepBoundary fails if the
// boundary changes any of them.
struct Outcome {
    std::vector<test::EntryDigest> entries;
    std::vector<std::string> titles;
    std::vector<std::string> codes;
    int sessionCounter;
    int corruption;
    bool ok;
    bool operator==(const Outcome&) const = default;
};

// A new ReadRun per call means nothing carries over between reads, while chunk.cat is rewritten in
// the same directory each time. ok is taken from run.ok; the value read returns is not used.
Outcome readBytes(const TempDir& dir, const std::string& bytes, bool tapcis) {
    ReadRun run;
    run.read(dir.write("chunk.cat", bytes), tapcis);
    Outcome o{run.digest(), {}, run.codes(), run.state.SessionCounter, run.corruption, run.ok};
    for (std::int32_t i = 0; i < run.state.sessions.count(); ++i) {
        o.titles.push_back(run.state.sessions.at(i)->title());
    }
    return o;
}

// Reads body alone and then behind paddings that put the first boundary at every byte of the
// body; every read must give the same outcome.
void sweepBoundary(const std::string& body, bool tapcis, const Outcome& expected) {
    TempDir dir;
    ASSERT_EQ(readBytes(dir, body, tapcis), expected) << "body alone";
    // k runs up to body.size() inclusive, so the boundary also falls just after the body's last
    // byte. The failure message shows up to 20 bytes, starting 10 before the boundary.
    for (std::size_t k = 0; k <= body.size(); ++k) {
        const std::string pad = padding(kChunkSize - k);
        ASSERT_EQ(readBytes(dir, pad + body, tapcis), expected)
            << "boundary " << k << " bytes into: " << body.substr(k > 10 ? k - 10 : 0, 20);
    }
}

// The header lines between and after the two entries must each act exactly once: SessionCounter
// ends at 1 and no code is reported. The first entry's expected text drops the last byte of e1,
// while the second entry keeps its text through its final byte.
TEST(ReaderChunksTest, TapcisHeadersAndEntriesOnABoundaryActOnce) {
    const std::string e1 = entryText("1,1", "A.ZIP", 2);
    const std::string e2 = entryText("1,2", "B.ZIP", -1);
    const std::string body = e1 + "LIB 5 !\b\r\nLIB 6\r\n!LONG!\r\n\r\n" + e2 + "LIB 6 !\b\r\n\r\n";
    Outcome expected{
        {{e1.substr(0, e1.size() - 1), 2, 0, 1, 0}, {e2.substr(0, e2.size() - 1), 6, 1, 0, 1}},
        {},
        {},
        1,
        0,
        true};
    sweepBoundary(body, true, expected);
}

// With tapcis false, "LIB 9" is not a header, so it stays in the second entry's text, and the
// expected library field there is 0. The three session titles keep their CRLF.
TEST(ReaderChunksTest, WincisSessionHeadersOnABoundaryActOnce) {
    const std::string e1 = entryText("1,1", "A.ZIP", 2);
    const std::string e2 = entryText("1,2", "B.ZIP", -1);
    const std::string body = "<one>\r\n" + e1 + "<two>\r\n<three>\r\n" + e2 + "LIB 9\r\n";
    Outcome expected{{{e1.substr(0, e1.size() - 1), 2, 0, 1, 0}, {e2 + "LIB 9\r\n", 0, 1, 0, 1}},
                     {"<one>\r\n", "<two>\r\n", "<three>\r\n"},
                     {},
                     1,
                     0,
                     true};
    sweepBoundary(body, false, expected);
}

// The read fails with code #699, SessionCounter stays 0, and only the entry before the headers is
// kept, wherever the boundary falls.
TEST(ReaderChunksTest, ShortCaptureIsRefusedWhereverTheBoundaryFalls) {
    const std::string e1 = entryText("1,1", "A.ZIP", 2);
    const std::string body =
        e1 + "LIB 5 !\b\r\nLIB 6\r\n!SHORT!\r\n" + entryText("1,2", "B.ZIP", 6);
    Outcome expected{{{e1.substr(0, e1.size() - 1), 2, 0, 1, 0}}, {}, {"#699"}, 0, 0, false};
    sweepBoundary(body, true, expected);
}

// Entries without damage, each about 500 bytes, with distinct ids.
std::string filler(int count) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        out += entryText("7," + std::to_string(i), "F" + std::to_string(i) + ".ZIP", 1, 300);
    }
    return out;
}

// Damage is counted per piece against a limit. The first piece holds 30 bytes of 0x1a, and the
// last piece holds the late entry's bytes. 30 plus 30 is 60 over the whole file but still gives
// flag 0. 50 in the last piece also gives 0, while 51 gives 1, so only a count above 50 within a
// single piece marks the file. The expected 162 entries are the early entry, 160 filler entries
// and Z.
TEST(ReaderChunksTest, DamageIsCountedPerPiece) {
    TempDir dir;
    const std::string thirty(30, '\x1a');
    const std::string early = entryText("1,1", "A.ZIP", 1, 0, "early" + thirty);
    struct Case {
        const char* what;
        std::string late;
        int flag;
    };
    const Case cases[] = {
        {"30 in each piece", thirty, 0},
        {"50 in the last piece", std::string(50, '\x01'), 0},
        {"51 in the last piece", std::string(51, '\x01'), 1},
    };
    for (const Case& c : cases) {
        const std::string bytes = early + filler(160) + entryText("1,2", "Z.ZIP", 1, 0, c.late);
        // This guarantees that the late entry's damage falls in a later piece than the early
        // entry's.
        ASSERT_GT(bytes.size(), kChunkSize + 2000);
        const Outcome o = readBytes(dir, bytes, true);
        EXPECT_TRUE(o.ok) << c.what;
        EXPECT_EQ(o.entries.size(), 162u) << c.what;
        EXPECT_EQ(o.corruption, c.flag) << c.what;
    }
}

// The giant entry is longer than a whole piece and is dropped. B becomes the first entry, with
// seqNo 0, and the loss raises the damage flag. In the second read, a line of 2*kChunkSize+10
// bytes with no CR loses only the [1,1] entry. B, as the file's last entry, keeps every byte.
TEST(ReaderChunksTest, AnEntryThatFillsAWholePieceIsSkippedAndTheReadGoesOn) {
    TempDir dir;
    std::string giant = "[9,9]  Lib: 4\r\n";
    while (giant.size() < kChunkSize + 5000) giant += std::string(70, 'y') + "\r\n";
    const std::string b = entryText("1,2", "B.ZIP", -1);
    const Outcome o = readBytes(dir, giant + b + entryText("1,3", "C.ZIP", 5), true);
    EXPECT_TRUE(o.ok);
    ASSERT_EQ(o.entries.size(), 2u);
    EXPECT_EQ(o.entries[0].text, b.substr(0, b.size() - 1));
    EXPECT_EQ(o.entries[0].seqNo, 0);
    EXPECT_EQ(o.entries[0].libNo, 0) << "the lost entry's Lib: field never counted";
    EXPECT_EQ(o.corruption, 1) << "a lost entry marks the file as damaged";

    // A line longer than two pieces without any CR.
    const std::string lineless = "[1,1]\r\n" + std::string(2 * kChunkSize + 10, 'z') + "\r\n" + b;
    const Outcome l = readBytes(dir, lineless, true);
    EXPECT_TRUE(l.ok);
    ASSERT_EQ(l.entries.size(), 1u);
    EXPECT_EQ(l.entries[0].text, b);
}

// A full read is done first to count the host's pumps, and the second read cancels halfway through
// that count. Cancelling reports #705, leaves no entries and closes the progress display.
TEST(ReaderChunksTest, CancelDuringALongReadEmptiesEverything) {
    TempDir dir;
    const std::string cat = dir.write("long.cat", "LIB 1\r\n!LONG!\r\n" + filler(300));
    ReadRun full;
    ASSERT_TRUE(full.read(cat, true));
    ASSERT_EQ(full.state.entries.count(), 300);

    ReadRun run;
    run.host.cancelAtPump(full.host.pumps / 2);
    ASSERT_FALSE(run.read(cat, true));
    EXPECT_EQ(run.codes(), std::vector<std::string>{"#705"});
    EXPECT_TRUE(run.state.entries.isEmpty());
    EXPECT_FALSE(run.host.progressOpen());
}

// failNth makes the second read call fail with 30, which is reported as #30. The catalog is still
// closed exactly once, and progress is closed.
TEST(ReaderChunksTest, ReadFailureInALaterPieceIsReported) {
    TempDir dir;
    const std::string cat = dir.write("long.cat", filler(300));
    FaultFileSystem fs;
    fs.failNth(FaultFileSystem::Op::Read, 2, 30);
    ReadRun run;
    ASSERT_FALSE(run.read(cat, true, "/nonexistent", fs));
    EXPECT_EQ(run.codes(), std::vector<std::string>{"#30"});
    EXPECT_EQ(fs.calls(FaultFileSystem::Op::Close), 1);
    EXPECT_FALSE(run.host.progressOpen());
}

// The prefix length 4 + digits(i) covers "[7," plus the digits plus "]"; for i = 123 that is 7
// characters, "[7,123]". SeqNo must equal the index across every piece.
TEST(ReaderChunksTest, ManyEntriesKeepTheirOrderAcrossPieces) {
    TempDir dir;
    const std::string cat = dir.write("many.cat", filler(400));
    ReadRun run;
    ASSERT_TRUE(run.read(cat, true));
    ASSERT_EQ(run.state.entries.count(), 400);
    for (std::int32_t i = 0; i < 400; ++i) {
        ASSERT_EQ(run.text(i).substr(0, 4 + std::to_string(i).size()),
                  "[7," + std::to_string(i) + "]");
        ASSERT_EQ(run.state.entries.at(i)->SeqNo, i);
    }
}

}  // namespace
}  // namespace shelvo
