#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CatalogText.h"
#include "ReadRun.h"
#include "TempDir.h"
#include "catfile/CatalogReader.h"

// Entries and headers that meet the end of a piece of the read: an entry no piece can hold,
// damage in bytes that are read twice, and a "!SHORT!" cut by the piece end.
namespace shelvo {
namespace {

using test::entryRecord;
using test::entryText;
using test::ReadRun;
using test::TempDir;

// An entry of about size bytes: its id line, then lines of 70 characters.
std::string bigEntry(std::size_t size) {
    std::string text = "[9,9]  Lib: 1\r\n";
    while (text.size() + 72 <= size) text += std::string(70, 'y') + "\r\n";
    return text;
}

std::string capture(const std::string& entries) {
    return "LIB 1\r\n!LONG!\r\n\r\n" + entries + "LIB 1 !\b\r\n";
}

TEST(ReaderPieceEndTest, ALostEntryCountsForItsSessionWhateverLostIt) {
    TempDir dir;
    const struct {
        const char* what;
        std::string lost;
    } cases[] = {
        {"over 1,000 characters", bigEntry(1500)},
        {"larger than a piece", bigEntry(70000)},
        {"an id line larger than a piece", "[9,9] " + std::string(kChunkSize + 1000, 'z') + "\r\n"},
    };
    for (const auto& c : cases) {
        ReadRun run;
        ASSERT_TRUE(run.read(dir.write("three.cat", capture(entryRecord(1)) + capture(c.lost) +
                                                        capture(entryRecord(3)) + "\r\n"),
                             true))
            << c.what;
        ASSERT_EQ(run.state.entries.count(), 2) << c.what;
        EXPECT_EQ(run.state.entries.at(1)->SessionNo, 2) << c.what;
        EXPECT_EQ(run.state.SessionCounter, 2) << c.what;
        EXPECT_EQ(run.corruption, 1) << c.what << ": a lost entry marks the file as damaged";
    }
}

TEST(ReaderPieceEndTest, AnIdLineLargerThanAPieceLosesOnlyItsOwnEntry) {
    TempDir dir;
    const std::string a = entryText("1,1", "A.ZIP", 1);
    const std::string b = entryText("1,2", "B.ZIP", 1);
    const std::string giant = "[9,9] " + std::string(kChunkSize + 1000, 'z') + "\r\n\r\n";
    ReadRun run;
    ASSERT_TRUE(run.read(dir.write("id.cat", a + giant + b), true));
    ASSERT_EQ(run.state.entries.count(), 2);
    EXPECT_EQ(run.text(0), a.substr(0, a.size() - 1));
    EXPECT_EQ(run.text(1), b);
    EXPECT_EQ(run.corruption, 1);
}

TEST(ReaderPieceEndTest, DamageReadAgainWithTheOpenEntryCountsOnce) {
    TempDir dir;
    // An entry with 40 damaged bytes straddles the first piece end, so the second piece
    // starts at it; 20 more damaged bytes come later. No piece reads more than 50 for the
    // first time.
    const std::string straddling = entryText("1,1", "A.ZIP", 1, 600, std::string(40, '\x1a'));
    const std::string later = entryText("1,2", "B.ZIP", 1, 0, std::string(20, '\x01'));
    const std::string bytes = test::padding(kChunkSize - 300) + straddling + later;
    ReadRun run;
    ASSERT_TRUE(run.read(dir.write("damage.cat", bytes), true));
    ASSERT_EQ(run.state.entries.count(), 2);
    EXPECT_EQ(run.corruption, 0);
}

TEST(ReaderPieceEndTest, AShortCaptureCutByThePieceEndIsRefusedAfterAnEntryThatStartsThePiece) {
    TempDir dir;
    const std::string head = capture(entryText("1,1", "A.ZIP", 1));
    const std::string header = "LIB 6\r\n";
    // The second piece starts at the big entry and ends k bytes into "!SHORT!".
    for (std::size_t k = 1; k < 7; ++k) {
        std::string big = "[9,9]  Lib: 5\r\n";
        const std::size_t size = kChunkSize - header.size() - k;
        while (big.size() + 144 <= size) big += std::string(70, 'y') + "\r\n";
        big += std::string(size - big.size() - 2, 'y') + "\r\n";
        ASSERT_EQ(big.size(), size);
        const std::string bytes = head + big + header + "!SHORT!\r\n\r\n" +
                                  entryText("1,2", "B.ZIP", 6) + "LIB 6 !\b\r\n";
        ReadRun run;
        EXPECT_FALSE(run.read(dir.write("short.cat", bytes), true)) << k;
        EXPECT_EQ(run.codes(), std::vector<std::string>{"#699"}) << k;
    }
}

// A library header that begins a piece and fills it up to k bytes of "!SHORT!": the header
// cannot wait for the next piece (that piece would begin at it again), so the next piece
// looks for the marker where it begins.
TEST(ReaderPieceEndTest, AShortMarkerCutAfterAHeaderThatStartsThePieceIsSeen) {
    TempDir dir;
    for (std::size_t k = 1; k < 7; ++k) {
        // The first piece begins at the header, the line after it at kChunkSize - k.
        std::string header = "LIB 6 ";
        header += std::string(kChunkSize - k - header.size() - 2, ' ') + "\r\n";
        const std::string bytes =
            header + "!SHORT!\r\n\r\n" + entryText("1,2", "B.ZIP", 6) + "LIB 6 !\b\r\n";
        ReadRun run;
        EXPECT_FALSE(run.read(dir.write("short.cat", bytes), true)) << k;
        EXPECT_EQ(run.codes(), std::vector<std::string>{"#699"}) << k;
        // The same header before "!LONG!" loads.
        std::string longCapture = bytes;
        longCapture.replace(header.size(), 7, "!LONG!\r");
        ReadRun loads;
        EXPECT_TRUE(loads.read(dir.write("long.cat", longCapture), true)) << k;
        EXPECT_EQ(loads.state.entries.count(), 1) << k;
    }
}

// A complete entry followed by a header line longer than a piece: the header ends the entry,
// so the entry is made before the piece ends instead of starting the next piece, which the
// two could not fit in.
TEST(ReaderPieceEndTest, AnEntryBeforeAHeaderLineLargerThanAPieceIsKept) {
    TempDir dir;
    const std::string a = entryText("1,1", "A.ZIP", 1);
    const std::string b = entryText("1,2", "B.ZIP", 1);
    const struct {
        bool tapcis;
        std::string header;
    } cases[] = {
        {true, "LIB 2 " + std::string(kChunkSize + 1000, 'z') + "\r\n"},
        {false, "<" + std::string(kChunkSize + 1000, 'z') + ">\r\n"},
    };
    for (const auto& c : cases) {
        for (const std::size_t before : {std::size_t{0}, kChunkSize / 2}) {
            ReadRun run;
            ASSERT_TRUE(run.read(
                dir.write("long.cat", test::padding(before + 2) + a + c.header + b), c.tapcis))
                << c.tapcis << " " << before;
            ASSERT_EQ(run.state.entries.count(), 2) << c.tapcis << " " << before;
            EXPECT_EQ(run.text(0), a.substr(0, a.size() - 1)) << c.tapcis;
            EXPECT_EQ(run.text(1), b) << c.tapcis;
            EXPECT_EQ(run.corruption, 0) << c.tapcis << ": nothing was lost";
        }
    }
}

}  // namespace
}  // namespace shelvo
