/*
 * Tests shelvo-cli at two levels. ParseCliArgs, the message formatting and the command and option
 * tables are checked directly, including agreement between those tables, the --help text and the
 * manual page. Full runs go through RunCli on an example catalog that the CliTest fixture copies,
 * with its section file, into a temporary directory, and cover info, export as JSON lines and CSV,
 * sorted export and search. CliRun captures a run's output, error text and status. splitLines,
 * parseCsv and jsonField take that output apart for comparison.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "CatalogText.h"
#include "CliCommand.h"
#include "CliHost.h"
#include "CliOptions.h"
#include "CliRun.h"
#include "ReadRun.h"
#include "TempDir.h"
#include "model/SortOrders.h"

namespace shelvo {
namespace {

using test::TempDir;

// The expected lines show the caption's "#number" put in front, the message's lines joined with "
// / ", and everything from the first empty line on left out.
TEST(CliMessageTest, MessagesReadAsOneLineWithTheirNumber) {
    struct Case {
        std::string text;
        std::string caption;
        std::string line;
    };
    const Case cases[] = {
        {"No catalog entries found\rFile may not be a catalog file.\r\rCanceling operation.",
         "-- Shelvo --  #697", "#697 No catalog entries found / File may not be a catalog file."},
        {"File or Path not found\r'x.cat'\r\rCanceling operation.", "-- Shelvo --  #2",
         "#2 File or Path not found / 'x.cat'"},
        {"Operator canceled\r\r\r\rCanceling operation.", "-- Shelvo --  #705",
         "#705 Operator canceled"},
        {"Insufficient memory\r\rApplication error - terminating Shelvo.", "-- Shelvo --  #703",
         "#703 Insufficient memory"},
        {"No break at all", "-- Shelvo --  #733", "#733 No break at all"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatCliMessage(c.text, c.caption), c.line);
}

// Every message as "shelvo-cli: PATH: text": the file the message names goes in front and is
// not said again; a message that names none takes the catalog being worked on.
TEST(CliMessageTest, OneLineFormNamesThePathOnce) {
    // A quoted line of its own is the path and is removed from the text. The subject is used only
    // when there is none, and an empty subject gives no path. A control character in the path is
    // printed as "\x0a". An empty quoted name still counts as a path, and a quote inside a line is
    // left as text.
    const struct {
        std::string text;
        std::string subject;
        std::string line;
    } cases[] = {
        {"File or Path not found\r'x.cat'\r\rCanceling operation.", "x.cat",
         "shelvo-cli: x.cat: #2 File or Path not found"},
        {"Access denied\r'/sec/x.sec'", "x.cat", "shelvo-cli: /sec/x.sec: #2 Access denied"},
        {"Not a regular file\rLeft as it is.\r'p\nq'", "",
         "shelvo-cli: p\\x0aq: #2 Not a regular file / Left as it is."},
        {"Short descriptions found.\rCannot load catalog file.", "x.cat",
         "shelvo-cli: x.cat: #2 Short descriptions found. / Cannot load catalog file."},
        {"Insufficient memory", "", "shelvo-cli: #2 Insufficient memory"},
        {"File or Path not found\r''\r\rCanceling operation.", "",
         "shelvo-cli: '': #2 File or Path not found"},
        {"'quoted' but not a line of its own", "x.cat",
         "shelvo-cli: x.cat: #2 'quoted' but not a line of its own"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CliMessageLine(c.text, "-- Shelvo --  #2", c.subject), c.line) << c.text;
    }
}

// "--wincis" sets tapcis to false, and "--section-dir=/sec" shows the joined form of a value.
TEST(CliArgsTest, CommandsAndOptions) {
    CliOptions o = ParseCliArgs({"export", "--format", "csv", "a.cat", "--wincis",
                                 "--section-dir=/sec", "--settings", "s.ini"});
    EXPECT_EQ(o.error, "");
    EXPECT_EQ(o.command, "export");
    EXPECT_EQ(o.catalogs, std::vector<std::string>{"a.cat"});
    EXPECT_EQ(o.format, ExportFormat::Csv);
    EXPECT_EQ(o.tapcis, std::optional<bool>(false));
    EXPECT_EQ(o.sectionDir, std::optional<std::string>("/sec"));
    EXPECT_EQ(o.settingsFile, "s.ini");

    // "--" ends the options, so a name starting with "-" is taken as a catalog.
    o = ParseCliArgs({"info", "--", "-odd name.cat"});
    EXPECT_EQ(o.error, "");
    EXPECT_EQ(o.command, "info");
    EXPECT_EQ(o.catalogs, std::vector<std::string>{"-odd name.cat"});
    // Unset options stay empty so that the settings file can decide them, and export defaults to
    // JSON lines.
    EXPECT_FALSE(o.tapcis.has_value()) << "the settings file decides";
    EXPECT_FALSE(o.sectionDir.has_value());
    EXPECT_EQ(o.format, ExportFormat::Jsonl);

    // --help and -h are accepted anywhere on the line.
    EXPECT_TRUE(ParseCliArgs({"--help"}).help);
    EXPECT_TRUE(ParseCliArgs({"export", "x", "-h"}).help);
}

// Each of these must be refused: no command, an unknown command, no catalog, two catalogs for
// purge, unknown or badly combined short options, options the command does not take, a bad or
// missing value, and both catalog types at once.
TEST(CliArgsTest, UnusableCommandLines) {
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"list", "a.cat"},
        {"info"},
        {"purge", "a.cat", "b.cat", "--delete", "1"},
        {"search", "x", "a.cat", "-x"},
        {"search", "x", "a.cat", "-cx"},
        {"purge", "a.cat", "-o"},
        {"info", "a.cat", "-q"},
        {"info", "a.cat", "--format", "csv"},
        {"export", "a.cat", "--format", "xml"},
        {"export", "a.cat", "--format"},
        {"export", "a.cat", "--section-dir"},
        {"info", "a.cat", "--tapcis", "--wincis"},
        {"info", "a.cat", "--verbose"},
    };
    for (const auto& args : cases) {
        std::string joined;
        // Joins the arguments so a failing case names itself in the message.
        for (const auto& a : args) joined += a + " ";
        EXPECT_NE(ParseCliArgs(args).error, "") << joined;
    }
}

// Options as grep takes them: short ones written together, a value joined to its letter or
// in the next word, the last of --case and -i counting, -l winning over -c and -q over both.
TEST(CliArgsTest, ShortOptionsCombineAndTheLastCaseOptionCounts) {
    const struct {
        std::vector<std::string> args;
        std::optional<bool> matchCase;
        bool count, names, quiet, noMessages;
    } cases[] = {
        {{"search", "x", "a.cat", "-ic"}, false, true, false, false, false},
        {{"search", "-cl", "x", "a.cat"}, std::nullopt, true, true, false, false},
        {{"search", "x", "a.cat", "-qs"}, std::nullopt, false, false, true, true},
        {{"search", "x", "a.cat", "--case", "-i"}, false, false, false, false, false},
        {{"search", "x", "a.cat", "-i", "--case"}, true, false, false, false, false},
        {{"search", "x", "a.cat", "--ignore-case", "--case", "--ignore-case"},
         false,
         false,
         false,
         false,
         false},
        {{"search", "x", "-", "-s", "-l", "-c"}, std::nullopt, true, true, false, true},
    };
    for (const auto& c : cases) {
        const CliOptions o = ParseCliArgs(c.args);
        // Only the last argument is shown with a failure, which is enough to tell the cases apart.
        const std::string shown = c.args.back();
        EXPECT_EQ(o.error, "") << shown;
        EXPECT_EQ(o.matchCase, c.matchCase) << shown;
        EXPECT_EQ(o.count, c.count) << shown;
        EXPECT_EQ(o.filesWithMatches, c.names) << shown;
        EXPECT_EQ(o.quiet, c.quiet) << shown;
        EXPECT_EQ(o.noMessages, c.noMessages) << shown;
    }
    // -o takes its value joined to the letter, as the next word, or after "=" in its long form.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"purge", "a.cat", "--delete", "1", "-oOUT"},
             {"purge", "a.cat", "--delete", "1", "-o", "OUT"},
             {"purge", "a.cat", "--delete", "1", "--output=OUT"}}) {
        const CliOptions o = ParseCliArgs(args);
        EXPECT_EQ(o.error, "") << args.back();
        EXPECT_EQ(o.output, "OUT") << args.back();
    }
    // In "-io", -i is a flag and -o takes the next word as its value.
    CliOptions o = ParseCliArgs({"purge", "a.cat", "--match", "x", "-io", "OUT"});
    EXPECT_EQ(o.error, "");
    EXPECT_EQ(o.matchCase, std::optional<bool>(false));
    EXPECT_EQ(o.output, "OUT");
    // The error names both the unknown letter and the word it came in.
    EXPECT_EQ(ParseCliArgs({"search", "x", "a.cat", "-cy"}).error, "unknown option '-y' in '-cy'");
    EXPECT_EQ(ParseCliArgs({"info", "a.cat", "-i"}).error,
              "-i is an option of search, purge and request");
}

// An empty value is refused as a missing one is: "-o ''" (an unset variable in a script) must
// not mean "no -o", which writes the catalog itself, nor "--settings ''" the user's own file.
TEST(CliArgsTest, AnEmptyValueIsNoValue) {
    // Each form of an empty value, joined or as its own word, for several options and commands.
    const std::vector<std::vector<std::string>> cases = {
        {"purge", "a.cat", "--delete", "1", "-o", ""},
        {"purge", "a.cat", "--delete", "1", "--output="},
        {"purge", "a.cat", "--delete", "1", "--output", ""},
        {"purge", "a.cat", "--delete", "1", "--dry-run", "-o", ""},
        {"request", "a.cat", "--seq", "1", "-o", ""},
        {"request", "a.cat", "--seq", "1", "--msl", "--output="},
        {"purge", "a.cat", "--delete", "1", "--settings", ""},
        {"request", "a.cat", "--seq", "1", "--section-dir="},
        {"search", "x", "a.cat", "--in", ""},
        {"purge", "a.cat", "--match", ""},
        {"dupes", "a.cat", "--forum="},
    };
    for (const auto& args : cases) {
        std::string joined;
        for (const auto& a : args) joined += "'" + a + "' ";
        const CliOptions o = ParseCliArgs(args);
        // The refusal must say "needs a value", and no output file may be set.
        EXPECT_NE(o.error.find("needs a value"), std::string::npos) << joined << o.error;
        EXPECT_EQ(o.output, "") << joined;
    }
}

// --in adds up, as its lines are a set; a second --match or -o is refused rather than
// silently replacing the first (a purge would delete what was not asked for).
TEST(CliArgsTest, RepeatedOptionsAddUpOrAreRefused) {
    // Two --in options join: title together with id and keys.
    CliOptions o = ParseCliArgs({"search", "x", "a.cat", "--in", "title", "--in", "id,keys"});
    ASSERT_EQ(o.error, "");
    ASSERT_TRUE(o.searchIn);
    EXPECT_EQ(o.searchIn->title, 1);
    EXPECT_EQ(o.searchIn->id, 1);
    EXPECT_EQ(o.searchIn->keys, 1);
    EXPECT_EQ(o.searchIn->file, 0);
    EXPECT_EQ(o.searchIn->desc, 0);
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"purge", "a.cat", "--match", "ZIP", "--match", "PK", "--dry-run"},
             {"request", "a.cat", "--match=ZIP", "--match=PK"},
             {"purge", "a.cat", "--delete", "1", "-o", "x.cat", "-o", "y.cat"},
         }) {
        EXPECT_NE(ParseCliArgs(args).error, "") << args[3] << args.back();
    }
    // --delete may repeat, and its numbers are kept in the order given.
    o = ParseCliArgs({"purge", "a.cat", "--delete", "0", "--delete", "1"});
    EXPECT_EQ(o.error, "");
    EXPECT_EQ(o.deleteSeqs, (std::vector<std::int32_t>{0, 1}));
}

// A catalog to change, and purge's or request's -o, is a file of its own: not standard input
// or another open descriptor under any of its names, nor a link of one's own to one.
TEST(CliArgsTest, ADescriptorIsNoCatalogToChange) {
    TempDir dir;
    const std::string plain = dir.path() + "/v.cat";
    std::ofstream(plain) << "x";
    const std::string toStdin = dir.path() + "/in.cat";
    const std::string toFdDir = dir.path() + "/fds";
    const std::string toPlain = dir.path() + "/plain-link.cat";
    // One link to standard input and one to the process's descriptor directory, so that a
    // descriptor reached through the user's own link is also caught.
    std::filesystem::create_symlink("/dev/stdin", toStdin);
    std::filesystem::create_symlink("/proc/self/fd", toFdDir);
    std::filesystem::create_symlink("v.cat", toPlain);
    const std::string pid = std::to_string(::getpid());
    // The process id stands in for "self", and the task path uses it as the main thread's id. The
    // "." and ".." forms resolve to /dev/stdin.
    for (const std::string& path :
         {std::string("/dev/stdin"), std::string("/dev/fd/0"), std::string("/dev/fd/63"),
          std::string("/proc/self/fd/0"), "/proc/" + pid + "/fd/0",
          "/proc/self/task/" + pid + "/fd/0", std::string("/dev/./stdin"),
          std::string("/tmp/../dev/stdin"), toStdin, toFdDir + "/0"}) {
        EXPECT_TRUE(NamesADescriptor(path)) << path;
        EXPECT_NE(ParseCliArgs({"purge", path, "--delete", "0"}).error, "") << path;
        EXPECT_NE(ParseCliArgs({"request", path, "--seq", "0"}).error, "") << path;
        // The same paths are refused as -o of purge and request.
        EXPECT_NE(ParseCliArgs({"purge", plain, "--delete", "0", "-o", path}).error, "") << path;
        EXPECT_NE(ParseCliArgs({"request", plain, "--seq", "0", "-o", path}).error, "") << path;
    }
    for (const std::string& path :
         {plain, toPlain, std::string("/dev/null-ish.cat"), std::string("relative/dev/stdin")}) {
        EXPECT_FALSE(NamesADescriptor(path)) << path;
        EXPECT_EQ(ParseCliArgs({"purge", path, "--delete", "0"}).error, "") << path;
    }
}

// "shelvo-cli COMMAND --help" tells that command's usage and the options it takes, not every
// command's; --version names the program and its version.
TEST(CliArgsTest, EachCommandHasItsOwnHelp) {
    // Both help spellings are tried for every command in the table.
    for (const CliCommandSpec* command : CliCommands()) {
        for (const char* help : {"--help", "-h"}) {
            std::ostringstream out, err;
            CliHost host(err);
            ASSERT_EQ(RunCli({command->name, help}, host, realFileSystem(), out, err), 0);
            const std::string text = out.str();
            // rfind with position 0 tests that the text starts with the command's usage line.
            EXPECT_EQ(text.rfind(std::string("Usage: shelvo-cli ") + command->name + " ", 0), 0u)
                << text;
            EXPECT_NE(text.find(command->summary), std::string::npos) << command->name;
            for (const CliCommandSpec* other : CliCommands()) {
                if (other == command) continue;
                // No other command's usage line may appear in this command's help.
                EXPECT_EQ(text.find(std::string("shelvo-cli ") + other->name + " "),
                          std::string::npos)
                    << command->name << " shows " << other->name;
            }
            for (const char* name : command->options) {
                EXPECT_NE(text.find(name), std::string::npos) << command->name << " " << name;
            }
            EXPECT_EQ(err.str(), "");
        }
    }
    std::ostringstream searchHelp, err;
    CliHost host(err);
    RunCli({"search", "--help"}, host, realFileSystem(), searchHelp, err);
    // A spot check that one command's help does not list another command's option.
    EXPECT_EQ(searchHelp.str().find("--delete"), std::string::npos) << "purge's option";
    std::ostringstream version;
    EXPECT_EQ(RunCli({"--version"}, host, realFileSystem(), version, err), 0);
    EXPECT_EQ(version.str().rfind("shelvo-cli 1.", 0), 0u) << version.str();
}

// The tables the parser and --help are built from agree with each other: a subcommand names
// only options that exist, --help shows every subcommand and option, and an option given to a
// subcommand that does not take it names the ones that do.
TEST(CliArgsTest, TheCommandAndOptionTablesAgree) {
    // The general usage text must name every command and every option in the tables.
    const std::string usage = CliUsage();
    for (const CliCommandSpec* command : CliCommands()) {
        EXPECT_NE(usage.find(std::string("shelvo-cli ") + command->name + " "), std::string::npos)
            << command->name;
        for (const char* name : command->options) {
            // Every option that a command lists must exist in the option table.
            const bool known =
                std::any_of(CliOptionTable().begin(), CliOptionTable().end(),
                            [name](const CliOptionSpec& o) { return std::string(o.name) == name; });
            EXPECT_TRUE(known) << command->name << " " << name;
        }
    }
    for (const CliOptionSpec& option : CliOptionTable()) {
        EXPECT_NE(usage.find(option.name), std::string::npos) << option.name;
    }
    const struct {
        std::vector<std::string> args;
        std::string error;
    } cases[] = {
        {{"info", "a.cat", "--sort", "date"}, "--sort is an option of export"},
        {{"info", "a.cat", "--output=b"}, "--output is an option of export, purge and request"},
        {{"info", "a.cat", "--in", "id"}, "--in is an option of search, purge and request"},
        {{"bogus", "a.cat"},
         "unknown command 'bogus' (info, export, search, purge, request or dupes)"},
        {{"purge", "a.cat", "--delete", "1", "--case"},
         "--in, --case and --ignore-case go with --match"},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseCliArgs(c.args).error, c.error) << c.error;
}

// The manual page is troff text: its only control character is the line end (a form feed
// where "\\f" was meant showed "-c (B--countR)"), and it names every command and option the
// parser takes, as troff writes them ("\\-\\-count").
TEST(CliArgsTest, TheManualPageIsCleanAndNamesEveryCommandAndOption) {
    const std::string page =
        test::readFile(std::string(SHELVO_EXAMPLES) + "/../packaging/shelvo-cli.1");
    ASSERT_FALSE(page.empty());
    // Allows only newline and printable ASCII, so a tab, a carriage return or a form feed fails
    // with the offending byte's value and offset.
    for (std::size_t i = 0; i < page.size(); ++i) {
        const auto c = static_cast<unsigned char>(page[i]);
        EXPECT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7F))
            << "byte " << static_cast<int>(c) << " at " << i;
    }
    // Writes a name the way troff needs it, each hyphen escaped: "--count" becomes "\-\-count".
    auto troff = [](std::string name) {
        std::string out;
        for (char c : name) out += c == '-' ? std::string("\\-") : std::string(1, c);
        return out;
    };
    for (const CliCommandSpec* command : CliCommands()) {
        // Each command must appear as a bold ".B" line.
        EXPECT_NE(page.find(std::string(".B ") + command->name), std::string::npos)
            << command->name;
    }
    for (const CliOptionSpec& option : CliOptionTable()) {
        EXPECT_NE(page.find(troff(option.name)), std::string::npos) << option.name;
        // Not every option has a short name; those without one have a null shortName and are
        // skipped.
        if (option.shortName) {
            EXPECT_NE(page.find(troff(option.shortName)), std::string::npos) << option.shortName;
        }
    }
}

// Runs shelvo-cli in the test and keeps what it printed.
struct CliRun {
    std::ostringstream out, err;
    CliHost host{err};
    // Stays -1 until run() has been called.
    int status = -1;

    int run(const std::vector<std::string>& args) {
        status = RunCli(args, host, realFileSystem(), out, err);
        return status;
    }
};

// Splits on newlines; a final newline adds no empty line, and a carriage return stays in the line.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The records of an RFC 4180 text, each a list of fields.
std::vector<std::vector<std::string>> parseCsv(const std::string& text) {
    // Starts with one row holding one empty field, which each character then extends.
    std::vector<std::vector<std::string>> rows(1, std::vector<std::string>(1));
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        std::string& field = rows.back().back();
        if (quoted) {
            // Inside quotes a doubled quote is one literal quote, and a comma or a CRLF is field
            // text, so multi-line descriptions survive.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            rows.back().emplace_back();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            rows.emplace_back(1);
            ++i;
        } else {
            field += c;
        }
    }
    // The CRLF after the last record opens an empty row, which is dropped. So "a,\"b\"\"c\"\r\n"
    // gives one row, ["a", "b\"c"].
    if (rows.back().size() == 1 && rows.back()[0].empty()) rows.pop_back();
    return rows;
}

class CliTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Works on copies, so that tests which write or remove files leave the examples alone; the
        // section file gives the libraries their names.
        catalog = dir.copy(std::string(SHELVO_EXAMPLES) + "/ibmnet.cat");
        dir.copy(std::string(SHELVO_EXAMPLES) + "/ibmnet.sec");
    }
    TempDir dir;
    std::string catalog;
    CliRun cli;
};

TEST_F(CliTest, InfoOfTheExampleCatalog) {
    ASSERT_EQ(cli.run({"info", catalog, "--tapcis", "--section-dir", dir.path()}), 0)
        << cli.err.str();
    // 15 entries in 3 sessions, five in each of the libraries 2, 5 and 9.
    EXPECT_EQ(cli.out.str(), "Catalog: " + catalog +
                                 "\nEntries: 15\nSessions: 3\nLibraries: 3\n"
                                 "  2  Utilities  (5 entries)\n"
                                 "  5  Communications  (5 entries)\n"
                                 "  9  Disk/Hard Drive  (5 entries)\n"
                                 "Suspected corruption: no\n"
                                 "First date: 930101\nLast date: 930823\n");
    EXPECT_EQ(cli.err.str(), "");
}

// Dates are two-digit years: 28-Dec-99 is older than 13-Jan-00, in one catalog and in the
// totals over several.
TEST_F(CliTest, InfoOrdersDatesAcrossTheCentury) {
    // Builds an entry whose date replaces the sample's "05-Mar-93".
    auto dated = [](const std::string& name, const std::string& date) {
        std::string text = test::entryText("1,2", name, 1);
        text.replace(text.find("05-Mar-93"), 9, date);
        return text;
    };
    const std::string both =
        dir.write("both.cat", "LIB 1\r\n!LONG!\r\n\r\n" + dated("A.ZIP", "13-Jan-00") +
                                  dated("B.ZIP", "28-Dec-99") + dated("C.ZIP", "02-Feb-70") +
                                  dated("D.ZIP", "31-Dec-69") + "LIB 1 !\b\r\n\r\n");
    ASSERT_EQ(cli.run({"info", both}), 0) << cli.err.str();
    // The expected first date of 700202 and last date of 691231 show years from 70 up ordered
    // before those from 69 down, so 02-Feb-70 is the oldest entry and 31-Dec-69 the newest.
    EXPECT_NE(cli.out.str().find("First date: 700202\nLast date: 691231\n"), std::string::npos)
        << cli.out.str();

    const std::string newer =
        dir.write("newer.cat", "LIB 1\r\n!LONG!\r\n\r\n" + dated("A.ZIP", "13-Jan-00") + "\r\n");
    const std::string older =
        dir.write("older.cat", "LIB 1\r\n!LONG!\r\n\r\n" + dated("B.ZIP", "28-Dec-99") + "\r\n");
    CliRun total;
    ASSERT_EQ(total.run({"info", newer, older}), 0) << total.err.str();
    const std::string out = total.out.str();
    EXPECT_NE(out.find("Total\n"), std::string::npos) << out;
    // Looks only after the "Total" heading, so the per-catalog dates cannot satisfy the check.
    EXPECT_NE(out.find("First date: 991228\nLast date: 000113\n", out.find("Total\n")),
              std::string::npos)
        << out;
}

TEST_F(CliTest, JsonExportOfTheExampleFieldByField) {
    ASSERT_EQ(cli.run({"export", catalog, "--tapcis", "--section-dir", dir.path()}), 0);
    const auto lines = splitLines(cli.out.str());
    // One JSON line for each of the 15 entries.
    ASSERT_EQ(lines.size(), 15u);
    EXPECT_EQ(
        lines[0],
        "{\"seq\":0,\"session\":0,\"library\":2,\"library_name\":\"Utilities\","
        "\"has_lib_field\":true,\"id\":\"[72241,1234]  Lib: 2\",\"file_name\":\"pkz204g.exe\","
        "\"size\":\"202574\",\"file_date\":\"930201\",\"paren_date\":\"930305\","
        "\"title\":\"   Title   : PKZIP 2.04g file compression utility\","
        "\"keywords\":\"   Keywords: PKZIP PKUNZIP ZIP COMPRESSION ARCHIVE SHAREWARE\","
        "\"keywords2\":\"\",\"description\":\"   The shareware release of PKZIP, PKUNZIP "
        "and ZIP2EXE version 2.04g from\\r\\n   PKWARE. This release fixes the problems "
        "reported with 2.04c and 2.04e.\\r\\n   Run the self-extracting file in an empty "
        "directory.\\r\\n\"}");
    // Reading order, sessions and libraries of every record.
    for (int i = 0; i < 15; ++i) {
        // Entries come in blocks of five per library, so the session is i / 5 and the library is
        // 2, 5 or 9.
        const std::string lib = i < 5 ? "2" : i < 10 ? "5" : "9";
        const std::string prefix = "{\"seq\":" + std::to_string(i) +
                                   ",\"session\":" + std::to_string(i / 5) + ",\"library\":" + lib;
        EXPECT_EQ(lines[i].substr(0, prefix.size()), prefix) << i;
    }
}

TEST_F(CliTest, CsvExportRoundTripsEveryField) {
    ASSERT_EQ(cli.run({"export", catalog, "--format=csv", "--tapcis", "--section-dir", dir.path()}),
              0);
    const auto rows = parseCsv(cli.out.str());
    // One header row plus 15 records.
    ASSERT_EQ(rows.size(), 16u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"seq", "session", "library", "library_name",
                                                 "has_lib_field", "id", "file_name", "size",
                                                 "file_date", "paren_date", "title", "keywords",
                                                 "keywords2", "description"}));

    // Reads the catalog directly with the same settings, to compare each CSV field with the parsed
    // entry.
    test::ReadRun reference;
    ASSERT_TRUE(reference.read(catalog, true, dir.path()));
    for (std::int32_t i = 0; i < 15; ++i) {
        TCatObject& e = *reference.state.entries.at(i);
        e.Parse();
        const auto& row = rows[static_cast<std::size_t>(i) + 1];
        ASSERT_EQ(row.size(), 14u) << i;
        EXPECT_EQ(row[0], std::to_string(i));
        EXPECT_EQ(row[3], reference.state.libraries.at(e.LibNo)->name());
        // Lines[1], Lines[4] and Lines[7] are the id, title and description columns, in the same
        // order as the header.
        EXPECT_EQ(row[5], e.Lines[1]);
        EXPECT_EQ(row[6], e.FileName);
        EXPECT_EQ(row[7], e.SizeText);
        EXPECT_EQ(row[8], e.FileDate);
        EXPECT_EQ(row[9], e.ParenDate);
        EXPECT_EQ(row[10], e.Lines[4]);
        EXPECT_EQ(row[13], e.Lines[7]);
    }
    // A description with embedded CRLFs and a blank line must come back unchanged through the
    // quoting.
    EXPECT_EQ(rows[3][13],
              "   4DOS version 5.0 replaces COMMAND.COM with a compatible interpreter that\r\n"
              "   adds command line editing, history, aliases, file descriptions and a\r\n"
              "   much richer batch language.\r\n\r\n"
              "   Requires DOS 3.0 or later. See README.DOC for installation.\r\n");
}

TEST_F(CliTest, CatalogTypeAndSectionDirectoryComeFromTheSettingsFile) {
    // A name that says no type: the settings file decides.
    const std::string named = dir.file("ibmnet.capture");
    std::filesystem::copy_file(catalog, named);
    catalog = named;
    const std::string ini =
        dir.write("shelvo.ini",
                  "[Options]\r\nTapCISCat=0\r\n[Startup]\r\nSectionPath=" + dir.path() + "\r\n");
    // As WinCIS the LIB lines are entry text: one session, and the names still come from the
    // section directory of the settings file.
    ASSERT_EQ(cli.run({"info", catalog, "--settings", ini}), 0) << cli.err.str();
    // Read as the other type, the LIB lines do not split sessions, and the library names still
    // come from SectionPath.
    EXPECT_NE(cli.out.str().find("Entries: 15\nSessions: 1\n"), std::string::npos);
    EXPECT_NE(cli.out.str().find("  2  Utilities  (5 entries)"), std::string::npos);

    CliRun tapcis;
    // The --tapcis option overrides the settings file.
    ASSERT_EQ(tapcis.run({"info", catalog, "--settings", ini, "--tapcis"}), 0);
    EXPECT_NE(tapcis.out.str().find("Sessions: 3\n"), std::string::npos);
}

TEST_F(CliTest, FailuresGoToStandardErrorWithANonZeroStatus) {
    const std::string empty = dir.write("empty.cat", "");
    // An empty file is not a catalog: status 1, one message line on the error stream, and nothing
    // printed.
    EXPECT_EQ(cli.run({"info", empty, "--tapcis"}), 1);
    EXPECT_EQ(cli.err.str(), "shelvo-cli: " + empty +
                                 ": #697 No catalog entries found / File may not be a catalog "
                                 "file.\n");
    EXPECT_EQ(cli.out.str(), "");

    CliRun missing;
    EXPECT_EQ(missing.run({"export", dir.file("gone.cat"), "--tapcis"}), 1);
    EXPECT_EQ(missing.err.str(),
              "shelvo-cli: " + dir.file("gone.cat") + ": #2 File or Path not found\n");

    CliRun shortCapture;
    const std::string shortCat = dir.copy(test::dataFile("short.cat"));
    EXPECT_EQ(shortCapture.run({"info", shortCat, "--tapcis"}), 1);
    EXPECT_EQ(shortCapture.err.str(), "shelvo-cli: " + shortCat +
                                          ": #699 Short descriptions found. / Cannot load "
                                          "catalog file.\n");

    CliRun usage;
    // A usage error gives status 2, unlike a read failure, which gives 1.
    EXPECT_EQ(usage.run({"info"}), 2);
    EXPECT_NE(usage.err.str().find("no catalog file given"), std::string::npos);

    CliRun help;
    EXPECT_EQ(help.run({"--help"}), 0);
    EXPECT_NE(help.out.str().find("shelvo-cli export CATALOG|DIR... [--format jsonl|csv]"),
              std::string::npos);
}

TEST_F(CliTest, WithoutASectionFileNamesAreMissingButTheReadSucceeds) {
    // The section file beside the catalog serves when the section directory has none.
    CliRun beside;
    // The section directory does not exist, so the section file beside the catalog is used
    // instead.
    ASSERT_EQ(beside.run({"info", catalog, "--tapcis", "--section-dir", dir.file("none")}), 0);
    EXPECT_NE(beside.out.str().find("  2  Utilities  (5 entries)"), std::string::npos);
    std::filesystem::remove(dir.file("ibmnet.sec"));
    ASSERT_EQ(cli.run({"info", catalog, "--tapcis", "--section-dir", dir.file("none")}), 0);
    EXPECT_NE(cli.out.str().find("  2  Section file missing  (5 entries)"), std::string::npos);
    CliRun json;
    ASSERT_EQ(json.run({"export", catalog, "--tapcis", "--section-dir", dir.file("none")}), 0);
    EXPECT_NE(json.out.str().find("\"library_name\":null"), std::string::npos);
}

}  // namespace
}  // namespace shelvo

namespace shelvo {
namespace {

// A field of a JSON line as its raw text (strings keep their quotes off; nothing escaped is
// looked at).
std::string jsonField(const std::string& line, const std::string& name) {
    // Finds the first occurrence of the key. A string value runs to its next quote; any other
    // value runs to the next comma or closing brace. In {"seq":3,"file_name":"a.zip"}, seq gives
    // "3" and file_name gives "a.zip"; a key that is absent gives "".
    const std::string key = "\"" + name + "\":";
    std::size_t at = line.find(key);
    if (at == std::string::npos) return "";
    at += key.size();
    if (line[at] == '"') return line.substr(at + 1, line.find('"', at + 1) - at - 1);
    return line.substr(at, line.find_first_of(",}", at) - at);
}

TEST_F(CliTest, ExportSortedWritesTheRecordsInTheWindowsOrders) {
    const struct {
        const char* order;
        std::int16_t sortOrder;
    } cases[] = {{"date", kSortDate}, {"name", kSortFilename}, {"library", kSortLibrary}};
    for (const auto& c : cases) {
        CliRun run;
        ASSERT_EQ(run.run({"export", catalog, "--sort", c.order, "--tapcis", "--section-dir",
                           dir.path()}),
                  0)
            << run.err.str();
        const auto lines = splitLines(run.out.str());
        ASSERT_EQ(lines.size(), 15u);
        std::vector<int> seen;
        std::string previous;
        for (const std::string& line : lines) {
            // The seqs are collected to prove afterwards that each record appears exactly once.
            seen.push_back(std::stoi(jsonField(line, "seq")));
            const std::string name = jsonField(line, "file_name");
            // Compares dates through DateKey rather than as raw text.
            const std::string date = DateKey(jsonField(line, "paren_date").c_str());
            // Builds the key for each order: date then name, name then date, or library, date and
            // name.
            std::string key = c.sortOrder == kSortDate ? date + name
                              : c.sortOrder == kSortFilename
                                  ? name + date
                                  : jsonField(line, "library") + date + name;
            // Keys must never decrease from one line to the next.
            EXPECT_LE(previous, key) << c.order;
            previous = key;
        }
        // Sorted, the seqs must be exactly 0 to 14, so nothing is dropped or repeated.
        std::sort(seen.begin(), seen.end());
        for (int i = 0; i < 15; ++i) EXPECT_EQ(seen[static_cast<std::size_t>(i)], i) << c.order;
    }
    CliRun plain, standard;
    plain.run({"export", catalog, "--tapcis", "--section-dir", dir.path()});
    standard.run({"export", catalog, "--sort=standard", "--tapcis", "--section-dir", dir.path()});
    // "standard" must give the same output as no --sort at all.
    EXPECT_EQ(standard.out.str(), plain.out.str());

    EXPECT_NE(ParseCliArgs({"export", "a.cat", "--sort", "size"}).error, "");
    EXPECT_NE(ParseCliArgs({"info", "a.cat", "--sort", "date"}).error, "");
    EXPECT_EQ(ParseCliArgs({"export", "a.cat", "--sort", "library"}).sort,
              std::optional<std::int16_t>(kSortLibrary));
}

}  // namespace
}  // namespace shelvo

namespace shelvo {
namespace {

class CliSearchTest : public CliTest {
protected:
    // Puts the command first and the catalog type and section directory last. Each run is kept
    // behind a unique_ptr so it stays at one address as runs grows, and last() always refers to
    // the newest one.
    std::vector<std::string> search(std::vector<std::string> args) {
        args.insert(args.begin(), "search");
        args.insert(args.end(), {"--tapcis", "--section-dir", dir.path()});
        runs.push_back(std::make_unique<CliRun>());
        runs.back()->run(args);
        return splitLines(runs.back()->out.str());
    }
    std::vector<std::unique_ptr<CliRun>> runs;
    CliRun& last() { return *runs.back(); }
};

TEST_F(CliSearchTest, TextOutputNamesPathPlaceFileAndTitle) {
    auto lines = search({"viewer", catalog});
    EXPECT_EQ(last().status, 0) << last().err.str();
    // A text hit reads "path:seq: file title".
    EXPECT_EQ(lines, (std::vector<std::string>{
                         catalog + ":1: list90h.zip  LIST 9.0h text file viewer",
                         catalog + ":4: cshow8.zip  CompuShow 8.30 image viewer",
                     }));
}

TEST_F(CliSearchTest, CaseAndLinesFollowTheOptions) {
    const struct {
        std::vector<std::string> options;
        std::size_t matches;
    } cases[] = {
        {{"PKZIP"}, 1},  // keywords, title and description of one entry
        {{"pkzip"}, 0},  // the settings' default: case matters
        {{"pkzip", "--ignore-case"}, 1},
        {{"pkzip", "--case"}, 0},
        {{"PKZIP", "--in", "id,file"}, 0},  // the file line says PKZ204G.EXE
        {{"PKZ204G", "--in", "file"}, 1},
        {{"72241", "--in", "id"}, 3},  // one uploader, three files
        {{"72241", "--in", "title,keys,desc"}, 0},
        {{"BUERG", "--in", "keys"}, 1},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.options;
        // The catalog goes right after the search text, before the options.
        args.insert(args.begin() + 1, catalog);
        EXPECT_EQ(search(args).size(), c.matches) << args[0] << " " << args.back();
        // The status is 0 when something matched and 1 when nothing did.
        EXPECT_EQ(last().status, c.matches > 0 ? 0 : 1) << last().err.str();
    }
}

TEST_F(CliSearchTest, DefaultsComeFromTheSettingsFilesSearchSection) {
    const std::string ini =
        dir.write("s.ini", "[Search]\nCase=0\nTitle=0\nKeys=0\nDescription=0\n");
    // With Case=0 the lowercase name matches the file line, which the settings leave on.
    EXPECT_EQ(search({"pkz204g", catalog, "--settings", ini}).size(), 1u);
    // "utility" is only in a title line, which this settings file turns off.
    EXPECT_EQ(search({"utility", catalog, "--settings", ini}).size(), 0u);
    EXPECT_EQ(search({"utility", catalog, "--settings", ini, "--in", "title"}).size(), 1u);

    // Every line turned off: nothing could match, and search says so rather than finding
    // nothing; --in still chooses.
    const std::string none =
        dir.write("none.ini", "[Search]\nID=0\nFile=0\nTitle=0\nKeys=0\nDescription=0\n");
    // With every line off, nothing is printed and the status is 2.
    EXPECT_EQ(search({"PKZIP", catalog, "--settings", none}).size(), 0u);
    EXPECT_EQ(last().status, 2);
    EXPECT_NE(last().err.str().find("turns every line off"), std::string::npos) << last().err.str();
    EXPECT_EQ(search({"PKZIP", catalog, "--settings", none, "--in", "keys"}).size(), 1u);
}

TEST_F(CliSearchTest, JsonLinesAreTheExportRecordsWithTheirCatalog) {
    auto lines = search({"ARJ241A", catalog, "--format", "jsonl"});
    ASSERT_EQ(lines.size(), 1u);
    CliRun exported;
    exported.run({"export", catalog, "--tapcis", "--section-dir", dir.path()});
    const auto records = splitLines(exported.out.str());
    ASSERT_GE(records.size(), 4u);
    // The export record's opening brace is dropped and the "catalog" field put in front.
    EXPECT_EQ(lines[0], "{\"catalog\":\"" + catalog + "\"," + records[3].substr(1));
}

TEST_F(CliSearchTest, SeveralCatalogsInOrderAndAMissingOneIsReported) {
    const std::string second = dir.write("second.cat", test::tapcisCatalog({3}));
    // Every entry has a title line, so all 15 entries of the first catalog and all 3 of the second
    // match.
    auto lines = search({"Title", catalog, dir.file("gone.cat"), second, "--in", "title"});
    EXPECT_EQ(last().status, 2) << "a catalog not read is trouble, as grep has it";
    EXPECT_NE(last().err.str().find("#2"), std::string::npos);
    ASSERT_EQ(lines.size(), 15u + 3u);
    EXPECT_EQ(lines[0].substr(0, catalog.size() + 3), catalog + ":0:");
    // Seq numbers restart at 0 in each catalog, and the missing catalog in between prints nothing.
    EXPECT_EQ(lines[15], second + ":0: f1.zip  Title 1");
    EXPECT_EQ(lines[17], second + ":2: f3.zip  Title 3");
}

// -q prints nothing and a match is success even beside a catalog that cannot be read; -s
// says nothing about that catalog but the status still tells; -l wins over -c.
TEST_F(CliSearchTest, QuietAndNoMessagesAsGrepHasThem) {
    const std::string gone = dir.file("gone.cat");
    const struct {
        std::vector<std::string> args;
        int status;
        bool printed;
        bool said;
    } cases[] = {
        {{"viewer", catalog, gone, "-q"}, 0, false, true},
        {{"nothing-like-it", catalog, gone, "-q"}, 2, false, true},
        {{"nothing-like-it", catalog, "-q"}, 1, false, false},
        {{"viewer", catalog, gone, "-s"}, 2, true, false},
        {{"viewer", gone, "-qs"}, 2, false, false},
        {{"viewer", catalog, "-qs"}, 0, false, false},
    };
    // The cases check the status, whether anything was printed, and whether anything went to the
    // error stream.
    for (const auto& c : cases) {
        const auto lines = search(c.args);
        const std::string shown = c.args[0] + " " + c.args.back();
        EXPECT_EQ(last().status, c.status) << shown;
        EXPECT_EQ(!lines.empty(), c.printed) << shown;
        EXPECT_EQ(!last().err.str().empty(), c.said) << shown << last().err.str();
    }
    // With both -c and -l, only the catalog's name is printed, whatever the order of the letters.
    EXPECT_EQ(search({"viewer", catalog, "-cl"}), std::vector<std::string>{catalog});
    EXPECT_EQ(search({"viewer", catalog, "-lc"}), std::vector<std::string>{catalog});
}

// A pipe named on the command line (a FIFO, as a shell's <(...) gives) is read as the file it
// carries, beside a file, on two threads.
TEST_F(CliSearchTest, APipeIsReadAsTheCatalogItCarries) {
    const std::string pipe = dir.file("pipe.cat");
    // Only the owner can read or write the FIFO.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string bytes = test::readFile(catalog);
    // Opening a FIFO for writing blocks until a reader opens it, so the writer runs on its own
    // thread while the search reads. It is joined only after the search returns.
    std::thread writer([&] {
        std::ofstream out(pipe, std::ios::binary);
        out << bytes;
    });
    const auto lines = search({"viewer", pipe, catalog});
    writer.join();
    EXPECT_EQ(last().status, 0) << last().err.str();
    EXPECT_EQ(last().err.str(), "");
    // The pipe's hits come first, because results follow the order of the catalogs on the command
    // line.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         pipe + ":1: list90h.zip  LIST 9.0h text file viewer",
                         pipe + ":4: cshow8.zip  CompuShow 8.30 image viewer",
                         catalog + ":1: list90h.zip  LIST 9.0h text file viewer",
                         catalog + ":4: cshow8.zip  CompuShow 8.30 image viewer",
                     }));
    EXPECT_NE(ParseCliArgs({"purge", "-", "--delete", "1"}).error, "")
        << "standard input cannot be changed";
}

TEST_F(CliSearchTest, UnusableSearchCommandLines) {
    // Refused lines: no text, no catalog, empty text, an unknown line name, CSV output for search,
    // and search options given to other commands.
    const std::vector<std::vector<std::string>> cases = {
        {"search"},
        {"search", "text"},
        {"search", "", "a.cat"},
        {"search", "x", "a.cat", "--in", "body"},
        {"search", "x", "a.cat", "--format", "csv"},
        {"export", "a.cat", "--in", "id"},
        {"info", "a.cat", "--case"},
    };
    for (const auto& args : cases) {
        EXPECT_NE(ParseCliArgs(args).error, "") << args.size();
    }
    // A search text containing a space is one argument, and the joined "--in=" form is accepted.
    CliOptions o = ParseCliArgs({"search", "two words", "a.cat", "b.cat", "--in=keys,desc"});
    EXPECT_EQ(o.error, "");
    EXPECT_EQ(o.searchText, "two words");
    EXPECT_EQ(o.catalogs, (std::vector<std::string>{"a.cat", "b.cat"}));
    ASSERT_TRUE(o.searchIn.has_value());
    EXPECT_EQ(o.searchIn->keys + o.searchIn->desc, 2);
    EXPECT_EQ(o.searchIn->id + o.searchIn->file + o.searchIn->title, 0);
    // Search prints text by default, unlike export.
    EXPECT_EQ(o.format, ExportFormat::Text);
}

}  // namespace
}  // namespace shelvo
