/*
 * Generates a deterministic archive of catalog files in nested folders, plus a copied library
 * file, under a temporary directory. For every search text, choice of lines and case rule, it runs
 * the command-line search with JSON lines output and RunArchiveSearch over the same folders. It
 * then compares the two lists of (catalog path, seq) pairs, including their order. Generator
 * produces the catalog text from a fixed seed. Collect is the archive listener that turns each
 * hit's catalog index into a path, using the list it receives from walked().
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "CatalogText.h"
#include "CliHost.h"
#include "CliRun.h"
#include "ReadRun.h"
#include "TempDir.h"
#include "archive/ArchiveSearch.h"
#include "shell/text/CodePage.h"

// The archive search that the Search Archive window runs finds exactly what shelvo-cli search
// finds over the same folders, for every case rule and every choice of lines.
namespace shelvo {
namespace {

using test::TempDir;
using Found = std::vector<std::pair<std::string, std::int32_t>>;  // catalog path, seq

// Words that fall into every line, in several cases, with accented Windows-1252 letters.
const char* const kWords[] = {"pkzip", "PKZIP", "PkZip", "caf\xe9", "CAF\xc9", "\xe9t\xe9",
                              "Modem", "modem", "MODEM", "1.0",     "v2",      "Zip",
                              "GIF",   "gif",   "tool",  "TOOL",    "x-y",     "\xdf"};

// A fixed seed gives the same archive on every run, so a mismatch can be reproduced.
class Generator {
public:
    explicit Generator(std::uint32_t seed) : state_(seed) {}
    std::uint32_t next(std::uint32_t below) {
        // The unsigned arithmetic wraps modulo 2^32.
        state_ = state_ * 1103515245u + 12345u;
        // Drops the low 8 bits, which repeat with short periods in this kind of generator, before
        // reducing to the range 0 to below-1; below must not be 0.
        return (state_ >> 8) % below;
    }
    std::string words(int count) {
        std::string text;
        for (int i = 0; i < count; ++i) {
            if (i > 0) text += ' ';
            // The divisor is the number of words in kWords, 18.
            text += kWords[next(sizeof kWords / sizeof *kWords)];
        }
        return text;
    }
    // One entry whose every line, line 3 included, holds a few of the words.
    std::string entry(int n) {
        // The id line: entry 5 gives "[70005,<word>] Lib: " followed by 1, 2 or 3, so the text
        // "7000" is in every id line.
        std::string t = "[" + std::to_string(70000 + n) + "," + words(1) +
                        "] Lib: " + std::to_string(1 + next(3)) + "\r\n";
        // The file line: a word, the entry number and ".ZIP/Bin", a size from 100 to 9099, and a
        // date of the form 0d-Mar-9y.
        t += words(1) + std::to_string(n) + ".ZIP/Bin  Bytes: " + std::to_string(100 + next(9000)) +
             ", Count: 3, 0" + std::to_string(1 + next(9)) + "-Mar-9" + std::to_string(next(10)) +
             "\r\n";
        t += words(2) + "\r\n";
        t += "   Title   : " + words(3) + "\r\n";
        t += "   Keywords: " + words(2) + "\r\n";
        t += words(2) + "\r\n";
        // One to three more description lines of four words each.
        for (std::uint32_t k = 0, lines = 1 + next(3); k < lines; ++k) t += words(4) + "\r\n";
        // A blank line ends the entry.
        return t + "\r\n";
    }
    std::string catalog(int entries) {
        std::string text;
        for (int n = 0; n < entries; ++n) {
            // Every seventh entry opens a new library section. Each opening except the first is
            // preceded by the line that closes the section before it.
            if (n % 7 == 0)
                text += (n ? "LIB 1 !\b\r\n" : "") + std::string("LIB 1\r\n!LONG!\r\n\r\n");
            text += entry(n);
        }
        return text + "LIB 1 !\b\r\n\r\n";
    }

private:
    std::uint32_t state_;
};

// Runs the command-line search and keeps catalog path and seq from each JSON line, in printed
// order. The text is converted from Windows-1252 to UTF-8, as it would arrive on a command line.
Found cliSearch(const std::vector<std::string>& folders, const std::string& text,
                const std::string& lines, bool matchCase) {
    std::vector<std::string> args = {"search", Cp1252ToUtf8(text)};
    args.insert(args.end(), folders.begin(), folders.end());
    args.insert(args.end(),
                {"--in", lines, matchCase ? "--case" : "--ignore-case", "--format", "jsonl"});
    std::ostringstream out, err;
    CliHost host(err);
    const int status = RunCli(args, host, realFileSystem(), out, err);
    // A status of 0 means found and 1 means nothing found; anything higher is a failed run.
    EXPECT_LE(status, 1) << err.str();
    Found found;
    // Relies on "catalog" and "seq" being the first two fields of each record, with no quote
    // inside the path.
    static const std::regex record(R"re(^\{"catalog":"([^"]*)","seq":([0-9]+),)re");
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (std::regex_search(line, m, record)) found.emplace_back(m[1], std::stoi(m[2]));
    }
    return found;
}

class Collect : public ArchiveListener {
public:
    // Keeps the walked catalogs so that hitsFound can turn a hit's catalog index into its path.
    void walked(const ArchiveWalk& walk) override { catalogs = walk.catalogs; }
    void hitsFound(std::vector<ArchiveHit>& hits) override {
        for (const ArchiveHit& hit : hits) found.emplace_back(catalogs[hit.catalog].path, hit.seq);
    }
    void catalogFailed(std::uint32_t, const std::string& message) override {
        ADD_FAILURE() << message;
    }
    void progressed(std::uint32_t, std::uint64_t) override {}
    void finished(bool canceled) override { EXPECT_FALSE(canceled); }

    std::vector<WalkedCatalog> catalogs;
    Found found;
};

TEST(ArchiveReference, TheArchiveSearchFindsWhatTheCommandLineFinds) {
    TempDir dir;
    namespace fs = std::filesystem;
    fs::create_directories(dir.file("one/2023"));
    fs::create_directories(dir.file("one/2024/deep"));
    fs::create_directories(dir.file("two"));
    Generator g(31);
    const char* const names[] = {"one/a.cat",      "one/2023/b.cat",      "one/2023/C.CAT",
                                 "one/2024/d.cat", "one/2024/deep/e.cat", "two/f.cat",
                                 "two/g.cat"};
    int size = 3;
    // size grows by 9 before each write, so the seven catalogs hold 12, 21, 30, 39, 48, 57 and 66
    // entries.
    for (const char* name : names) dir.write(name, g.catalog(size += 9));
    dir.copy(test::dataFile("wincis.lbr"));
    // Puts the library file into a folder that also holds catalogs, so both searches walk it.
    fs::rename(dir.file("wincis.lbr"), dir.file("two/wincis.lbr"));
    const std::vector<std::string> folders = {dir.file("one"), dir.file("two")};

    // Case variants, accented and non-ASCII letters, several words, digits, and "e", which is in
    // nearly every line.
    const std::vector<std::string> texts = {"pkzip",     "PKZIP",   "Zip",  "caf\xe9",
                                            "\xc9T\xc9", "modem 1", "7000", "v2 x",
                                            "\xdf",      "ZIP/Bin", "e"};
    const std::vector<std::string> choices = {
        "id",   "file",       "title",        "keys",
        "desc", "title,desc", "id,file,keys", "id,file,title,keys,desc"};
    int compared = 0;
    int searches = 0;
    for (const std::string& text : texts) {
        for (const std::string& lines : choices) {
            for (const bool matchCase : {true, false}) {
                const Found expected = cliSearch(folders, text, lines, matchCase);
                ArchiveQuery query;
                query.folders = folders;
                query.settings.SearchString = text;
                query.settings.Case = matchCase ? 1 : 0;
                // A substring test on the --in value, so "title,desc" turns on Title and
                // Description and nothing else.
                query.settings.ID = lines.find("id") != std::string::npos;
                query.settings.File = lines.find("file") != std::string::npos;
                query.settings.Title = lines.find("title") != std::string::npos;
                query.settings.Keys = lines.find("keys") != std::string::npos;
                query.settings.Description = lines.find("desc") != std::string::npos;
                Collect archive;
                const std::atomic<bool> cancel{false};
                RunArchiveSearch(query, realFileSystem(), archive, cancel);
                EXPECT_EQ(archive.found, expected)
                    << "'" << text << "' in " << lines << (matchCase ? " --case" : "");
                // Counts the searches that found something, so agreement on empty results alone
                // cannot pass.
                compared += !expected.empty();
                ++searches;
            }
        }
    }
    // The generated archive gives most of the searches something to find.
    EXPECT_GT(compared * 2, searches);
}

}  // namespace
}  // namespace shelvo
