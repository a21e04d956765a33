// The command line of shelvo-cli, read with the tables of subcommands and options; --help is
// written from the same tables, so that it lists what the parser accepts.
#include "CliOptions.h"

#include "CliCommand.h"

namespace shelvo {

namespace {

// The option arg names ("--name", "--name=VALUE", or its short name alone); null if none.
const CliOptionSpec* findOption(const std::string& arg) {
    for (const CliOptionSpec& spec : CliOptionTable()) {
        const std::string name = spec.name;
        if (arg == name || (spec.shortName && arg == spec.shortName)) return &spec;
        if (spec.value && arg.compare(0, name.size() + 1, name + "=") == 0) return &spec;
    }
    return nullptr;
}

bool accepts(const CliCommandSpec& command, const CliOptionSpec& option) {
    if (option.common) return true;
    for (const char* name : command.options) {
        if (std::string(name) == option.name) return true;
    }
    return false;
}

// "a", "a and b", "a, b and c".
std::string listed(const std::vector<std::string>& names, const char* last) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) text += i + 1 == names.size() ? last : ", ";
        text += names[i];
    }
    return text;
}

std::string commandNames() {
    std::vector<std::string> names;
    for (const CliCommandSpec* command : CliCommands()) names.push_back(command->name);
    return listed(names, " or ");
}

// The one message for an option the chosen subcommand does not take.
std::string notAccepted(const std::string& written, const CliOptionSpec& option) {
    std::vector<std::string> owners;
    for (const CliCommandSpec* command : CliCommands()) {
        if (accepts(*command, option)) owners.push_back(command->name);
    }
    return written + " is an option of " + listed(owners, " and ");
}

// Text whose lines after the first are indented by indent spaces.
std::string indented(const std::string& text, std::size_t indent) {
    std::string out;
    for (char c : text) {
        out += c;
        if (c == '\n') out.append(indent, ' ');
    }
    return out + '\n';
}

}  // namespace

CliOptions ParseCliArgs(const std::vector<std::string>& args) {
    CliOptions o;
    // Each option as written, for the check against the subcommand.
    std::vector<std::pair<std::string, const CliOptionSpec*>> given;
    std::vector<std::string> operands;
    for (std::size_t i = 0; i < args.size() && o.error.empty(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            o.help = true;
            continue;
        }
        if (arg == "--") {
            operands.insert(operands.end(), args.begin() + static_cast<long>(i) + 1, args.end());
            break;
        }
        const CliOptionSpec* option = arg.size() > 1 && arg[0] == '-' ? findOption(arg) : nullptr;
        if (!option) {
            if (arg.size() > 1 && arg[0] == '-') {
                o.error = "unknown option '" + arg + "'";
            } else {
                operands.push_back(arg);
            }
            continue;
        }
        const std::string name = option->name;
        const bool joined = arg.size() > name.size() && arg[name.size()] == '=';
        const std::string written = joined ? name : arg;
        std::string value;
        if (joined) {
            value = arg.substr(name.size() + 1);
        } else if (option->value) {
            if (i + 1 >= args.size()) {
                o.error = written + " needs a value";
                break;
            }
            value = args[++i];
        }
        option->apply(o, value, o.error);
        given.emplace_back(written, option);
    }
    if (o.help || !o.error.empty()) return o;
    if (operands.empty()) {
        o.error = "no command given (" + commandNames() + ")";
        return o;
    }
    const CliCommandSpec* command = FindCliCommand(operands[0]);
    if (!command) {
        o.error = "unknown command '" + operands[0] + "' (" + commandNames() + ")";
        return o;
    }
    o.command = command->name;
    for (const auto& [written, option] : given) {
        if (!accepts(*command, *option)) {
            o.error = notAccepted(written, *option);
            return o;
        }
    }
    command->check(o, std::vector<std::string>(operands.begin() + 1, operands.end()), o.error);
    return o;
}

std::string CliUsage() {
    std::string text;
    for (const CliCommandSpec* command : CliCommands()) {
        const std::string lead =
            std::string(text.empty() ? "Usage: " : "       ") + "shelvo-cli " + command->name + " ";
        text += lead + indented(command->synopsis, lead.size());
    }
    text +=
        "\nReads a TapCIS (*.cat) or WinCIS (*.lbr) catalog with the same reader as Shelvo.\n"
        "\nCommands:\n";
    for (const CliCommandSpec* command : CliCommands()) {
        std::string name = command->name;
        name.resize(std::max<std::size_t>(name.size() + 1, 9), ' ');
        text += "  " + name + indented(command->summary, 11);
    }
    text += "\nOptions:\n";
    for (const CliOptionSpec& option : CliOptionTable()) {
        if (!option.label) continue;
        std::string label = option.label;
        label.resize(std::max<std::size_t>(label.size() + 2, 21), ' ');
        text += "  " + label + indented(option.help, 23);
    }
    text +=
        "  -h, --help           this text\n"
        "\n"
        "Messages go to standard error as \"#number text\". The exit status is 0 on\n"
        "success, 1 when a failure was reported, 2 for a command line that cannot be used.\n";
    return text;
}

}  // namespace shelvo
