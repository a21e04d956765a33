#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace shelvo {

enum class CliCommand { None, Info, Export, Purge, Request };
enum class ExportFormat { Jsonl, Csv };

// The command line of shelvo-cli, parsed; error is set when it cannot be used.
struct CliOptions {
    CliCommand command = CliCommand::None;
    std::string catalog;
    ExportFormat format = ExportFormat::Jsonl;
    std::optional<bool> tapcis;             // unset: the settings file decides
    std::optional<std::string> sectionDir;  // unset: the settings file decides
    std::string settingsFile;               // empty: the user's shelvo.ini
    // purge: the entries to delete by their seq numbers, where to write (empty: the catalog
    // itself), whether only to list them, and whether to save a catalog that looked damaged.
    std::vector<std::int32_t> deleteSeqs;
    std::string output;
    // request: the entries to request by their seq numbers, and an MSL script (with a
    // logoff at its end) instead of the request file.
    std::vector<std::int32_t> requestSeqs;
    bool msl = false;
    bool logoff = false;
    bool dryRun = false;
    bool force = false;
    bool help = false;
    std::string error;
};

CliOptions ParseCliArgs(const std::vector<std::string>& args);

// What --help prints.
std::string CliUsage();

// Exit status of shelvo-cli.
inline constexpr int kCliOk = 0;
inline constexpr int kCliFailed = 1;  // a failure was reported
inline constexpr int kCliUsage = 2;   // the command line could not be used

}  // namespace shelvo
