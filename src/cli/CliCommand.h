#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "CliOptions.h"

namespace shelvo {

struct CliContext;

// An option of shelvo-cli: how it is written, what it stores and how --help describes it.
// Every option lives in one table (CliOptionTable.cpp); a subcommand names the ones it accepts.
struct CliOptionSpec {
    const char* name;       // "--format"
    const char* shortName;  // "-o", or null
    const char* value;      // what --help calls its value ("FORMAT"); null for a flag
    bool common;            // accepted by every subcommand
    // Stores the option (value is empty for a flag); sets error when it cannot be used.
    void (*apply)(CliOptions& options, const std::string& value, std::string& error);
    // --help's left column ("--tapcis, --wincis"); null when the line of another option
    // already describes this one.
    const char* label;
    const char* help;  // lines separated by '\n'
};

// A subcommand: its name, what it takes, what --help says about it and what runs it. Each
// lives in the file of its run function; CliCommands.cpp lists them.
struct CliCommandSpec {
    const char* name;
    // The usage after "shelvo-cli NAME"; lines separated by '\n'.
    const char* synopsis;
    // The paragraph under "Commands:"; lines separated by '\n'.
    const char* summary;
    // The long names of the options it accepts besides the common ones.
    std::vector<const char*> options;
    // Takes the operands after the command name and checks what the options say together;
    // sets error when the command line cannot be used.
    void (*check)(CliOptions& options, const std::vector<std::string>& operands,
                  std::string& error);
    int (*run)(CliContext& context);
};

// The subcommands in the order --help shows them.
const std::vector<const CliCommandSpec*>& CliCommands();
const CliCommandSpec* FindCliCommand(const std::string& name);

// Every option, in the order --help lists them.
const std::vector<CliOptionSpec>& CliOptionTable();

// Whether path is, or leads through symbolic links to, the link of an open file descriptor
// (/dev/stdin, /dev/fd/N, /proc/PID/fd/N, a pipe's <(...)): no file a command may replace.
bool NamesADescriptor(const std::string& path);

// The operand checks of purge and request: exactly one catalog, a file of its own.
void TakeOneCatalog(CliOptions& options, const std::vector<std::string>& operands,
                    std::string& error);

// For purge and request: -o, when given, names a file, not a descriptor.
void CheckOutputName(const CliOptions& options, std::string& error);

// The --format of a subcommand: the format of the name given, or of the first name (the
// default) when none was; error names the formats the subcommand takes otherwise.
void TakeFormat(CliOptions& options, const char* command,
                std::initializer_list<std::pair<const char*, ExportFormat>> formats,
                std::string& error);

// The operands of info, export and search: catalogs and directories, at least one.
void TakeCatalogs(CliOptions& options, const std::vector<std::string>& operands,
                  std::string& error);

// Text typed on the command line (UTF-8) as the Windows-1252 bytes catalogs hold, in out;
// sets error, naming what (the option or operand), when a character has no place there.
void TakeTypedText(const std::string& utf8, const char* what, std::string& out, std::string& error);

// For purge and request: --in and the case options only shape --match.
void CheckMatchOptions(const CliOptions& options, const char* command, bool numbered,
                       const char* numberOption, std::string& error);

}  // namespace shelvo
