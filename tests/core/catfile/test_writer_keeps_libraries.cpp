#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "CatalogText.h"
#include "FakeHost.h"
#include "ReadRun.h"
#include "TempDir.h"
#include "catfile/CatalogWriter.h"
#include "shell/text/MessageCodes.h"

namespace shelvo {
namespace {

using test::ReadRun;
using test::TempDir;

// Random catalogs whose entries take their library in every way a reader gives one: a "Lib:"
// field of their own, the "LIB n" line before them (TapCIS), or the entry before them.
class CatalogMaker {
public:
    explicit CatalogMaker(unsigned seed) : rng_(seed) {}

    std::string tapcis() {
        std::string text;
        const int sessions = pick(1, 4);
        for (int s = 0; s < sessions; ++s) {
            const int lib = pick(0, 30);
            text += "LIB " + std::to_string(lib) + "\r\n";
            if (chance(50)) text += "!LONG!\r\n";
            text += "\r\n";
            const int entries = pick(1, 7);
            for (int k = 0; k < entries; ++k) {
                if (chance(15)) text += "LIB " + std::to_string(pick(0, 30)) + "\r\n\r\n";
                text += entry();
            }
            text += "LIB " + std::to_string(lib) + " !\b\r\n\r\n";
        }
        return text;
    }

    std::string wincis() {
        std::string text;
        const int sessions = pick(1, 4);
        for (int s = 0; s < sessions; ++s) {
            text += "<FORUM Library " + std::to_string(s) + " captured 0" + std::to_string(s + 1) +
                    "-Mar-93 21:10>\r\n";
            const int entries = pick(1, 7);
            for (int k = 0; k < entries; ++k) text += entry();
        }
        return text;
    }

    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }
    bool chance(int percent) { return pick(1, 100) <= percent; }

private:
    // Half the entries carry a field; now and then one names a library above 99.
    std::string entry() {
        ++n_;
        const int lib = chance(50) ? (chance(5) ? pick(100, 200) : pick(0, 30)) : -1;
        return test::entryText(std::to_string(n_) + ",1", "F" + std::to_string(n_) + ".ZIP", lib, 0,
                               "Description of " + std::to_string(n_) + ".");
    }

    std::mt19937 rng_;
    int n_ = 0;
};

// What a reader must give back of an entry: its text, library, session (numbered among the
// sessions that keep entries) and, for WinCIS, the title of that session.
struct Kept {
    std::vector<std::string> lines;
    int lib, session;
    std::string title;
    bool operator==(const Kept&) const = default;
};

std::map<std::int32_t, std::string> titlesOf(const Catalog& c) {
    std::map<std::int32_t, std::string> titles;
    for (std::int32_t i = 0; i <= c.sessions.upperBound(); ++i)
        if (const TSessionObject* s = c.sessions.at(i)) titles[s->sessionNo()] = s->title();
    return titles;
}

std::vector<Kept> keptOf(Catalog& c) {
    const auto titles = titlesOf(c);
    std::vector<Kept> out;
    std::int32_t lastSession = -1;
    int session = -1;
    for (std::int32_t i = 0; i < c.entries.count(); ++i) {
        TCatObject* e = c.entries.at(i);
        if (!e->Parsed) e->Parse();
        if (e->DeleteMark != 0) continue;
        if (e->SessionNo != lastSession) ++session;
        lastSession = e->SessionNo;
        Kept k{{}, e->LibNo, session, {}};
        const auto t = titles.find(e->SessionNo);
        if (t != titles.end()) k.title = t->second;
        for (int line = 1; line <= 7; ++line) {
            std::string text = e->Lines[line] ? e->Lines[line] : "<none>";
            // The description's trailing line ends are the writer's to normalise.
            if (line == 7)
                while (!text.empty() && (text.back() == '\r' || text.back() == '\n'))
                    text.pop_back();
            k.lines.push_back(text);
        }
        out.push_back(k);
    }
    return out;
}

// Kept entries without a field of their own whose library differs from the library of the
// kept entry before them in their session: saved as they stand, they would move. The start of
// a session gives 0 under WinCIS and the session's own "LIB n" line under TapCIS. With
// onlyUnwritable, only those no framing can keep: all of them under WinCIS, which has no line
// that sets a library, and under TapCIS those above the two digits a "LIB n" line holds.
int entriesThatWouldMove(const Catalog& c, bool tapcis, bool onlyUnwritable) {
    std::int32_t session = -1;
    int running = 0;
    int count = 0;
    for (std::int32_t i = 0; i < c.entries.count(); ++i) {
        const TCatObject* e = c.entries.at(i);
        if (e->DeleteMark != 0) continue;
        const bool first = e->SessionNo != session;
        session = e->SessionNo;
        if (e->HasLibField == 0 && e->LibNo >= 0) {
            const bool moves = tapcis ? (first ? e->LibNo > 99 : e->LibNo != running)
                                      : e->LibNo != (first ? 0 : running);
            const bool unwritable = !tapcis || e->LibNo > 99;
            if (moves && (unwritable || !onlyUnwritable)) ++count;
        }
        running = e->LibNo;
    }
    return count;
}

struct Writer {
    FakeHost host;
    MessageReporter messages{host};

    bool save(Catalog& c, bool tapcis, const std::string& current, const std::string& target) {
        std::int32_t deleted = 0;
        for (std::int32_t i = 0; i < c.entries.count(); ++i) deleted += c.entries.at(i)->DeleteMark;
        WriterEnv env{host, messages, realFileSystem(), tapcis, false, current, deleted, 0};
        return WriteCatalog(c, env, target);
    }
};

void checkRandomPurges(bool tapcis) {
    int refused = 0;
    int moved = 0;  // deletion sets that took a kept entry's library away from it
    for (unsigned seed = 1; seed <= 80; ++seed) {
        CatalogMaker maker(seed);
        TempDir dir;
        const std::string text = tapcis ? maker.tapcis() : maker.wincis();
        const std::string source = dir.write("a.cat", text);
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE("seed " + std::to_string(seed) + " round " + std::to_string(round));
            ReadRun original;
            ASSERT_TRUE(original.read(source, tapcis));
            const int percent = round == 0 ? 25 : 60;
            for (std::int32_t i = 0; i < original.state.entries.count(); ++i) {
                TCatObject* e = original.state.entries.at(i);
                if (!e->Parsed) e->Parse();
                e->DeleteMark = maker.chance(percent) ? 1 : 0;
            }
            const std::vector<Kept> expected = keptOf(original.state);
            if (expected.empty()) continue;
            const bool cannot = entriesThatWouldMove(original.state, tapcis, true) > 0;
            if (entriesThatWouldMove(original.state, tapcis, false) > 0) ++moved;

            const std::string target = dir.file("out" + std::to_string(round) + ".cat");
            Writer w;
            const bool ok = w.save(original.state, tapcis, source, target);
            ASSERT_EQ(ok, !cannot);
            if (!ok) {
                ++refused;
                EXPECT_EQ(w.host.codes().back(), "#771");
                EXPECT_FALSE(std::filesystem::exists(target));
                continue;
            }
            ReadRun again;
            ASSERT_TRUE(again.read(target, tapcis));
            EXPECT_EQ(again.corruption, 0);
            const std::vector<Kept> got = keptOf(again.state);
            ASSERT_EQ(got.size(), expected.size());
            for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], expected[i]) << i;

            // What a save wrote is written again byte for byte when nothing is deleted: no
            // entry moves, so no line is added.
            if (round != 0) continue;
            const std::string first = test::readFile(target);
            const std::string copy = dir.file("copy" + std::to_string(round) + ".cat");
            Writer w2;
            ASSERT_TRUE(w2.save(again.state, tapcis, target, copy));
            EXPECT_EQ(test::readFile(copy), first);
        }
    }
    // The random catalogs reach the cases (a generator that never made one would prove
    // nothing): kept entries whose library came from a deleted one, and refusals.
    EXPECT_GT(moved, 20);
    EXPECT_GT(refused, 0);
}

TEST(WriterKeepsLibraries, RandomTapCisPurgesKeepEveryKeptEntrysTextLibraryAndSession) {
    checkRandomPurges(true);
}

TEST(WriterKeepsLibraries, RandomWinCisPurgesKeepEveryKeptEntrysTextLibraryAndSession) {
    checkRandomPurges(false);
}

// The case as a person meets it: a TapCIS capture whose entries carry fields except one,
// which took its library from the entry before it; that entry is deleted by a purge.
TEST(WriterKeepsLibraries, TapCisEntryBehindADeletedOneStaysInItsLibrary) {
    TempDir dir;
    std::string text = "LIB 3\r\n!LONG!\r\n\r\n";
    text += test::entryText("1,1", "A.ZIP", 3) + test::entryText("1,2", "B.ZIP", 5);
    text += test::entryText("1,3", "C.ZIP", -1) + "LIB 3 !\b\r\n\r\n";
    const std::string source = dir.write("a.cat", text);
    ReadRun original;
    ASSERT_TRUE(original.read(source, true));
    ASSERT_EQ(original.state.entries.at(2)->LibNo, 5);
    original.state.entries.at(1)->Parse();
    original.state.entries.at(1)->DeleteMark = 1;
    Writer w;
    ASSERT_TRUE(w.save(original.state, true, source, dir.file("b.cat")));
    ReadRun again;
    ASSERT_TRUE(again.read(dir.file("b.cat"), true));
    ASSERT_EQ(again.state.entries.count(), 2);
    EXPECT_EQ(again.state.entries.at(0)->LibNo, 3);
    EXPECT_EQ(again.state.entries.at(1)->LibNo, 5);
}

}  // namespace
}  // namespace shelvo
