#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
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

    o = ParseCliArgs({"info", "--", "-odd name.cat"});
    EXPECT_EQ(o.error, "");
    EXPECT_EQ(o.command, "info");
    EXPECT_EQ(o.catalogs, std::vector<std::string>{"-odd name.cat"});
    EXPECT_FALSE(o.tapcis.has_value()) << "the settings file decides";
    EXPECT_FALSE(o.sectionDir.has_value());
    EXPECT_EQ(o.format, ExportFormat::Jsonl);

    EXPECT_TRUE(ParseCliArgs({"--help"}).help);
    EXPECT_TRUE(ParseCliArgs({"export", "x", "-h"}).help);
}

TEST(CliArgsTest, UnusableCommandLines) {
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"list", "a.cat"},
        {"info"},
        {"purge", "a.cat", "b.cat", "--delete", "1"},
        {"search", "x", "a.cat", "--count", "-l"},
        {"info", "a.cat", "--format", "csv"},
        {"export", "a.cat", "--format", "xml"},
        {"export", "a.cat", "--format"},
        {"export", "a.cat", "--section-dir"},
        {"info", "a.cat", "--tapcis", "--wincis"},
        {"info", "a.cat", "--verbose"},
    };
    for (const auto& args : cases) {
        std::string joined;
        for (const auto& a : args) joined += a + " ";
        EXPECT_NE(ParseCliArgs(args).error, "") << joined;
    }
}

// The tables the parser and --help are built from agree with each other: a subcommand names
// only options that exist, --help shows every subcommand and option, and an option given to a
// subcommand that does not take it names the ones that do.
TEST(CliArgsTest, TheCommandAndOptionTablesAgree) {
    const std::string usage = CliUsage();
    for (const CliCommandSpec* command : CliCommands()) {
        EXPECT_NE(usage.find(std::string("shelvo-cli ") + command->name + " "), std::string::npos)
            << command->name;
        for (const char* name : command->options) {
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

// Runs shelvo-cli in the test and keeps what it printed.
struct CliRun {
    std::ostringstream out, err;
    CliHost host{err};
    int status = -1;

    int run(const std::vector<std::string>& args) {
        status = RunCli(args, host, realFileSystem(), out, err);
        return status;
    }
};

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The records of an RFC 4180 text, each a list of fields.
std::vector<std::vector<std::string>> parseCsv(const std::string& text) {
    std::vector<std::vector<std::string>> rows(1, std::vector<std::string>(1));
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        std::string& field = rows.back().back();
        if (quoted) {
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
    if (rows.back().size() == 1 && rows.back()[0].empty()) rows.pop_back();
    return rows;
}

class CliTest : public ::testing::Test {
protected:
    void SetUp() override {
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
    EXPECT_EQ(cli.out.str(), "Catalog: " + catalog +
                                 "\nEntries: 15\nSessions: 3\nLibraries: 3\n"
                                 "  2  Utilities  (5 entries)\n"
                                 "  5  Communications  (5 entries)\n"
                                 "  9  Disk/Hard Drive  (5 entries)\n"
                                 "Suspected corruption: no\n"
                                 "First date: 930101\nLast date: 930823\n");
    EXPECT_EQ(cli.err.str(), "");
}

TEST_F(CliTest, JsonExportOfTheExampleFieldByField) {
    ASSERT_EQ(cli.run({"export", catalog, "--tapcis", "--section-dir", dir.path()}), 0);
    const auto lines = splitLines(cli.out.str());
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
    ASSERT_EQ(rows.size(), 16u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"seq", "session", "library", "library_name",
                                                 "has_lib_field", "id", "file_name", "size",
                                                 "file_date", "paren_date", "title", "keywords",
                                                 "keywords2", "description"}));

    test::ReadRun reference;
    ASSERT_TRUE(reference.read(catalog, true, dir.path()));
    for (std::int32_t i = 0; i < 15; ++i) {
        TCatObject& e = *reference.state.entries.at(i);
        e.Parse();
        const auto& row = rows[static_cast<std::size_t>(i) + 1];
        ASSERT_EQ(row.size(), 14u) << i;
        EXPECT_EQ(row[0], std::to_string(i));
        EXPECT_EQ(row[3], reference.state.libraries.at(e.LibNo)->name());
        EXPECT_EQ(row[5], e.Lines[1]);
        EXPECT_EQ(row[6], e.FileName);
        EXPECT_EQ(row[7], e.SizeText);
        EXPECT_EQ(row[8], e.FileDate);
        EXPECT_EQ(row[9], e.ParenDate);
        EXPECT_EQ(row[10], e.Lines[4]);
        EXPECT_EQ(row[13], e.Lines[7]);
    }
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
    EXPECT_NE(cli.out.str().find("Entries: 15\nSessions: 1\n"), std::string::npos);
    EXPECT_NE(cli.out.str().find("  2  Utilities  (5 entries)"), std::string::npos);

    CliRun tapcis;
    ASSERT_EQ(tapcis.run({"info", catalog, "--settings", ini, "--tapcis"}), 0);
    EXPECT_NE(tapcis.out.str().find("Sessions: 3\n"), std::string::npos);
}

TEST_F(CliTest, FailuresGoToStandardErrorWithANonZeroStatus) {
    const std::string empty = dir.write("empty.cat", "");
    EXPECT_EQ(cli.run({"info", empty, "--tapcis"}), 1);
    EXPECT_EQ(cli.err.str(),
              empty + ": #697 No catalog entries found / File may not be a catalog file.\n");
    EXPECT_EQ(cli.out.str(), "");

    CliRun missing;
    EXPECT_EQ(missing.run({"export", dir.file("gone.cat"), "--tapcis"}), 1);
    EXPECT_EQ(missing.err.str(), dir.file("gone.cat") + ": #2 File or Path not found / '" +
                                     dir.file("gone.cat") + "'\n");

    CliRun shortCapture;
    const std::string shortCat = dir.copy(test::dataFile("short.cat"));
    EXPECT_EQ(shortCapture.run({"info", shortCat, "--tapcis"}), 1);
    EXPECT_EQ(shortCapture.err.str(),
              shortCat + ": #699 Short descriptions found. / Cannot load catalog file.\n");

    CliRun usage;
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
            seen.push_back(std::stoi(jsonField(line, "seq")));
            const std::string name = jsonField(line, "file_name");
            const std::string date = DateKey(jsonField(line, "paren_date").c_str());
            std::string key = c.sortOrder == kSortDate ? date + name
                              : c.sortOrder == kSortFilename
                                  ? name + date
                                  : jsonField(line, "library") + date + name;
            EXPECT_LE(previous, key) << c.order;
            previous = key;
        }
        std::sort(seen.begin(), seen.end());
        for (int i = 0; i < 15; ++i) EXPECT_EQ(seen[static_cast<std::size_t>(i)], i) << c.order;
    }
    CliRun plain, standard;
    plain.run({"export", catalog, "--tapcis", "--section-dir", dir.path()});
    standard.run({"export", catalog, "--sort=standard", "--tapcis", "--section-dir", dir.path()});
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
        args.insert(args.begin() + 1, catalog);
        EXPECT_EQ(search(args).size(), c.matches) << args[0] << " " << args.back();
        EXPECT_EQ(last().status, c.matches > 0 ? 0 : 1) << last().err.str();
    }
}

TEST_F(CliSearchTest, DefaultsComeFromTheSettingsFilesSearchSection) {
    const std::string ini =
        dir.write("s.ini", "[Search]\nCase=0\nTitle=0\nKeys=0\nDescription=0\n");
    EXPECT_EQ(search({"pkz204g", catalog, "--settings", ini}).size(), 1u);
    EXPECT_EQ(search({"utility", catalog, "--settings", ini}).size(), 0u);
    EXPECT_EQ(search({"utility", catalog, "--settings", ini, "--in", "title"}).size(), 1u);
}

TEST_F(CliSearchTest, JsonLinesAreTheExportRecordsWithTheirCatalog) {
    auto lines = search({"ARJ241A", catalog, "--format", "jsonl"});
    ASSERT_EQ(lines.size(), 1u);
    CliRun exported;
    exported.run({"export", catalog, "--tapcis", "--section-dir", dir.path()});
    const auto records = splitLines(exported.out.str());
    ASSERT_GE(records.size(), 4u);
    EXPECT_EQ(lines[0], "{\"catalog\":\"" + catalog + "\"," + records[3].substr(1));
}

TEST_F(CliSearchTest, SeveralCatalogsInOrderAndAMissingOneIsReported) {
    const std::string second = dir.write("second.cat", test::tapcisCatalog({3}));
    auto lines = search({"Title", catalog, dir.file("gone.cat"), second, "--in", "title"});
    EXPECT_EQ(last().status, 2) << "a catalog not read is trouble, as grep has it";
    EXPECT_NE(last().err.str().find("#2"), std::string::npos);
    ASSERT_EQ(lines.size(), 15u + 3u);
    EXPECT_EQ(lines[0].substr(0, catalog.size() + 3), catalog + ":0:");
    EXPECT_EQ(lines[15], second + ":0: f1.zip  Title 1");
    EXPECT_EQ(lines[17], second + ":2: f3.zip  Title 3");
}

TEST_F(CliSearchTest, UnusableSearchCommandLines) {
    const std::vector<std::vector<std::string>> cases = {
        {"search"},
        {"search", "text"},
        {"search", "", "a.cat"},
        {"search", "x", "a.cat", "--in", "body"},
        {"search", "x", "a.cat", "--case", "--ignore-case"},
        {"search", "x", "a.cat", "--format", "csv"},
        {"export", "a.cat", "--in", "id"},
        {"info", "a.cat", "--case"},
    };
    for (const auto& args : cases) {
        EXPECT_NE(ParseCliArgs(args).error, "") << args.size();
    }
    CliOptions o = ParseCliArgs({"search", "two words", "a.cat", "b.cat", "--in=keys,desc"});
    EXPECT_EQ(o.error, "");
    EXPECT_EQ(o.searchText, "two words");
    EXPECT_EQ(o.catalogs, (std::vector<std::string>{"a.cat", "b.cat"}));
    ASSERT_TRUE(o.searchIn.has_value());
    EXPECT_EQ(o.searchIn->keys + o.searchIn->desc, 2);
    EXPECT_EQ(o.searchIn->id + o.searchIn->file + o.searchIn->title, 0);
    EXPECT_EQ(o.format, ExportFormat::Text);
}

}  // namespace
}  // namespace shelvo
