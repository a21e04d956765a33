#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace shelvo {

enum class ExportFormat { Jsonl, Csv, Text, Sqlite };

// The command line of shelvo-cli, parsed; error is set when it cannot be used.
struct CliOptions {
    std::string command;  // the subcommand's name
    std::string catalog;  // the one catalog of purge and request
    // --format as given (unset: the command's default), and what the command made of it.
    std::optional<std::string> formatName;
    ExportFormat format = ExportFormat::Jsonl;
    // export --sort: the order (0 standard, 1 date, 2 name, 3 library) to write the records in;
    // unset: reading order.
    std::optional<std::int16_t> sort;
    // info, export, search: the catalogs and directories in the order given. search: the text,
    // the lines to look in (unset: the settings file's "Search" section), and whether case
    // matters (unset: the same).
    std::string searchText;
    std::vector<std::string> catalogs;
    struct Lines {
        int id = 0, file = 0, title = 0, keys = 0, desc = 0;
    };
    std::optional<Lines> searchIn;
    std::optional<bool> matchCase;
    // search: the number of matches of each catalog, or the names of those with one, instead
    // of the matches.
    bool count = false;
    bool filesWithMatches = false;
    std::optional<bool> tapcis;             // unset: the name, else the settings file decides
    std::optional<std::string> sectionDir;  // unset: the settings file decides
    std::string settingsFile;               // empty: the user's shelvo.ini
    // purge: the entries to delete by their seq numbers, where to write (empty: the catalog
    // itself), whether only to list them, and whether to save a catalog that looked damaged.
    std::vector<std::int32_t> deleteSeqs;
    std::string output;
    // request: the entries to request by their seq numbers, and an MSL script (with a
    // logoff at its end) instead of the request file.
    std::vector<std::int32_t> requestSeqs;
    // purge and request: the entries that hold this text (in the lines of --in, with the
    // case rule of --case), in place of numbered ones.
    std::optional<std::string> matchText;
    // purge: the entries the window's Mark menu would mark (duplicates, superseded), in place
    // of numbered or matched ones; dupes: the superseded groups too.
    bool duplicates = false;
    bool superseded = false;
    // dupes: the forum every catalog named captures, instead of the one its file name gives.
    std::optional<std::string> forum;
    bool msl = false;
    bool logoff = false;
    bool dryRun = false;
    // export --format sqlite: the full-text table too.
    bool fts = false;
    bool force = false;
    // search: no output, the exit status alone (-q); no messages about catalogs that cannot
    // be read, the exit status still says so (-s).
    bool quiet = false;
    bool noMessages = false;
    // --help (command set: that subcommand's own usage) and --version: print and succeed.
    bool help = false;
    bool version = false;
    std::string error;
};

CliOptions ParseCliArgs(const std::vector<std::string>& args);

// What --help prints: every subcommand and option.
std::string CliUsage();
// What "shelvo-cli COMMAND --help" prints: that command and the options it takes.
std::string CliCommandUsage(const std::string& command);
// What --version prints.
std::string CliVersion();

// Exit status of shelvo-cli.
inline constexpr int kCliOk = 0;
inline constexpr int kCliFailed = 1;  // a failure was reported
inline constexpr int kCliUsage = 2;   // the command line could not be used

}  // namespace shelvo
