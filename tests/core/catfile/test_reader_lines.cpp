/*
 * Checks which lines start an entry or act as a header, for both TAPCIS and WinCIS catalogs. Each
 * LineCase gives a body and the entries (text, library, session) and session titles it must
 * produce. Two parameterized tests read every case: once on its own, and once behind padding that
 * puts the first piece boundary at each byte of the body in turn. readEntries trims a ReadRun
 * digest down to the three fields compared.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "CatalogText.h"
#include "ReadRun.h"
#include "TempDir.h"
#include "catfile/CatalogReader.h"

// Which lines start an entry or act as a header. The reader only visits lines that begin with
// "[" or a header's first character, so these cases put such characters everywhere else too:
// inside lines, behind a bare LF, behind a CR that has its LF, at the start of the file.
namespace shelvo {
namespace {

using test::padding;
using test::ReadRun;
using test::TempDir;

// Only the fields a line case determines are compared; seqNo and the damage flag are left out.
struct Seen {
    std::string text;
    int libNo;
    int sessionNo;
    bool operator==(const Seen&) const = default;
};

// entries and sessionTitles must match in order. sessionTitles is left empty for TAPCIS cases,
// which create no session objects.
struct LineCase {
    const char* name;
    bool tapcis;
    std::string body;
    std::vector<Seen> entries;
    std::vector<std::string> sessionTitles;  // WinCIS only
};
// Shown in test names and failure messages instead of the bytes of the case.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

// titles is optional. When it is null the sessions are not collected; when given, titles are
// appended in session order.
std::vector<Seen> readEntries(const TempDir& dir, const std::string& bytes, bool tapcis,
                              std::vector<std::string>* titles = nullptr) {
    ReadRun run;
    run.read(dir.write("lines.cat", bytes), tapcis);
    std::vector<Seen> out;
    for (const auto& e : run.digest()) out.push_back({e.text, e.libNo, e.sessionNo});
    if (titles) {
        for (std::int32_t i = 0; i < run.state.sessions.count(); ++i) {
            titles->push_back(run.state.sessions.at(i)->title());
        }
    }
    return out;
}

class ReaderLinesTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(ReaderLinesTest, OnlyLineStartsAct) {
    const LineCase& c = GetParam();
    TempDir dir;
    std::vector<std::string> titles;
    EXPECT_EQ(readEntries(dir, c.body, c.tapcis, &titles), c.entries) << c.name;
    EXPECT_EQ(titles, c.sessionTitles) << c.name;
}

// The same lines must act the same wherever the boundary between two pieces falls in them.
TEST_P(ReaderLinesTest, APieceBoundaryChangesNothing) {
    const LineCase& c = GetParam();
    TempDir dir;
    // k = 0 means the padding fills the whole first piece and the body starts the second piece; k
    // = body.size() puts the boundary at the very end.
    for (std::size_t k = 0; k <= c.body.size(); ++k) {
        std::vector<std::string> titles;
        const std::string bytes = padding(kChunkSize - k) + c.body;
        ASSERT_EQ(readEntries(dir, bytes, c.tapcis, &titles), c.entries)
            << c.name << ", boundary " << k << " bytes into the body";
        ASSERT_EQ(titles, c.sessionTitles) << c.name << ", boundary " << k;
    }
}

// In these cases an entry that ends at the start of the next entry loses the LF of its last line
// end, and the file's last entry keeps everything. In the lookalike case, "LIB 4" is a real
// header, yet both entries show library 9. LIBRARY 7, a bare LIB and an indented LIB 8 change
// nothing. In the WinCIS cases, "<b>" inside a line and "<c>" after a bare LF start no session,
// and "LIB 5" stays entry text. The second entry there inherits library 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReaderLinesTest,
    ::testing::Values(
        LineCase{"a bracket inside a line starts nothing",
                 true,
                 "[1,1]  Lib: 2\r\nA.ZIP [old] [x]\r\n\r\n[1,2]  Lib: 3\r\nB\r\n\r\n",
                 {{"[1,1]  Lib: 2\r\nA.ZIP [old] [x]\r\n\r", 2, 0},
                  {"[1,2]  Lib: 3\r\nB\r\n\r\n", 3, 0}},
                 {}},
        LineCase{"a bracket behind a bare LF or a second LF starts nothing",
                 true,
                 "[1,1]  Lib: 2\r\nA\n[x]\r\n\n[y]\r\n[1,2]  Lib: 3\r\nB\r\n",
                 {{"[1,1]  Lib: 2\r\nA\n[x]\r\n\n[y]\r", 2, 0}, {"[1,2]  Lib: 3\r\nB\r\n", 3, 0}},
                 {}},
        LineCase{"a CR without LF ends a line, and so does a second CR",
                 true,
                 "[1,1]  Lib: 2\r[1,2]  Lib: 3\r\r[1,3]  Lib: 4\rC\r\n",
                 {{"[1,1]  Lib: 2\r", 2, 0},
                  {"[1,2]  Lib: 3\r\r", 3, 0},
                  {"[1,3]  Lib: 4\rC\r\n", 4, 0}},
                 {}},
        LineCase{"an entry at the very start, the last one without a line end",
                 true,
                 "[1,1]  Lib: 2\r\nA\r\n[1,2]  Lib: 3\r\nB",
                 {{"[1,1]  Lib: 2\r\nA\r", 2, 0}, {"[1,2]  Lib: 3\r\nB", 3, 0}},
                 {}},
        LineCase{
            "lines that begin like the header but are none",
            true,
            "LIB 4\r\n[1,1]\r\nLib: 9\r\nLIBRARY 7\r\nLIB\r\n  LIB 8\r\n[1,2]\r\nB\r\n",
            {{"[1,1]\r\nLib: 9\r\nLIBRARY 7\r\nLIB\r\n  LIB 8\r", 9, 0}, {"[1,2]\r\nB\r\n", 9, 0}},
            {}},
        LineCase{"a header only at a line start sets the library",
                 true,
                 "LIB 4\r\n[1,1]\r\nA LIB 6\r\nLIB 5\r\n[1,2]\r\nB\r\n",
                 {{"[1,1]\r\nA LIB 6\r", 4, 0}, {"[1,2]\r\nB\r\n", 5, 0}},
                 {}},
        LineCase{"a session header only at a line start",
                 false,
                 "<Forum A>\r\n[1,1]  Lib: 2\r\nA <b>\r\n\n<c>\r\n<Forum B>\r\n[1,2]  Lib: 3\r\n"
                 "B\r\n",
                 {{"[1,1]  Lib: 2\r\nA <b>\r\n\n<c>\r", 2, 0}, {"[1,2]  Lib: 3\r\nB\r\n", 3, 1}},
                 {"<Forum A>\r\n", "<Forum B>\r\n"}},
        LineCase{"the header's first character starts nothing in a WinCIS catalog",
                 false,
                 "[1,1]  Lib: 2\r\nLIB 5\r\n[1,2]\r\nB\r\n",
                 {{"[1,1]  Lib: 2\r\nLIB 5\r", 2, 0}, {"[1,2]\r\nB\r\n", 2, 0}},
                 {}}));

}  // namespace
}  // namespace shelvo
