// The command line of shelvo-cli, read with the tables of subcommands and options; --help is
// written from the same tables, so that it lists what the parser accepts.
#include "CliOptions.h"

#include "CliCommand.h"
#include "shell/settings/Settings.h"

namespace shelvo {

namespace {

// The long option arg names ("--name" or "--name=VALUE"); null if none.
const CliOptionSpec* findLong(const std::string& arg) {
    for (const CliOptionSpec& spec : CliOptionTable()) {
        const std::string name = spec.name;
        if (arg == name) return &spec;
        if (spec.value && arg.compare(0, name.size() + 1, name + "=") == 0) return &spec;
    }
    return nullptr;
}

// The option whose short form is "-" and letter; null if none.
const CliOptionSpec* findShort(char letter) {
    for (const CliOptionSpec& spec : CliOptionTable()) {
        if (spec.shortName && spec.shortName[1] == letter && spec.shortName[2] == '\0') {
            return &spec;
        }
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
    // Stores option as written, with its value; false when it could not be used.
    auto take = [&](const std::string& written, const CliOptionSpec* option,
                    const std::string& value) {
        // An empty value is no value: "-o ''" (an unset variable in a script) must not fall
        // back to what the option's absence means, such as writing the catalog itself.
        if (option->value && value.empty()) {
            o.error = written + " needs a value, and the one given is empty ('')";
            return false;
        }
        option->apply(o, value, o.error);
        given.emplace_back(written, option);
        return o.error.empty();
    };
    for (std::size_t i = 0; i < args.size() && o.error.empty(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--") {
            operands.insert(operands.end(), args.begin() + static_cast<long>(i) + 1, args.end());
            break;
        }
        if (arg.size() < 2 || arg[0] != '-') {
            operands.push_back(arg);  // "-" too: standard input
            continue;
        }
        if (arg[1] == '-') {
            if (arg == "--help") {
                o.help = true;
                continue;
            }
            if (arg == "--version") {
                o.version = true;
                continue;
            }
            const CliOptionSpec* option = findLong(arg);
            if (!option) {
                o.error = "unknown option '" + arg + "'";
                break;
            }
            const std::string name = option->name;
            std::string value;
            if (arg.size() > name.size()) {
                value = arg.substr(name.size() + 1);  // "--name=VALUE"
            } else if (option->value) {
                if (i + 1 >= args.size()) {
                    o.error = name + " needs a value";
                    break;
                }
                value = args[++i];
            }
            take(name, option, value);
            continue;
        }
        // Short options, alone or written together as grep takes them ("-c", "-cl", "-ic",
        // "-oOUT", "-lo OUT"): each letter is an option; one that takes a value takes the rest
        // of the word, or the next word when nothing follows it.
        for (std::size_t k = 1; k < arg.size(); ++k) {
            const std::string written = std::string("-") + arg[k];
            if (arg[k] == 'h') {
                o.help = true;
                continue;
            }
            if (arg[k] == 'V') {
                o.version = true;
                continue;
            }
            const CliOptionSpec* option = findShort(arg[k]);
            if (!option) {
                o.error = "unknown option '" + written + "'" +
                          (arg.size() > 2 ? " in '" + arg + "'" : std::string());
                break;
            }
            if (!option->value) {
                if (!take(written, option, "")) break;
                continue;
            }
            std::string value = arg.substr(k + 1);
            if (value.empty()) {
                if (i + 1 >= args.size()) {
                    o.error = written + " needs a value";
                    break;
                }
                value = args[++i];
            }
            take(written, option, value);
            break;
        }
    }
    if (o.help || o.version) {
        // "shelvo-cli search --help" is about search alone.
        if (o.help && !operands.empty() && FindCliCommand(operands[0])) o.command = operands[0];
        o.error.clear();
        return o;
    }
    if (!o.error.empty()) return o;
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

namespace {

// The synopsis of command, its first line after "Usage: " or, for those after the first, under
// it.
std::string synopsis(const CliCommandSpec& command, bool first) {
    const std::string lead =
        std::string(first ? "Usage: " : "       ") + "shelvo-cli " + command.name + " ";
    return lead + indented(command.synopsis, lead.size());
}

// The "Options:" lines of the options for which shown says yes, and of --help.
template <typename Shown>
std::string optionLines(Shown&& shown) {
    std::string text = "\nOptions:\n";
    for (const CliOptionSpec& option : CliOptionTable()) {
        if (!option.label || !shown(option)) continue;
        std::string label = option.label;
        label.resize(std::max<std::size_t>(label.size() + 2, 21), ' ');
        text += "  " + label + indented(option.help, 23);
    }
    return text + "  -h, --help           this text\n";
}

}  // namespace

std::string CliUsage() {
    std::string text;
    for (const CliCommandSpec* command : CliCommands()) text += synopsis(*command, text.empty());
    text +=
        "\nReads a TapCIS (*.cat) or WinCIS (*.lbr) catalog with the same reader as Shelvo.\n"
        "\nCommands:\n";
    for (const CliCommandSpec* command : CliCommands()) {
        std::string name = command->name;
        name.resize(std::max<std::size_t>(name.size() + 1, 9), ' ');
        text += "  " + name + indented(command->summary, 11);
    }
    text += optionLines([](const CliOptionSpec&) { return true; });
    text +=
        "  -V, --version        the program's version\n"
        "\n"
        "Messages go to standard error as \"shelvo-cli: PATH: text\". The exit status is 0\n"
        "on success, 1 when a failure was reported, 2 for a command line that cannot be\n"
        "used; search, as grep: 0 something found, 1 nothing found, 2 trouble.\n";
    return text;
}

std::string CliCommandUsage(const std::string& name) {
    const CliCommandSpec* command = FindCliCommand(name);
    if (!command) return CliUsage();
    return synopsis(*command, true) + "\n" + command->summary + "\n" +
           optionLines(
               [command](const CliOptionSpec& option) { return accepts(*command, option); });
}

std::string CliVersion() { return std::string("shelvo-cli ") + kProgramVersion + "\n"; }

}  // namespace shelvo
