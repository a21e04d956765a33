/*
 * Runs shelvo-cli in-process through RunCli, with the real file system and string streams in place
 * of stdout and stderr, and checks what a shell user sees. The checks cover choosing the catalog
 * reader from the file name, expanding directories in name order, grep-like exit statuses and
 * count and -l output, escaping of control bytes in text, JSON Lines and CSV, and output from many
 * catalogs that matches one-at-a-time runs. One test compares search against calling EntryMatches
 * on every entry. The helpers split output into lines, check UTF-8 and write the settings file
 * that picks TapCIS or WinCIS.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "CatalogText.h"
#include "CliHost.h"
#include "CliRun.h"
#include "ReadRun.h"
#include "TempDir.h"
#include "search/CatalogSearch.h"
#include "search/FindOccurrence.h"
#include "search/SearchSettings.h"
#include "shell/text/CodePage.h"

// shelvo-cli over many catalogs, as it is used from a shell: the type from the name,
// directories, both cores, grep's exit codes and output that is safe to print.
namespace shelvo {
namespace {

using test::TempDir;

// Runs one command when it is constructed and keeps its output, its errors and its status, which
// stays -1 until RunCli returns. host is declared after err because it is built from err; moving
// it above err would pass the host a stream that is not yet constructed.
struct Cli {
    std::ostringstream out, err;
    CliHost host{err};
    int status = -1;

    explicit Cli(const std::vector<std::string>& args) {
        status = RunCli(args, host, realFileSystem(), out, err);
    }
};

// Splits on '\n' only, so "a\nb\n" gives {"a", "b"} with no empty last element, and any '\r' stays
// in its line.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) result.push_back(line);
    return result;
}

// Whether text is well-formed UTF-8 (no overlong form, no surrogate, nothing past U+10FFFF).
bool isUtf8(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte gives the sequence length. 0x80 to 0xC1 and 0xF5 to 0xFF give 0:
        // continuation bytes used as leads, the overlong two-byte leads C0 and C1, and leads that
        // could only encode past U+10FFFF.
        const std::size_t n = c < 0x80                 ? 1
                              : c >= 0xC2 && c <= 0xDF ? 2
                              : c >= 0xE0 && c <= 0xEF ? 3
                              : c >= 0xF0 && c <= 0xF4 ? 4
                                                       : 0;
        // Rejects a bad lead byte, and a sequence cut short by the end of the text.
        if (n == 0 || i + n > text.size()) return false;
        // Keeps the payload bits of the lead byte: 7, 5, 4 or 3 of them for lengths 1 to 4.
        char32_t cp = n == 1 ? c : n == 2 ? c & 0x1F : n == 3 ? c & 0x0F : c & 0x07;
        for (std::size_t k = 1; k < n; ++k) {
            const auto d = static_cast<unsigned char>(text[i + k]);
            // Each following byte must have the form 10xxxxxx, and it adds six bits.
            if ((d & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        // Two-byte overlongs were already excluded by the lead check, so only three- and four-byte
        // forms are tested here. ED A0 80 builds 0xD ← 0x20 ← 0x00 = 0xD800, a surrogate, and is
        // refused. E0 80 80 builds 0, below 0x800, and is refused as overlong.
        if ((n == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
            (n == 4 && (cp < 0x10000 || cp > 0x10FFFF))) {
            return false;
        }
        i += n;
    }
    return true;
}

// Writes tapcis.ini or wincis.ini with TapCISCat set to 1 or 0 and returns its path. A later call
// with the same flag overwrites the same file with the same text.
std::string settings(const TempDir& dir, bool tapcis) {
    return dir.write(tapcis ? "tapcis.ini" : "wincis.ini",
                     std::string("[Options]\r\nTapCISCat=") + (tapcis ? "1" : "0") + "\r\n");
}

// A name ending in .lbr (in any case) is read as WinCIS and one ending in .cat as TapCIS, whatever
// the settings say. Any other last extension, such as .capture or the .old of g.lbr.old, falls
// back to the settings. --tapcis and --wincis override even the name.
TEST(CliArchive, TheCatalogTypeComesFromTheNameElseFromTheSettings) {
    TempDir dir;
    // Every case uses the same WinCIS bytes, so only the name, the settings and the option decide
    // how the file is read.
    const std::string lbr = test::readFile(test::dataFile("wincis.lbr"));
    // Read as WinCIS, the "<" lines of this catalog are session headers; as TapCIS, text.
    const struct {
        const char* name;
        bool settingsTapcis;
        const char* option;
        bool wincis;
    } cases[] = {
        {"a.lbr", true, nullptr, true},      {"b.LbR", true, nullptr, true},
        {"c.cat", false, nullptr, false},    {"d.CAT", false, nullptr, false},
        {"e.capture", false, nullptr, true}, {"f.capture", true, nullptr, false},
        {"g.lbr.old", true, nullptr, false}, {"h.lbr", false, "--tapcis", false},
        {"i.cat", true, "--wincis", true},
    };
    for (const auto& c : cases) {
        const std::string path = dir.write(c.name, lbr);
        std::vector<std::string> args = {"info", path, "--settings",
                                         settings(dir, c.settingsTapcis)};
        if (c.option) args.push_back(c.option);
        Cli run(args);
        EXPECT_EQ(run.status, 0) << c.name << run.err.str();
        // Only the WinCIS reading reports session headers, so their presence shows which reader
        // ran.
        EXPECT_EQ(run.out.str().find("Session headers:") != std::string::npos, c.wincis) << c.name;
    }
    // Each catalog of a mixed list by its own name.
    const std::string tapcis = dir.write("caps.cat", test::tapcisCatalog({2, 3}));
    // The settings choose WinCIS, and a.lbr is the file left by the first case. caps.cat must
    // still be read as TapCIS because of its name.
    Cli mixed({"info", dir.file("a.lbr"), tapcis, "--settings", settings(dir, false)});
    ASSERT_EQ(mixed.status, 0) << mixed.err.str();
    const std::string out = mixed.out.str();
    // Splitting at the second catalog's header separates a.lbr's block from caps.cat's block.
    const std::size_t second = out.find("Catalog: " + tapcis);
    ASSERT_NE(second, std::string::npos);
    EXPECT_NE(out.substr(0, second).find("Session headers:"), std::string::npos);
    // tapcisCatalog({2, 3}) holds sessions of 2 and 3 entries, so the TapCIS reading reports 5
    // entries in 2 sessions.
    EXPECT_NE(out.find("Entries: 5\nSessions: 2\n", second), std::string::npos) << out;
}

TEST(CliArchive, ADirectoryMeansEveryCatalogUnderItInNameOrder) {
    TempDir dir;
    // tree/empty adds nothing, and notes.txt and z.cat.bak are passed over because of their names.
    std::filesystem::create_directories(dir.file("tree/sub/deeper"));
    std::filesystem::create_directories(dir.file("tree/empty"));
    dir.write("tree/b.cat", test::tapcisCatalog({1}, 1));
    dir.write("tree/a.LBR", test::readFile(test::dataFile("wincis.lbr")));
    dir.write("tree/sub/c.cat", test::tapcisCatalog({2}, 2));
    dir.write("tree/sub/deeper/d.Cat", test::tapcisCatalog({1}, 4));
    dir.write("tree/notes.txt", test::tapcisCatalog({1}, 9));
    dir.write("tree/z.cat.bak", test::tapcisCatalog({1}, 9));
    // tree/loop points back at tree/sub. It is not followed inside the directory, so sub's
    // catalogs are listed once and the walk does not recurse through the link.
    std::filesystem::create_directory_symlink(dir.file("tree/sub"), dir.file("tree/loop"));
    const std::string tree = dir.file("tree");

    // Every entry's file name holds "zip", so -l lists each catalog once. The files directly under
    // tree and those in subdirectories are merged by path, which puts sub/ after b.cat.
    Cli names({"search", "zip", tree, "--in", "file", "--ignore-case", "-l"});
    EXPECT_EQ(names.status, 0) << names.err.str();
    EXPECT_EQ(lines(names.out.str()),
              (std::vector<std::string>{tree + "/a.LBR", tree + "/b.cat", tree + "/sub/c.cat",
                                        tree + "/sub/deeper/d.Cat"}));

    // b.cat is found under tree and named again, so info counts it twice: four catalogs under tree
    // plus the named one make 5.
    Cli info({"info", tree, dir.file("tree/b.cat")});
    ASSERT_EQ(info.status, 0) << info.err.str();
    const std::string out = info.out.str();
    EXPECT_NE(out.find("Catalog: " + tree + "/sub/deeper/d.Cat\nEntries: 1\n"), std::string::npos);
    EXPECT_NE(out.find("\nTotal\nCatalogs: 5\nEntries: 8\n"), std::string::npos) << out;

    // sub holds c.cat with 2 entries, then deeper/d.Cat with 1. The third record is d.Cat's first
    // entry, and seq restarts at 0 in each catalog.
    Cli exported({"export", dir.file("tree/sub")});
    ASSERT_EQ(exported.status, 0) << exported.err.str();
    const auto records = lines(exported.out.str());
    ASSERT_EQ(records.size(), 3u);
    const std::string prefix = "{\"catalog\":\"" + tree + "/sub/deeper/d.Cat\",\"seq\":0,";
    EXPECT_EQ(records[2].substr(0, prefix.size()), prefix);

    // A directory with no catalog in it is an error with status 2, not an empty result with status
    // 1.
    Cli none({"search", "A", dir.file("tree/empty")});
    EXPECT_EQ(none.status, 2);
    EXPECT_EQ(none.err.str(), "shelvo-cli: " + dir.file("tree/empty") +
                                  ": no catalog (*.cat, *.lbr) in this directory\n");
}

// A TapCIS catalog whose second capture was made with short descriptions: the reader refuses
// it, after the entries of the first capture.
std::string refusedCatalog() {
    // The 3 entries of the first capture are read before the !SHORT! capture stops the reader, so
    // "Title 2" exists in the part that was read.
    return test::tapcisCatalog({3}) + "LIB 1\r\n!SHORT!\r\n\r\n" + test::entryRecord(4) +
           "LIB 1 !\b\r\n\r\n";
}

// Status 0 means a hit, 1 means none, and 2 means any unreadable catalog or bad option. A hit
// printed before the failure is dropped, the way grep prints nothing from a file it cannot read.
// The ":1:" in a hit is the entry's seq: Title 2 is the second entry, counting from 0. A missing
// catalog with --count prints no ":0" line, and an unknown option stops the run before anything is
// searched.
TEST(CliArchive, SearchExitsAsGrepDoesAndARefusedCatalogPrintsNoHits) {
    TempDir dir;
    const std::string good = dir.write("good.cat", test::tapcisCatalog({3}));
    const std::string refused = dir.write("refused.cat", refusedCatalog());
    const std::string gone = dir.file("gone.cat");
    const struct {
        std::vector<std::string> args;
        int status;
        std::string out;
        std::string err;
    } cases[] = {
        {{"search", "Title 2", good}, 0, good + ":1: f2.zip  Title 2\n", ""},
        {{"search", "Title 9", good}, 1, "", ""},
        {{"search", "Title 2", refused},
         2,
         "",
         "shelvo-cli: " + refused +
             ": #699 Short descriptions found. / Cannot load catalog file.\n"},
        {{"search", "Title 2", refused, good},
         2,
         good + ":1: f2.zip  Title 2\n",
         "shelvo-cli: " + refused +
             ": #699 Short descriptions found. / Cannot load catalog file.\n"},
        {{"search", "Title 2", gone, "--count"},
         2,
         "",
         "shelvo-cli: " + gone + ": #2 File or Path not found\n"},
        {{"search", "Title 2", good, "--colour"},
         2,
         "",
         "shelvo-cli: unknown option '--colour'\nTry 'shelvo-cli --help'.\n"},
    };
    for (const auto& c : cases) {
        Cli run(c.args);
        EXPECT_EQ(run.status, c.status) << c.args[2];
        EXPECT_EQ(run.out.str(), c.out) << c.args[2];
        EXPECT_EQ(run.err.str(), c.err) << c.args[2];
    }
}

// A stray file with a catalog's name inside a directory searched is reported and passed over,
// as ripgrep passes over what it cannot read as text; only a catalog named on the command line
// that cannot be read makes the search's status 2.
TEST(CliArchive, AStrayFileFoundInADirectoryIsReportedAndPassedOver) {
    TempDir dir;
    std::filesystem::create_directories(dir.file("tree/sub"));
    const std::string good = dir.write("tree/good.cat", test::tapcisCatalog({3}));
    const std::string notes = dir.write("tree/notes.cat", "To do:\r\nback up the catalogs\r\n");
    const std::string refused = dir.write("tree/sub/refused.cat", refusedCatalog());
    const std::string tree = dir.file("tree");
    const std::string strayNotes =
        "shelvo-cli: " + notes +
        ": #697 No catalog entries found / File may not be a catalog file.\n";
    const std::string strayRefused =
        "shelvo-cli: " + refused + ": #699 Short descriptions found. / Cannot load catalog file.\n";
    const struct {
        std::vector<std::string> args;
        int status;
        std::string out;
        std::string err;
    } cases[] = {
        {{"search", "Title 2", tree}, 0, good + ":1: f2.zip  Title 2\n", strayNotes + strayRefused},
        {{"search", "Title 9", tree}, 1, "", strayNotes + strayRefused},
        {{"search", "Title 2", tree, "--count"}, 0, good + ":1\n", strayNotes + strayRefused},
        {{"search", "Title 2", notes}, 2, "", strayNotes},
        {{"search", "Title 2", tree, refused},
         2,
         good + ":1: f2.zip  Title 2\n",
         strayNotes + strayRefused + strayRefused},
    };
    for (const auto& c : cases) {
        Cli run(c.args);
        // The last argument labels the case, because the catalog is not always in the same
        // position.
        EXPECT_EQ(run.status, c.status) << c.args.back();
        EXPECT_EQ(run.out.str(), c.out) << c.args.back();
        EXPECT_EQ(run.err.str(), c.err) << c.args.back();
    }
}

// grep -r and rg do not follow a symbolic link inside a directory, so a catalog reached twice
// is not printed twice; a link named on the command line is followed.
TEST(CliArchive, ALinkInADirectoryIsNotFollowedButALinkNamedIs) {
    TempDir dir;
    std::filesystem::create_directories(dir.file("tree"));
    std::filesystem::create_directories(dir.file("elsewhere"));
    const std::string good = dir.write("tree/good.cat", test::tapcisCatalog({3}));
    dir.write("elsewhere/other.cat", test::tapcisCatalog({3}));
    // Both links sit inside tree, so the walk skips them. good.cat is printed once, and
    // elsewhere/other.cat is not reached through tree/link.cat.
    std::filesystem::create_symlink(good, dir.file("tree/good-again.cat"));
    std::filesystem::create_symlink(dir.file("elsewhere/other.cat"), dir.file("tree/link.cat"));
    const std::string named = dir.file("tree/link.cat");
    const struct {
        std::vector<std::string> args;
        std::string out;
    } cases[] = {
        {{"search", "Title 2", dir.file("tree")}, good + ":1: f2.zip  Title 2\n"},
        {{"search", "Title 2", named}, named + ":1: f2.zip  Title 2\n"},
        {{"search", "Title 2", "-l", dir.file("tree"), named}, good + "\n" + named + "\n"},
    };
    for (const auto& c : cases) {
        Cli run(c.args);
        EXPECT_EQ(run.status, 0) << c.args.back() << run.err.str();
        EXPECT_EQ(run.out.str(), c.out) << c.args.back();
    }
}

TEST(CliArchive, CountAndFilesWithMatchesAsGrepHasThem) {
    TempDir dir;
    // "Title 10" to "Title 12" hold "Title 1"; "Title 7" does not.
    const std::string three = dir.write("three.cat", test::tapcisCatalog({3}, 10));
    const std::string none = dir.write("none.cat", test::tapcisCatalog({1}, 7));
    const struct {
        std::vector<std::string> options;
        std::string out;
    } cases[] = {
        {{"--count"}, three + ":3\n" + none + ":0\n"},
        {{"-c"}, three + ":3\n" + none + ":0\n"},
        {{"-l"}, three + "\n"},
        {{"--files-with-matches", "--format", "jsonl"}, "{\"catalog\":\"" + three + "\"}\n"},
        {{"--count", "--format=jsonl"},
         "{\"catalog\":\"" + three + "\",\"count\":3}\n{\"catalog\":\"" + none +
             "\",\"count\":0}\n"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"search", "Title 1", three, none};
        args.insert(args.end(), c.options.begin(), c.options.end());
        Cli run(args);
        EXPECT_EQ(run.status, 0) << c.options[0] << run.err.str();
        EXPECT_EQ(run.out.str(), c.out) << c.options[0];
    }
    // A count line is printed even when the total is zero, and the status is still 1 because
    // nothing matched.
    Cli nothing({"search", "Title 1", none, "--count"});
    EXPECT_EQ(nothing.status, 1);
    EXPECT_EQ(nothing.out.str(), none + ":0\n");
}

// What the files hold never reaches the terminal as a control: a backspace in a title, an
// escape sequence or a line feed in a path are shown as "\x" and two hexadecimal digits; in
// JSON Lines a path byte that is not UTF-8 becomes "\udcXX", and every line stays UTF-8.
TEST(CliArchive, OutputShowsControlsVisiblyAndJsonLinesStayUtf8) {
    TempDir dir;
    // The directory name holds the escape sequence, a line feed and the byte 0xff. It is not
    // UTF-8, so the catalog can only be reached through this path.
    const std::string odd = dir.path() + "/odd\x1b[2J\nname\xff";
    std::filesystem::create_directory(odd);
    std::string text = test::tapcisCatalog({1});
    // Puts a backspace into the title: the 7 characters of "Title 1" become "Ti\btle 1".
    text.replace(text.find("Title 1"), 7, "Ti\btle 1");
    const std::string catalog = odd + "/x.cat";
    { std::ofstream(catalog, std::ios::binary) << text; }
    // Text output shows each control byte and the 0xff byte as \x and two hex digits, and keeps
    // the printable "[2J".
    const std::string shown = dir.path() + "/odd\\x1b[2J\\x0aname\\xff/x.cat";

    Cli search({"search", "1", dir.path(), "--in", "title"});
    EXPECT_EQ(search.status, 0) << search.err.str();
    EXPECT_EQ(search.out.str(), shown + ":0: f1.zip  Ti\\x08tle 1\n");

    Cli count({"search", "1", catalog, "--in", "title", "-c"});
    EXPECT_EQ(count.out.str(), shown + ":1\n");

    Cli info({"info", catalog});
    EXPECT_EQ(lines(info.out.str())[0], "Catalog: " + shown);

    Cli gone({"info", odd + "/gone.cat"});
    // Drops "x.cat" (5 characters) to leave the directory part, so only the escaped path at the
    // start of the error message is checked.
    const std::string said = "shelvo-cli: " + shown.substr(0, shown.size() - 5);
    EXPECT_EQ(gone.err.str().substr(0, said.size()), said);

    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"search", "1", catalog, "--in", "title", "--format", "jsonl"},
          std::vector<std::string>{"export", dir.path()}}) {
        Cli json(args);
        ASSERT_EQ(json.status, 0) << json.err.str();
        const auto records = lines(json.out.str());
        ASSERT_EQ(records.size(), 1u);
        EXPECT_TRUE(isUtf8(records[0])) << records[0];
        const std::string path =
            "{\"catalog\":\"" + dir.path() + "/odd\\u001b[2J\\u000aname\\udcff/x.cat\",";
        EXPECT_EQ(records[0].substr(0, path.size()), path);
        EXPECT_NE(records[0].find("\"title\":\"Ti\\btle 1\""), std::string::npos) << records[0];
    }
    // CSV's catalog column is shown as text output shows the path.
    Cli csv({"export", dir.path(), "--format", "csv"});
    ASSERT_EQ(csv.status, 0) << csv.err.str();
    // at(1) skips the CSV header row. The compared length of shown.size() + 3 covers the two
    // quotes and the comma after them.
    const std::string row = lines(csv.out.str()).at(1);
    EXPECT_EQ(row.substr(0, shown.size() + 3), "\"" + shown + "\",") << row;
    // No raw ESC byte appears anywhere in the CSV, header included.
    EXPECT_EQ(csv.out.str().find('\x1b'), std::string::npos);
}

// Several catalogs are read on both cores; what is printed is exactly what reading them one
// after the other prints, failures and their messages included.
TEST(CliArchive, SeveralCatalogsPrintAsOneAfterTheOther) {
    TempDir dir;
    std::vector<std::string> catalogs;
    for (int i = 0; i < 9; ++i) {
        const std::string name = "c" + std::to_string(i) + ".cat";
        // Catalog 3 does not exist and catalog 6 is refused, so the failures fall between good
        // catalogs in the order given.
        if (i == 3) {
            catalogs.push_back(dir.file("missing.cat"));
        } else if (i == 6) {
            catalogs.push_back(dir.write(name, refusedCatalog()));
        } else {
            // Each good catalog differs in session sizes (i * 7 + 1 and i + 2) and in its first
            // file number (i * 100).
            catalogs.push_back(dir.write(name, test::tapcisCatalog({i * 7 + 1, i + 2}, i * 100)));
        }
    }
    const std::vector<std::vector<std::string>> commands = {
        {"search", "Title 1"}, {"search", "ZIP", "--count"}, {"info"}, {"export"}};
    for (const auto& command : commands) {
        std::vector<std::string> all = command;
        // Catalogs go after the pattern for search and after the command name for the other
        // commands.
        all.insert(all.begin() + (command[0] == "search" ? 2 : 1), catalogs.begin(),
                   catalogs.end());
        Cli together(all);
        std::string out, err;
        for (const std::string& catalog : catalogs) {
            std::vector<std::string> one = command;
            one.insert(one.begin() + (command[0] == "search" ? 2 : 1), catalog);
            Cli alone(one);
            std::string o = alone.out.str();
            // Alone, a catalog's records do not name it.
            if (command[0] == "export") {
                std::string named;
                for (const std::string& line : lines(o)) {
                    named += "{\"catalog\":\"" + catalog + "\"," + line.substr(1) + "\n";
                }
                o = named;
            }
            out += o;
            err += alone.err.str();
        }
        if (command[0] == "info") {
            // Only the combined run prints the Total block, so it is copied from that run's output
            // and its figures are not checked here.
            out += together.out.str().substr(together.out.str().rfind("\nTotal\n"));
        }
        EXPECT_EQ(together.out.str(), out) << command[0];
        EXPECT_EQ(together.err.str(), err) << command[0];
        // The missing and refused catalogs give search grep's 2, while info and export report the
        // failure as 1.
        EXPECT_EQ(together.status, command[0] == "search" ? 2 : 1) << command[0];
    }
}

}  // namespace
}  // namespace shelvo

namespace shelvo {
namespace {

// Search builds only the entries whose text holds the search text; what it finds must be
// exactly what testing every entry, as the Find dialog does, finds.
TEST(CliArchive, SearchFindsWhatTestingEveryEntryFinds) {
    TempDir dir;
    // Adds a long-description library whose text holds code page 1252 letters, a line break inside
    // a description and a second entry. The search texts then cover case folding of accented
    // letters and matches that include CR or CRLF.
    std::string mixed = test::tapcisCatalog({4, 3}, 1);
    mixed += "LIB 2\r\n!LONG!\r\n\r\n" +
             test::entryText("76703,4354", "PKZ204G.EXE", 2, 0,
                             "   Z\xe9RO and \xc9T\xc9, caf\xe9 p\xe2t\xe9\r\n   line two") +
             test::entryText("1,2", "X.ZIP", -1, 1200) + "LIB 2 !\b\r\n\r\n";
    const std::vector<std::string> catalogs = {
        dir.write("mixed.cat", mixed), dir.copy(std::string(SHELVO_EXAMPLES) + "/ibmnet.cat"),
        dir.copy(test::dataFile("wincis.lbr"))};
    const std::vector<std::string> texts = {"Title", "title 1", "ZIP", "zip",       "pkz",
                                            "7",     "k1\r",    "1]",  "\xe9t\xe9", "\xc9T\xc9",
                                            "line",  "\r\n",    "x",   "70004"};
    for (const std::string& catalog : catalogs) {
        test::ReadRun all;
        // The last three characters choose the reader: wincis.lbr is read as WinCIS and the others
        // as TapCIS.
        ASSERT_TRUE(all.read(catalog, catalog.substr(catalog.size() - 3) != "lbr"));
        Cli exported({"export", catalog});
        const auto records = lines(exported.out.str());
        // export writes one record per entry in read order, so record i can serve as the expected
        // JSON for entry i.
        ASSERT_EQ(records.size(), static_cast<std::size_t>(all.state.entries.count()));
        for (const std::string& text : texts) {
            for (const bool matchCase : {true, false}) {
                SearchSettings settings;
                settings.SearchString = text;
                settings.Case = matchCase ? 1 : 0;
                // All five fields are searched, the same as the "--in id,file,title,keys,desc"
                // given to the command.
                settings.ID = settings.File = settings.Title = settings.Keys =
                    settings.Description = 1;
                const OccurrenceFinder finder(text, matchCase);
                std::string expected;
                for (std::int32_t i = 0; i < all.state.entries.count(); ++i) {
                    TCatObject& entry = *all.state.entries.at(i);
                    // The entry is parsed first, because EntryMatches works on the parsed entry.
                    entry.Parse();
                    if (EntryMatches(entry, settings, finder)) {
                        expected += "{\"catalog\":\"" + catalog + "\"," +
                                    records[static_cast<std::size_t>(i)].substr(1) + "\n";
                    }
                }
                // Typed on a command line, the text is UTF-8.
                Cli search({"search", Cp1252ToUtf8(text), catalog, "--in",
                            "id,file,title,keys,desc", matchCase ? "--case" : "--ignore-case",
                            "--format", "jsonl"});
                EXPECT_EQ(search.out.str(), expected) << catalog << " '" << text << "'";
                // Status 1 exactly when no entry matched, the same as grep.
                EXPECT_EQ(search.status, expected.empty() ? 1 : 0) << search.err.str();
            }
        }
    }
}

}  // namespace
}  // namespace shelvo
