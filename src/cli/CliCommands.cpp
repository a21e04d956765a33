// The one list of shelvo-cli's subcommands; the parser and --help are built from it.
#include "CliCommand.h"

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
    options.catalog = operands[0];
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
