// The one list of shelvo-cli's subcommands; the parser and --help are built from it.
#include <cstdio>

#include "CliCommand.h"
#include "shell/text/CodePage.h"

namespace shelvo {

extern const CliCommandSpec kInfoCommand;
extern const CliCommandSpec kExportCommand;
extern const CliCommandSpec kSearchCommand;
extern const CliCommandSpec kPurgeCommand;
extern const CliCommandSpec kRequestCommand;
extern const CliCommandSpec kDupesCommand;

const std::vector<const CliCommandSpec*>& CliCommands() {
    static const std::vector<const CliCommandSpec*> commands = {
        &kInfoCommand,  &kExportCommand,  &kSearchCommand,
        &kPurgeCommand, &kRequestCommand, &kDupesCommand,
    };
    return commands;
}

const CliCommandSpec* FindCliCommand(const std::string& name) {
    for (const CliCommandSpec* command : CliCommands()) {
        if (name == command->name) return command;
    }
    return nullptr;
}

void TakeOneCatalog(CliOptions& options, const std::vector<std::string>& operands,
                    std::string& error) {
    if (operands.size() != 1) {
        error = operands.empty() ? "no catalog file given" : "only one catalog file, please";
        return;
    }
    if (operands[0] == "-") {
        error = "a catalog to change must be a file, not standard input ('-')";
        return;
    }
    options.catalog = operands[0];
}

void TakeFormat(CliOptions& options, const char* command,
                std::initializer_list<std::pair<const char*, ExportFormat>> formats,
                std::string& error) {
    const std::string given = options.formatName ? *options.formatName : formats.begin()->first;
    std::string names;
    for (const auto& [name, format] : formats) {
        if (given == name) {
            options.format = format;
            return;
        }
        names += names.empty() ? name : std::string(" or ") + name;
    }
    error = "unknown format '" + given + "' for " + command + " (" + names + ")";
}

void TakeCatalogs(CliOptions& options, const std::vector<std::string>& operands,
                  std::string& error) {
    if (operands.empty()) {
        error = "no catalog file given";
        return;
    }
    options.catalogs = operands;
}

void TakeTypedText(const std::string& utf8, const char* what, std::string& out,
                   std::string& error) {
    std::string offending;
    if (Utf8ToCp1252(utf8, out, offending)) return;
    std::string shown;
    if (offending.size() == 1 && static_cast<unsigned char>(offending[0]) >= 0x80) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(offending[0]));
        error = std::string(what) + " is not UTF-8 (byte " + hex + ")";
        return;
    }
    // Turned into "?" the character would stand for any character and match text that does
    // not hold it: a purge would delete the wrong entries.
    error = std::string(what) + " holds '" + offending +
            "', a character Windows-1252 lacks; catalogs are written in Windows-1252, so no "
            "entry can hold it";
}

void CheckMatchOptions(const CliOptions& options, const char* command, bool numbered,
                       const char* numberOption, std::string& error) {
    const bool matching = options.matchText.has_value();
    if (numbered == matching) {
        error =
            std::string(command) + " needs " + numberOption + " SEQS or --match TEXT, one of them";
    } else if (!matching && (options.searchIn || options.matchCase)) {
        error = "--in, --case and --ignore-case go with --match";
    }
}

}  // namespace shelvo
