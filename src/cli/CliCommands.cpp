// The one list of shelvo-cli's subcommands; the parser and --help are built from it.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <deque>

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

namespace {

// Whether the path, resolved so far into its components, names a file descriptor's link:
// /dev/stdin, /dev/stdout, /dev/stderr, /dev/fd/N, /proc/P/fd/N or /proc/P/task/T/fd/N.
bool isDescriptorLink(const std::vector<std::string>& parts) {
    const std::size_t n = parts.size();
    if (n == 2 && parts[0] == "dev") {
        return parts[1] == "stdin" || parts[1] == "stdout" || parts[1] == "stderr";
    }
    if (n == 3 && parts[0] == "dev" && parts[1] == "fd") return true;
    if (n == 4 && parts[0] == "proc" && parts[2] == "fd") return true;
    return n == 6 && parts[0] == "proc" && parts[2] == "task" && parts[4] == "fd";
}

void pushComponents(const std::string& path, std::deque<std::string>& pending, bool front) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        if (slash > start) parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    if (front) {
        pending.insert(pending.begin(), parts.begin(), parts.end());
    } else {
        pending.insert(pending.end(), parts.begin(), parts.end());
    }
}

}  // namespace

bool NamesADescriptor(const std::string& path) {
    // Resolved a component at a time, as the kernel does, so that a link anywhere on the way
    // (/dev/stdin -> /proc/self/fd/0, a link of one's own to /dev/fd) is seen before it is
    // followed: what lies behind a descriptor's link is whatever the shell opened there.
    std::deque<std::string> pending;
    if (path.empty() || path[0] != '/') {
        char* cwd = getcwd(nullptr, 0);
        if (cwd) pushComponents(cwd, pending, false);
        std::free(cwd);
    }
    pushComponents(path, pending, false);
    std::vector<std::string> resolved;
    int links = 0;
    while (!pending.empty()) {
        const std::string part = pending.front();
        pending.pop_front();
        if (part == ".") continue;
        if (part == "..") {
            if (!resolved.empty()) resolved.pop_back();
            continue;
        }
        resolved.push_back(part);
        if (isDescriptorLink(resolved)) return true;
        std::string joined;
        for (const std::string& p : resolved) joined += "/" + p;
        struct stat info {};
        if (lstat(joined.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) continue;
        if (++links > 40) return false;  // a loop: the open itself fails later
        std::string target(static_cast<std::size_t>(info.st_size) + 256, '\0');
        const ssize_t size = readlink(joined.c_str(), target.data(), target.size());
        if (size < 0) continue;
        target.resize(static_cast<std::size_t>(size));
        resolved.pop_back();
        if (!target.empty() && target[0] == '/') resolved.clear();
        pushComponents(target, pending, true);
    }
    return false;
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
    // Through /dev/stdin the catalog would be replaced behind the shell's redirection, with
    // the backup and the request file named after the link, in /dev.
    if (NamesADescriptor(operands[0])) {
        error =
            "a catalog to change must be a file, not standard input or another open "
            "descriptor ('" +
            operands[0] + "')";
        return;
    }
    options.catalog = operands[0];
}

void CheckOutputName(const CliOptions& options, std::string& error) {
    if (error.empty() && !options.output.empty() && NamesADescriptor(options.output)) {
        error = "-o must name a file, not standard output or another open descriptor ('" +
                options.output + "')";
    }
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
