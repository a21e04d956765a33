#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "CatalogText.h"
#include "CliHost.h"
#include "CliOptions.h"
#include "CliRun.h"
#include "FaultFileSystem.h"
#include "ReadRun.h"
#include "TempDir.h"
#include "catfile/CatalogWriter.h"
#include "shell/text/MessageCodes.h"

namespace shelvo {
namespace {

using test::numbersIn;
using test::readFile;
using test::TempDir;

// Runs something else (another program, a window's save) at the purge's first write into its
// new file: after its read, before its commit.
class MidWrite : public FaultFileSystem {
public:
    std::function<void()> atFirstWrite;
    int write(Handle h, const void* buf, std::size_t size) override {
        if (atFirstWrite) std::exchange(atFirstWrite, nullptr)();
        return FaultFileSystem::write(h, buf, size);
    }
};

struct Purge {
    std::ostringstream out, err;
    CliHost host{err};
    MidWrite fs;
    int run(const std::vector<std::string>& args) { return RunCli(args, host, fs, out, err); }
};

// A window's save of path as the window makes it: its own catalog, marks and answers.
struct WindowSave {
    test::ReadRun read;
    bool run(const std::string& path, int deleteSeq, int answer = kIdNo) {
        if (!read.read(path, true)) return false;
        TCatObject* entry = read.state.entries.at(deleteSeq);
        entry->Parse();
        entry->DeleteMark = 1;
        read.host.answerNext(answer);
        FileStatus status;
        realFileSystem().status(path, status);
        WriterEnv env{read.host, read.messages, realFileSystem(), true, true, path, 1, 0};
        env.readStatus = &status;
        return WriteCatalog(read.state, env, path);
    }
};

class PurgeTest : public ::testing::Test {
protected:
    TempDir dir;
    std::string catalog;
    std::string original;
    std::string ini;
    void SetUp() override {
        original = test::tapcisCatalog({3, 2});
        catalog = dir.write("arch.cat", original);
        ini = dir.write("shelvo.ini", "[Options]\r\nRetainBakFiles=1\r\n");
    }
    std::vector<std::string> files() {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(PurgeTest, DeletesTheNamedEntriesInPlaceKeepingABackup) {
    Purge p;
    ASSERT_EQ(p.run({"purge", catalog, "--delete", "0,3", "--tapcis", "--settings", ini}), 0)
        << p.err.str();
    EXPECT_EQ(p.err.str(), "");
    EXPECT_EQ(numbersIn(catalog), (std::vector<int>{2, 3, 5}));
    EXPECT_EQ(readFile(dir.file("arch.~at")), original);
}

TEST_F(PurgeTest, WithoutBackupsInTheSettingsNoneRemains) {
    dir.write("shelvo.ini", "[Options]\r\nRetainBakFiles=0\r\n");
    Purge p;
    ASSERT_EQ(p.run({"purge", catalog, "--delete=4", "--tapcis", "--settings", ini}), 0);
    EXPECT_EQ(files(), (std::vector<std::string>{"arch.cat", "shelvo.ini"}));
    EXPECT_EQ(numbersIn(catalog), (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(PurgeTest, WritesToAnotherFileAndLeavesTheCatalog) {
    Purge p;
    const std::string out = dir.file("small.cat");
    ASSERT_EQ(
        p.run({"purge", catalog, "--delete", "1,1,2", "-o", out, "--tapcis", "--settings", ini}),
        0);
    EXPECT_EQ(numbersIn(out), (std::vector<int>{1, 4, 5}));
    EXPECT_EQ(readFile(catalog), original);
}

TEST_F(PurgeTest, DryRunListsWhatWouldGoAndWritesNothing) {
    Purge p;
    ASSERT_EQ(p.run({"purge", catalog, "--delete", "4,0", "--dry-run", "--tapcis"}), 0);
    EXPECT_EQ(p.out.str(), "4\tf5.zip\t[70005,1] Lib: 1\n0\tf1.zip\t[70001,1] Lib: 1\n");
    EXPECT_EQ(files(), (std::vector<std::string>{"arch.cat", "shelvo.ini"}));
}

TEST_F(PurgeTest, ASeqThatNamesNoEntryWritesNothing) {
    Purge p;
    EXPECT_EQ(p.run({"purge", catalog, "--delete", "1,5", "--tapcis", "--settings", ini}), 1);
    EXPECT_NE(p.err.str().find("no entry has seq 5"), std::string::npos) << p.err.str();
    EXPECT_EQ(readFile(catalog), original);
    EXPECT_EQ(files(), (std::vector<std::string>{"arch.cat", "shelvo.ini"}));
}

TEST_F(PurgeTest, ADamagedCatalogIsSavedOnlyWithForce) {
    // An entry over 1000 characters is dropped by the reader, which marks the file damaged.
    std::string damaged = original + test::entryText("9,9", "LONG.ZIP", 1, 1200);
    catalog = dir.write("arch.cat", damaged);
    Purge refused;
    EXPECT_EQ(refused.run({"purge", catalog, "--delete", "0", "--tapcis", "--settings", ini}), 1);
    EXPECT_NE(refused.err.str().find("--force"), std::string::npos);
    EXPECT_EQ(readFile(catalog), damaged);

    Purge forced;
    EXPECT_EQ(
        forced.run({"purge", catalog, "--delete", "0", "--force", "--tapcis", "--settings", ini}),
        0)
        << forced.err.str();
    EXPECT_EQ(numbersIn(catalog), (std::vector<int>{2, 3, 4, 5}));
}

TEST_F(PurgeTest, AFailedWriteIsReportedAndTheCatalogStays) {
    Purge p;
    p.fs.failNth(FaultFileSystem::Op::Write, 1, 39);
    EXPECT_EQ(p.run({"purge", catalog, "--delete", "0", "--tapcis", "--settings", ini}), 1);
    EXPECT_NE(p.err.str().find("#715"), std::string::npos) << p.err.str();
    EXPECT_EQ(readFile(catalog), original);
    EXPECT_EQ(files(), (std::vector<std::string>{"arch.cat", "shelvo.ini"}));
}

TEST_F(PurgeTest, MatchDeletesTheEntriesThatHoldTheText) {
    // The builder's titles are "Title n"; "title 2" without case matches entry 2 alone, in
    // the title line only (file names F2.ZIP match too when the file line is searched).
    Purge p;
    ASSERT_EQ(p.run({"purge", catalog, "--match", "title 2", "--in", "title", "--ignore-case",
                     "--tapcis", "--settings", ini}),
              0)
        << p.err.str();
    EXPECT_EQ(numbersIn(catalog), (std::vector<int>{1, 3, 4, 5}));
    Purge none;
    const std::string before = readFile(catalog);
    ASSERT_EQ(none.run({"purge", catalog, "--match", "title 2", "--in", "title", "--case",
                        "--tapcis", "--settings", ini}),
              1);
    EXPECT_EQ(none.out.str(), "") << "with case, 'title' is not 'Title'";
    EXPECT_EQ(none.err.str(),
              "shelvo-cli: " + catalog + ": no entry holds 'title 2'; nothing was written\n");
    EXPECT_EQ(readFile(catalog), before);
}

TEST_F(PurgeTest, RelativeNamesWithADirectoryPartWork) {
    std::filesystem::create_directories(dir.file("a/b"));
    std::filesystem::create_directories(dir.file("a/out"));
    const std::string inner = dir.write("a/b/x.cat", original);
    std::filesystem::current_path(dir.file("a"));
    Purge p;
    ASSERT_EQ(p.run({"purge", "b/x.cat", "--delete", "0", "--tapcis", "--settings", ini}), 0)
        << p.err.str();
    EXPECT_EQ(numbersIn(inner), (std::vector<int>{2, 3, 4, 5}));
    Purge o;
    ASSERT_EQ(o.run({"purge", "b/x.cat", "--delete", "0", "-o", "out/n.cat", "--tapcis",
                     "--settings", ini}),
              0)
        << o.err.str();
    EXPECT_EQ(numbersIn(dir.file("a/out/n.cat")), (std::vector<int>{3, 4, 5}));
    std::vector<std::string> left;
    for (const char* sub : {"a/b", "a/out"})
        for (const auto& e : std::filesystem::directory_iterator(dir.file(sub)))
            left.push_back(e.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"n.cat", "x.cat", "x.~at"}));
}

// Text from the command line is UTF-8; catalogs are Windows-1252. Taken as raw bytes, "é"
// was two characters that each stood for any character the catalog lacks, and matched
// "What??".
TEST_F(PurgeTest, MatchTextIsConvertedAndACharacterTheCatalogsLackIsRefused) {
    std::string withTitles = original + test::entryText("9,2", "WHAT.ZIP", 1);
    const std::size_t title = withTitles.find("Title", withTitles.find("WHAT.ZIP"));
    withTitles.replace(title, 7, "What?? ");
    catalog = dir.write("arch.cat", withTitles);

    // Nothing holds "é", so nothing is selected (exit 1), rather than "What??".
    Purge found;
    EXPECT_EQ(found.run({"purge", catalog, "--match", "\xC3\xA9", "--in", "title", "--dry-run",
                         "--tapcis"}),
              1);
    EXPECT_EQ(found.out.str(), "");
    EXPECT_NE(found.err.str().find("no entry holds"), std::string::npos) << found.err.str();
    Purge what;
    ASSERT_EQ(
        what.run({"purge", catalog, "--match", "What?", "--in", "title", "--dry-run", "--tapcis"}),
        0);
    EXPECT_NE(what.out.str().find("what.zip"), std::string::npos) << what.out.str();

    for (const std::string& text : {std::string("\xE4\xB8\xAD"), std::string("\xFF")}) {
        Purge refused;
        EXPECT_EQ(refused.run({"purge", catalog, "--match", text, "--tapcis", "--settings", ini}),
                  2);
        EXPECT_NE(refused.err.str().find("--match"), std::string::npos) << refused.err.str();
        EXPECT_EQ(readFile(catalog), withTitles);
    }
    Purge search;
    EXPECT_EQ(search.run({"search", "\xE4\xB8\xAD", catalog, "--tapcis"}), 2);
    EXPECT_NE(search.err.str().find("Windows-1252"), std::string::npos) << search.err.str();
}

// Trouble with the command line or the settings is exit status 2 and writes nothing, no
// backup either: an empty -o (an unset variable in a script) used to rewrite the catalog in
// place, a --settings file that is not there used to give the defaults in silence, and
// --match with every line of [Search] turned off ended as "nothing found" (1).
TEST_F(PurgeTest, TroubleWithTheCommandLineOrSettingsWritesNothing) {
    const std::string none =
        dir.write("none.ini", "[Search]\nID=0\nFile=0\nTitle=0\nKeys=0\nDescription=0\n");
    const std::string missing = dir.file("missing.ini");
    const struct {
        std::vector<std::string> args;
        std::string said;
    } cases[] = {
        {{"purge", catalog, "--delete", "1", "-o", "", "--tapcis", "--settings", ini},
         "needs a value"},
        {{"purge", catalog, "--delete", "1", "--output=", "--tapcis", "--settings", ini},
         "needs a value"},
        {{"purge", catalog, "--delete", "1", "--tapcis", "--settings", missing}, "missing.ini"},
        {{"purge", catalog, "--match", "F", "--tapcis", "--settings", none},
         "turns every line off"},
        {{"purge", catalog, "--match", "F1", "--match", "F2", "--tapcis", "--settings", ini},
         "--match"},
        {{"request", catalog, "--match", "F", "--tapcis", "--settings", none},
         "turns every line off"},
        {{"request", catalog, "--seq", "1", "-o", "", "--tapcis", "--settings", ini},
         "needs a value"},
        {{"request", catalog, "--seq", "1", "--tapcis", "--settings", missing}, "missing.ini"},
        {{"info", catalog, "--settings", missing}, "missing.ini"},
    };
    const std::vector<std::string> before = files();
    for (const auto& c : cases) {
        Purge p;
        EXPECT_EQ(p.run(c.args), 2) << c.said << ": " << p.err.str();
        EXPECT_NE(p.err.str().find(c.said), std::string::npos) << p.err.str();
        EXPECT_EQ(p.out.str(), "") << c.said;
        EXPECT_EQ(readFile(catalog), original) << c.said;
        EXPECT_EQ(files(), before) << c.said;
    }
}

// A character code page 437 has no place for stands for nothing there: it used to be
// compared as the "?" a conversion writes for it, so "Ã" found "What is new?" and a purge by
// it deleted that entry.
TEST_F(PurgeTest, ACharacterTheDosPageLacksFindsNoQuestionMark) {
    std::string withTitles = original + test::entryText("9,2", "WHAT.ZIP", 1);
    const std::size_t title = withTitles.find("Title", withTitles.find("WHAT.ZIP"));
    withTitles.replace(title, 7, "What is new? ");
    catalog = dir.write("arch.cat", withTitles);
    const struct {
        const char* text;  // UTF-8, as typed
        const char* caseOption;
    } cases[] = {
        {"\xC3\x83", "--case"},         // A tilde
        {"\xE2\x80\x99", "--case"},     // right single quote
        {"\xE2\x82\xAC", "--case"},     // euro sign
        {"\xC5\xBD", "--case"},         // Z caron
        {"\xC3\xA0", "--ignore-case"},  // a grave, whose capital 437 lacks
        {"\xC3\xA3", "--ignore-case"},  // a tilde
        {"\xC3\xBD", "--ignore-case"},  // y acute
        {"\xC5\xA1", "--ignore-case"},  // s caron
        {"new\xE2\x80\x99", "--case"},  // after text that does occur
    };
    for (const auto& c : cases) {
        Purge search;
        EXPECT_EQ(
            search.run({"search", c.text, catalog, c.caseOption, "--in", "title", "--tapcis"}), 1)
            << c.text << search.err.str();
        EXPECT_EQ(search.out.str(), "") << c.text;
        Purge purge;
        EXPECT_EQ(purge.run({"purge", catalog, "--match", c.text, c.caseOption, "--in", "title",
                             "--tapcis", "--settings", ini}),
                  1)
            << c.text << purge.err.str();
        EXPECT_EQ(readFile(catalog), withTitles) << c.text;
    }
    Purge question;
    EXPECT_EQ(question.run({"search", "?", catalog, "--case", "--in", "title", "--tapcis"}), 0);
    EXPECT_NE(question.out.str().find("what.zip"), std::string::npos) << question.out.str();
}

// What search prints is what purge takes.
TEST_F(PurgeTest, SearchOutputNumbersEntriesAsPurgeDoes) {
    Purge search;
    ASSERT_EQ(search.run({"search", "Title 3", catalog, "--tapcis", "--in", "title"}), 0);
    const std::string line = search.out.str();
    const std::size_t colon = line.find(':', catalog.size());
    const std::string seq = line.substr(colon + 1, line.find(':', colon + 1) - colon - 1);
    Purge p;
    ASSERT_EQ(p.run({"purge", catalog, "--delete", seq, "--tapcis", "--settings", ini}), 0);
    EXPECT_EQ(numbersIn(catalog), (std::vector<int>{1, 2, 4, 5}));
}

TEST_F(PurgeTest, DeletingEveryEntryRemovesTheFileOnlyWithForceAndSaysSo) {
    Purge refused;
    EXPECT_EQ(refused.run({"purge", catalog, "--match", "Title", "--tapcis", "--settings", ini}),
              1);
    EXPECT_NE(refused.err.str().find("every entry"), std::string::npos) << refused.err.str();
    EXPECT_NE(refused.err.str().find("--force"), std::string::npos);
    EXPECT_EQ(readFile(catalog), original);

    Purge forced;
    EXPECT_EQ(forced.run(
                  {"purge", catalog, "--match", "Title", "--force", "--tapcis", "--settings", ini}),
              0);
    EXPECT_NE(forced.err.str().find("removed"), std::string::npos) << forced.err.str();
    EXPECT_FALSE(std::filesystem::exists(catalog));
    EXPECT_EQ(readFile(dir.file("arch.~at")), original);
}

// With -o there is nothing to write, and the file -o names (maybe a catalog of its own) stays.
TEST_F(PurgeTest, DeletingEveryEntryIntoAnOutputFileWritesAndRemovesNothing) {
    const std::string out = dir.write("other.cat", "another catalog");
    for (const bool force : {false, true}) {
        Purge p;
        std::vector<std::string> args = {"purge", catalog,    "--match",    "Title", "-o",
                                         out,     "--tapcis", "--settings", ini};
        if (force) args.push_back("--force");
        EXPECT_EQ(p.run(args), 1) << force;
        EXPECT_NE(p.err.str().find("nothing was written"), std::string::npos) << p.err.str();
        EXPECT_EQ(readFile(out), "another catalog");
        EXPECT_EQ(readFile(catalog), original);
    }
}

TEST_F(PurgeTest, AnOutputFileThatMayNotBeWrittenIsNotReplaced) {
    const std::string out = dir.write("locked.cat", "keep me");
    Purge p;
    // As root every file may be written: the file system says this one may not.
    p.fs.failNth(FaultFileSystem::Op::Writable, 1, 5);
    EXPECT_EQ(p.run({"purge", catalog, "--delete", "0", "-o", out, "--tapcis"}), 1);
    EXPECT_NE(p.err.str().find("#5"), std::string::npos) << p.err.str();
    EXPECT_EQ(readFile(out), "keep me");
}

TEST_F(PurgeTest, ACatalogAnotherPurgeHoldsIsRefused) {
    FileSystem::Handle other = FileSystem::kNoHandle;
    ASSERT_EQ(realFileSystem().hold(catalog, other), 0);
    Purge p;
    EXPECT_EQ(p.run({"purge", catalog, "--delete", "0", "--tapcis", "--settings", ini}), 1);
    EXPECT_NE(p.err.str().find("#32"), std::string::npos) << p.err.str();
    EXPECT_EQ(readFile(catalog), original);
    realFileSystem().close(other);
    Purge after;
    EXPECT_EQ(after.run({"purge", catalog, "--delete", "0", "--tapcis", "--settings", ini}), 0);
}

TEST_F(PurgeTest, FileNamesInMessagesAreShownEscaped) {
    Purge p;
    EXPECT_EQ(p.run({"purge", dir.file("gone\n\x1b[2Jx.cat"), "--delete", "0", "--tapcis"}), 1);
    const std::string err = p.err.str();
    EXPECT_EQ(err.find('\x1b'), std::string::npos) << err;
    EXPECT_NE(err.find("gone\\x0a\\x1b[2Jx.cat"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

TEST(PurgeArgsTest, UnusableCommandLines) {
    const std::vector<std::vector<std::string>> cases = {
        {"purge", "a.cat"},
        {"purge", "a.cat", "--delete"},
        {"purge", "a.cat", "--delete", ""},
        {"purge", "a.cat", "--delete", "1,,2"},
        {"purge", "a.cat", "--delete", "-1"},
        {"purge", "a.cat", "--delete", "x"},
        {"purge", "a.cat", "--delete", "99999999999"},
        {"purge", "a.cat", "--delete", "1", "-o"},
        {"info", "a.cat", "--dry-run"},
        {"export", "a.cat", "--delete", "1"},
        {"info", "a.cat", "-o", "b.cat"},
        {"export", "a.cat", "--force"},
        {"purge", "a.cat", "--delete", "1", "--match", "x"},
        {"purge", "a.cat", "--match", ""},
        {"purge", "a.cat", "--in", "title", "--delete", "1"},
        {"request", "a.cat", "--seq", "1", "--match", "x"},
        {"export", "a.cat", "--match", "x"},
    };
    for (const auto& args : cases) {
        std::string joined;
        for (const auto& a : args) joined += a + " ";
        EXPECT_NE(ParseCliArgs(args).error, "") << joined;
    }
    const CliOptions o = ParseCliArgs({"purge", "a.cat", "--delete", "3,0,17", "--output=b.cat"});
    EXPECT_EQ(o.error, "");
    EXPECT_EQ(o.command, "purge");
    EXPECT_EQ(o.deleteSeqs, (std::vector<std::int32_t>{3, 0, 17}));
    EXPECT_EQ(o.output, "b.cat");
    for (const char* command : {"purge", "request"}) {
        const CliOptions m = ParseCliArgs({command, "a.cat", "--match", "zip", "--in", "file"});
        EXPECT_EQ(m.error, "") << command;
        EXPECT_EQ(m.matchText, std::optional<std::string>("zip")) << command;
    }
}

// cats is a link to archive/tapcis/cats: to the kernel cats/../forum.cat is the forum.cat
// beside the link's target, whatever the text looks like. That is the file read, so it is the
// file written; the unrelated forum.cat beside the link is not touched.
TEST_F(PurgeTest, DotDotAfterALinkedDirectoryWritesTheFileItRead) {
    namespace sfs = std::filesystem;
    sfs::create_directories(dir.file("archive/tapcis/cats"));
    sfs::create_directories(dir.file("home"));
    sfs::create_directory_symlink(dir.file("archive/tapcis/cats"), dir.file("home/cats"));
    const std::string read = dir.write("archive/tapcis/forum.cat", original);
    const std::string unrelated = dir.write("home/forum.cat", test::tapcisCatalog({1}, 7));
    const std::string unrelatedText = readFile(unrelated);
    sfs::current_path(dir.file("home"));
    for (const std::string& target : {std::string("cats/../forum.cat"), std::string("-o")}) {
        SCOPED_TRACE(target);
        Purge p;
        std::vector<std::string> args = {"purge",    "cats/../forum.cat", "--delete", "0",
                                         "--tapcis", "--settings",        ini};
        // The same path as -o: written where the kernel says.
        if (target == "-o") {
            args.insert(args.end(), {"-o", "cats/../out.cat"});
        }
        ASSERT_EQ(p.run(args), 0) << p.err.str();
    }
    EXPECT_EQ(readFile(unrelated), unrelatedText);
    EXPECT_EQ(numbersIn(read), (std::vector<int>{2, 3, 4, 5}));
    EXPECT_EQ(readFile(dir.file("archive/tapcis/forum.~at")), original);
    EXPECT_EQ(numbersIn(dir.file("archive/tapcis/out.cat")), (std::vector<int>{3, 4, 5}));
    EXPECT_FALSE(sfs::exists(dir.file("home/out.cat")));
    EXPECT_FALSE(sfs::exists(dir.file("home/forum.~at")));
}

// A window saves the catalog while a purge is between its read and its commit. The window's
// save is refused (the purge holds the file), so the purge's result loses nothing.
TEST_F(PurgeTest, AWindowSaveDuringAPurgeIsRefusedNotUndone) {
    Purge p;
    bool windowSaved = true;
    WindowSave window;
    p.fs.atFirstWrite = [&] { windowSaved = window.run(catalog, 4); };
    ASSERT_EQ(p.run({"purge", catalog, "--delete", "0", "--tapcis", "--settings", ini}), 0)
        << p.err.str();
    EXPECT_FALSE(windowSaved);
    EXPECT_EQ(window.read.codes(), std::vector<std::string>{"#32"});
    EXPECT_EQ(numbersIn(catalog), (std::vector<int>{2, 3, 4, 5}));
}

// Another program (which takes no hold) replaces or rewrites the catalog while the purge
// writes: the purge refuses to commit over it, says why, and the other program's file stays.
TEST_F(PurgeTest, APurgeRefusesToReplaceAFileChangedSinceItsRead) {
    const std::string theirs = test::tapcisCatalog({1}, 8);
    const std::function<void(const std::string&)> changes[] = {
        [&](const std::string& path) {
            std::ofstream(path + ".new", std::ios::binary) << theirs;
            std::filesystem::rename(path + ".new", path);
        },
        [&](const std::string& path) {
            std::ofstream(path, std::ios::binary | std::ios::app) << theirs;
        },
    };
    for (const auto& change : changes) {
        catalog = dir.write("arch.cat", original);
        std::filesystem::remove(dir.file("arch.~at"));
        const std::string before = readFile(catalog);
        std::string changed;
        Purge p;
        p.fs.atFirstWrite = [&] {
            change(catalog);
            changed = readFile(catalog);
        };
        EXPECT_EQ(p.run({"purge", catalog, "--delete", "0", "--tapcis", "--settings", ini}), 1);
        EXPECT_NE(p.err.str().find("#741"), std::string::npos) << p.err.str();
        EXPECT_NE(changed, before);
        EXPECT_EQ(readFile(catalog), changed);
        EXPECT_FALSE(std::filesystem::exists(dir.file("arch.~at")));
    }
}

// Names that share a backup name: purging one and then the other must not replace the first
// one's backup, the only copy of the entry its purge deleted.
TEST_F(PurgeTest, ABackupOfAnotherFileIsNeverReplacedOrRemoved) {
    const std::pair<const char*, const char*> pairs[] = {
        {"x.cat ", "x.cat"},
        {"x.Cat", "x.catalog"},
        {"x", "x."},
        {"x.c", "x"},
    };
    for (const auto& [first, second] : pairs) {
        SCOPED_TRACE(std::string("'") + first + "' then '" + second + "'");
        TempDir d;
        const std::string one = d.write(first, original);
        const std::string two = d.write(second, original);
        Purge p;
        ASSERT_EQ(p.run({"purge", one, "--delete", "0", "--tapcis", "--settings", ini}), 0)
            << p.err.str();
        std::string backup;
        for (const auto& e : std::filesystem::directory_iterator(d.path())) {
            const std::string name = e.path().filename().string();
            if (name != first && name != second) backup = e.path().string();
        }
        ASSERT_EQ(readFile(backup), original) << backup;

        Purge q;
        EXPECT_EQ(q.run({"purge", two, "--delete", "1", "--tapcis", "--settings", ini}), 1);
        EXPECT_NE(q.err.str().find("#747"), std::string::npos) << q.err.str();
        EXPECT_EQ(readFile(two), original);
        EXPECT_EQ(readFile(backup), original);

        // Without backups kept, the other file's backup is not "an older backup" to remove.
        const std::string noBackups = d.write("nobak.ini", "[Options]\r\nRetainBakFiles=0\r\n");
        Purge r;
        EXPECT_EQ(r.run({"purge", two, "--delete", "1", "--tapcis", "--settings", noBackups}), 0)
            << r.err.str();
        EXPECT_EQ(numbersIn(two), (std::vector<int>{1, 3, 4, 5}));
        EXPECT_EQ(readFile(backup), original);
    }
}

// Another program appends a capture after the writer's own check (while the backup is made,
// or in the moment before the rename). The purge never says it succeeded and the capture is
// never lost: refused with #751 (a change on disk, not another holder's #32) with the older
// backup left as it was, or saved with the changed old file kept where #753 says.
TEST_F(PurgeTest, ACaptureAppendedDuringTheCommitIsNeverLost) {
    const std::string capture = test::tapcisCatalog({1}, 8);
    struct Case {
        FaultFileSystem::Op op;
        bool backups;
        std::string code;
        std::string kept;
    };
    const Case cases[] = {
        {FaultFileSystem::Op::Link, true, "#751", "arch.cat"},
        {FaultFileSystem::Op::Rename, false, "#753", "arch.cat.changed"},
        {FaultFileSystem::Op::Rename, true, "#753", "arch.~at"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code + (c.backups ? " with backups" : ""));
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
            std::filesystem::remove(e.path());
        catalog = dir.write("arch.cat", original);
        const std::string older = "an older backup";
        if (c.op == FaultFileSystem::Op::Link) dir.write("arch.~at", older);
        ini = dir.write("shelvo.ini", c.backups ? "[Options]\r\nRetainBakFiles=1\r\n"
                                                : "[Options]\r\nRetainBakFiles=0\r\n");
        Purge p;
        p.fs.beforeNth(
            c.op, 1, [&] { std::ofstream(catalog, std::ios::binary | std::ios::app) << capture; });
        EXPECT_EQ(p.run({"purge", catalog, "--delete", "0", "--tapcis", "--settings", ini}), 1);
        EXPECT_NE(p.err.str().find(c.code), std::string::npos) << p.err.str();
        EXPECT_EQ(p.err.str().find("#32"), std::string::npos) << p.err.str();
        EXPECT_EQ(readFile(dir.file(c.kept)), original + capture);
        if (c.code == "#751") {
            EXPECT_EQ(readFile(dir.file("arch.~at")), older);
        } else {
            EXPECT_EQ(numbersIn(catalog), (std::vector<int>{2, 3, 4, 5}));
            EXPECT_NE(p.err.str().find(dir.file(c.kept)), std::string::npos) << p.err.str();
        }
    }
}

// A catalog named as its own backup would be has no backup name of its own: with backups
// kept the purge says that none was kept instead of keeping none without a word.
TEST_F(PurgeTest, ACatalogNamedLikeItsOwnBackupSaysNoBackupWasKept) {
    for (const char* name : {"x.~at", "y.~", "z.~a"}) {
        SCOPED_TRACE(name);
        const std::string path = dir.write(name, original);
        Purge p;
        ASSERT_EQ(p.run({"purge", path, "--delete", "0", "--tapcis", "--settings", ini}), 0)
            << p.err.str();
        EXPECT_NE(p.err.str().find("no backup of it was kept"), std::string::npos) << p.err.str();
        EXPECT_EQ(numbersIn(path), (std::vector<int>{2, 3, 4, 5}));
    }
}

}  // namespace
}  // namespace shelvo
