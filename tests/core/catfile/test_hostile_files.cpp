#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "CatalogText.h"
#include "ReadRun.h"
#include "ResizingFileSystem.h"
#include "SpecialFiles.h"
#include "TempDir.h"
#include "catfile/CatalogExport.h"
#include "shell/text/MessageCodes.h"

// Files that are not what a catalog reader expects: devices, FIFOs, files that change size
// while they are read, and names and texts meant to drive a terminal.
namespace shelvo {
namespace {

using test::ReadRun;
using test::TempDir;

using test::ResizingFileSystem;

std::string twoEntries(std::string& first) {
    first = "LIB 2\r\n\r\n" + test::entryText("70000,1", "ONE.ZIP", -1);
    return first + test::entryText("70000,2", "TWO.ZIP", -1) + "LIB 2 !\b\r\n\r\n";
}

// A FIFO blocked the open (the window froze); /dev/zero was read without end. Both are
// refused before any read, with a message naming the file.
TEST(HostileFiles, ACatalogThatIsNoRegularFileIsRefusedAtOnce) {
    TempDir dir;
    for (const test::Special kind : test::allSpecials()) {
        const std::string path = dir.file(std::string("cat-") + test::specialName(kind));
        ASSERT_TRUE(test::makeSpecial(kind, path)) << test::specialName(kind);
        ReadRun run;
        EXPECT_FALSE(run.read(path, true)) << test::specialName(kind);
        ASSERT_EQ(run.host.boxes.size(), 1u) << test::specialName(kind);
        const int expected = kind == test::Special::Directory ? 5 : kMsgNotRegularFile;
        EXPECT_EQ(run.codes(), std::vector<std::string>{"#" + std::to_string(expected)});
        EXPECT_NE(run.host.boxes[0].text.find(path), std::string::npos);
        EXPECT_EQ(run.state.entries.count(), 0);
    }
}

// A section file that is a FIFO leaves the catalog without library names; it never blocks.
TEST(HostileFiles, ASectionFileThatIsAFifoIsPassedOver) {
    TempDir dir;
    std::string first;
    const std::string catalog = dir.write("lib.cat", twoEntries(first));
    ASSERT_TRUE(test::makeSpecial(test::Special::Fifo, dir.file("lib.sec")));
    ReadRun run;
    EXPECT_TRUE(run.read(catalog, true, dir.path()));
    EXPECT_EQ(run.state.entries.count(), 2);
    EXPECT_TRUE(run.state.libraries.isEmpty());
}

// The size at the open bounds the read: what a file gains meanwhile is not read, and that
// is no damage.
TEST(HostileFiles, ACatalogIsReadNoFurtherThanItsSizeAtTheOpen) {
    TempDir dir;
    std::string first;
    const std::string whole = twoEntries(first);
    const std::string catalog = dir.write("grow.cat", whole);
    ResizingFileSystem grown(static_cast<std::int64_t>(first.size()) -
                             static_cast<std::int64_t>(whole.size()));
    ReadRun run;
    ASSERT_TRUE(run.read(catalog, true, "/nonexistent", grown));
    ASSERT_EQ(run.state.entries.count(), 1);
    EXPECT_NE(run.text(0).find("ONE.ZIP"), std::string::npos);
    EXPECT_EQ(run.corruption, 0);
}

// Fewer bytes than the size at the open: the read is not whole, and the catalog is suspect,
// so that a Save asks first.
TEST(HostileFiles, ACatalogThatShrinksDuringTheReadIsSuspect) {
    TempDir dir;
    std::string first;
    const std::string whole = twoEntries(first);
    const std::string catalog = dir.write("shrink.cat", whole);
    for (const std::int64_t missing : {1, 1000, 200000}) {
        ResizingFileSystem shrunk(missing);
        ReadRun run;
        ASSERT_TRUE(run.read(catalog, true, "/nonexistent", shrunk)) << missing;
        EXPECT_EQ(run.state.entries.count(), 2) << missing;
        EXPECT_EQ(run.corruption, 1) << missing;
    }
    ReadRun whole_;
    ASSERT_TRUE(whole_.read(catalog, true));
    EXPECT_EQ(whole_.corruption, 0);
}

// Names from files reach a terminal: an escape sequence would drive it, a line feed would
// forge a line such as "Entries: 9999".
TEST(HostileFiles, InfoShowsControlCharactersVisibly) {
    CatalogSummary s;
    s.entries = 1;
    s.sessions = 1;
    s.libraries.push_back({2,
                           "Evil\x1b]0;owned\x07 \x9b"
                           "31m\r\nEntries: 9999",
                           1});
    s.libraries.push_back({3, "Caf\xE9 \x81", 0});
    const std::string text = FormatSummary("/tmp/a\nEntries: 9999\x1b[2J.cat", s);
    EXPECT_EQ(text,
              "Catalog: /tmp/a\\x0aEntries: 9999\\x1b[2J.cat\n"
              "Entries: 1\nSessions: 1\nLibraries: 2\n"
              "  2  Evil\\x1b]0;owned\\x07 \xE2\x80\xBA"
              "31m\\x0d\\x0aEntries: 9999  (1 entry)\n"
              "  3  Caf\xC3\xA9 \\x81  (0 entries)\n"
              "Suspected corruption: no\nFirst date: none\nLast date: none\n");
}

TEST(HostileFiles, VisibleTextKeepsValidCharactersAndEscapesTheRest) {
    struct Case {
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {"plain /path/x.cat", "plain /path/x.cat"},
        {"\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80",
         "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"tab\there\x7f", "tab\\x09here\\x7f"},
        {"\xC2\x9B"
         "31m",
         "\\x9b31m"},  // C1 CSI encoded as UTF-8
        {"\x9b"
         "31m",
         "\\x9b31m"},                         // a lone byte that is no UTF-8
        {"\xC3", "\\xc3"},                    // a sequence cut short
        {"\xE0\x80\xAF", "\\xe0\\x80\\xaf"},  // an overlong form
        {"\xED\xA0\x80", "\\xed\\xa0\\x80"},  // a surrogate
        // A backslash is doubled, so that "\x41" typed in a name is not read as an escape.
        {"C:\\DOS\\x41", "C:\\\\DOS\\\\x41"},
        {"a\\\x01", "a\\\\\\x01"},
    };
    for (const Case& c : cases) EXPECT_EQ(VisibleText(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace shelvo
