#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "catfile/CliHost.h"
#include "model/Catalog.h"
#include "shell/FileSystem.h"

namespace shelvo {

enum class CliCommand { None, Info, Export };
enum class ExportFormat { Jsonl, Csv };

// The command line of shelvo-cli, parsed; error is set when it cannot be used.
struct CliOptions {
    CliCommand command = CliCommand::None;
    std::string catalog;
    ExportFormat format = ExportFormat::Jsonl;
    std::optional<bool> tapcis;             // unset: the settings file decides
    std::optional<std::string> sectionDir;  // unset: the settings file decides
    std::string settingsFile;               // empty: the user's shelvo.ini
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

// Runs shelvo-cli with its arguments (without the program name). Results go to out, messages
// to host (which reports them on err) and usage errors to err.
int RunCli(const std::vector<std::string>& args, CliHost& host, FileSystem& fs, std::ostream& out,
           std::ostream& err);
// The same, reading into a state the caller owns (empty), so that a program about to end
// need not free a big catalog entry by entry.
int RunCli(const std::vector<std::string>& args, CliHost& host, FileSystem& fs, std::ostream& out,
           std::ostream& err, Catalog& state);

}  // namespace shelvo
