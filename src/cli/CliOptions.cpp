#include "CliOptions.h"

namespace shelvo {

namespace {

// The value of an option given as "--name VALUE" or "--name=VALUE"; false when it is missing.
bool optionValue(const std::vector<std::string>& args, std::size_t& i, const std::string& name,
                 std::string& value, std::string& error) {
    const std::string& arg = args[i];
    if (arg.size() > name.size() && arg.compare(0, name.size() + 1, name + "=") == 0) {
        value = arg.substr(name.size() + 1);
        return true;
    }
    if (i + 1 >= args.size()) {
        error = name + " needs a value";
        return false;
    }
    value = args[++i];
    return true;
}

bool isOption(const std::string& arg, const std::string& name) {
    return arg == name || arg.compare(0, name.size() + 1, name + "=") == 0;
}

// "3,17,4": seq numbers as export prints them; false with error set when the list is no such
// list.
bool parseSeqs(const std::string& option, const std::string& text, std::vector<std::int32_t>& seqs,
               std::string& error) {
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        const std::string item = text.substr(start, comma - start);
        std::int64_t value = 0;
        bool ok = !item.empty() && item.size() <= 10;
        for (char c : item) {
            if (c < '0' || c > '9') ok = false;
            if (ok) value = value * 10 + (c - '0');
        }
        if (!ok || value > INT32_MAX) {
            error = option + " needs seq numbers separated by commas, not '" + text + "'";
            return false;
        }
        seqs.push_back(static_cast<std::int32_t>(value));
        start = comma + 1;
    }
    return true;
}

// "id,file,title,keys,desc" or any of them, each at most once.
CliOptions::Lines parseLines(const std::string& list, std::string& error) {
    CliOptions::Lines lines;
    std::size_t start = 0;
    while (error.empty()) {
        const std::size_t comma = list.find(',', start);
        const std::string name = list.substr(start, comma - start);
        int* flag = name == "id"      ? &lines.id
                    : name == "file"  ? &lines.file
                    : name == "title" ? &lines.title
                    : name == "keys"  ? &lines.keys
                    : name == "desc"  ? &lines.desc
                                      : nullptr;
        if (!flag) {
            error = "unknown line '" + name + "' for --in (id, file, title, keys, desc)";
        } else {
            *flag = 1;
        }
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return lines;
}

}  // namespace

CliOptions ParseCliArgs(const std::vector<std::string>& args) {
    CliOptions o;
    bool formatGiven = false;
    bool deleteGiven = false;
    bool seqGiven = false;
    std::string requestOption;  // the last option only request has
    std::string purgeOption;    // the last option only purge has
    std::string format;
    std::vector<std::string> operands;
    for (std::size_t i = 0; i < args.size() && o.error.empty(); ++i) {
        const std::string& arg = args[i];
        std::string value;
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--tapcis" || arg == "--wincis") {
            const bool tapcis = arg == "--tapcis";
            if (o.tapcis && *o.tapcis != tapcis)
                o.error = "--tapcis and --wincis exclude each other";
            o.tapcis = tapcis;
        } else if (isOption(arg, "--section-dir")) {
            if (optionValue(args, i, "--section-dir", value, o.error)) o.sectionDir = value;
        } else if (isOption(arg, "--settings")) {
            if (optionValue(args, i, "--settings", value, o.error)) o.settingsFile = value;
        } else if (isOption(arg, "--format")) {
            if (!optionValue(args, i, "--format", value, o.error)) break;
            formatGiven = true;
            format = value;
        } else if (arg == "--case" || arg == "--ignore-case") {
            const bool matchCase = arg == "--case";
            if (o.matchCase && *o.matchCase != matchCase)
                o.error = "--case and --ignore-case exclude each other";
            o.matchCase = matchCase;
        } else if (isOption(arg, "--in")) {
            if (!optionValue(args, i, "--in", value, o.error)) break;
            o.searchIn = parseLines(value, o.error);
        } else if (isOption(arg, "--sort")) {
            if (!optionValue(args, i, "--sort", value, o.error)) break;
            const char* names[] = {"standard", "date", "name", "library"};
            for (std::int16_t order = 0; order < 4; ++order) {
                if (value == names[order]) o.sort = order;
            }
            if (!o.sort)
                o.error = "unknown order '" + value + "' (standard, date, name or library)";
        } else if (isOption(arg, "--delete")) {
            if (!optionValue(args, i, "--delete", value, o.error)) break;
            purgeOption = "--delete";
            deleteGiven = true;
            parseSeqs("--delete", value, o.deleteSeqs, o.error);
        } else if (isOption(arg, "--seq")) {
            if (!optionValue(args, i, "--seq", value, o.error)) break;
            requestOption = "--seq";
            seqGiven = true;
            parseSeqs("--seq", value, o.requestSeqs, o.error);
        } else if (isOption(arg, "--match")) {
            if (!optionValue(args, i, "--match", value, o.error)) break;
            if (value.empty()) o.error = "the text of --match is empty";
            o.matchText = value;
        } else if (arg == "--msl" || arg == "--logoff") {
            (arg == "--msl" ? o.msl : o.logoff) = true;
            requestOption = arg;
        } else if (arg == "-o" || isOption(arg, "--output")) {
            if (arg == "-o") {
                if (i + 1 >= args.size()) {
                    o.error = "-o needs a value";
                    break;
                }
                o.output = args[++i];
            } else if (!optionValue(args, i, "--output", o.output, o.error)) {
                break;
            }
            purgeOption = "-o";
        } else if (arg == "--dry-run") {
            o.dryRun = true;
            purgeOption = arg;
        } else if (arg == "--force") {
            o.force = true;
            purgeOption = arg;
        } else if (arg == "--") {
            operands.insert(operands.end(), args.begin() + static_cast<long>(i) + 1, args.end());
            break;
        } else if (arg.size() > 1 && arg[0] == '-') {
            o.error = "unknown option '" + arg + "'";
        } else {
            operands.push_back(arg);
        }
    }
    if (o.help || !o.error.empty()) return o;
    if (operands.empty()) {
        o.error = "no command given (info, export, purge, request or search)";
    } else if (operands[0] == "info") {
        o.command = CliCommand::Info;
    } else if (operands[0] == "export") {
        o.command = CliCommand::Export;
    } else if (operands[0] == "purge") {
        o.command = CliCommand::Purge;
    } else if (operands[0] == "request") {
        o.command = CliCommand::Request;
    } else if (operands[0] == "search") {
        o.command = CliCommand::Search;
    } else {
        o.error = "unknown command '" + operands[0] + "' (info, export, purge, request or search)";
    }
    if (!o.error.empty()) return o;
    if (o.command == CliCommand::Search) {
        if (operands.size() < 2) {
            o.error = "no search text given";
        } else if (operands[1].empty()) {
            o.error = "the search text is empty";
        } else if (operands.size() < 3) {
            o.error = "no catalog file given";
        } else {
            o.searchText = operands[1];
            o.catalogs.assign(operands.begin() + 2, operands.end());
        }
    } else if (operands.size() != 2) {
        o.error = operands.size() < 2 ? "no catalog file given" : "only one catalog file, please";
    } else {
        o.catalog = operands[1];
    }
    if (!o.error.empty()) return o;
    if (o.command == CliCommand::Search) {
        o.format = ExportFormat::Text;
        if (format == "jsonl") {
            o.format = ExportFormat::Jsonl;
        } else if (formatGiven && format != "text") {
            o.error = "unknown format '" + format + "' for search (text or jsonl)";
        }
    } else if (formatGiven && o.command != CliCommand::Export) {
        o.error = "--format is an option of export and search";
    } else if (formatGiven) {
        if (format == "jsonl") {
            o.format = ExportFormat::Jsonl;
        } else if (format == "csv") {
            o.format = ExportFormat::Csv;
        } else {
            o.error = "unknown format '" + format + "' (jsonl or csv)";
        }
    }
    const bool matching = o.matchText.has_value();
    if (o.error.empty() && matching && o.command != CliCommand::Purge &&
        o.command != CliCommand::Request) {
        o.error = "--match is an option of purge and request";
    }
    if (o.error.empty() && o.command != CliCommand::Search && !matching &&
        (o.searchIn || o.matchCase)) {
        o.error = "--in, --case and --ignore-case are options of search, or go with --match";
    }
    if (o.error.empty() && o.sort && o.command != CliCommand::Export) {
        o.error = "--sort is an option of export";
    }
    // -o writes elsewhere for purge and for request alike.
    if (o.error.empty() && !purgeOption.empty() && o.command != CliCommand::Purge &&
        !(purgeOption == "-o" && o.command == CliCommand::Request)) {
        o.error = purgeOption + " is an option of purge";
    }
    if (o.error.empty() && !requestOption.empty() && o.command != CliCommand::Request) {
        o.error = requestOption + " is an option of request";
    }
    if (o.error.empty() && o.command == CliCommand::Request) {
        if (seqGiven == matching) {
            o.error = "request needs --seq SEQS or --match TEXT, one of them";
        } else if (o.logoff && !o.msl) {
            o.error = "--logoff goes with --msl";
        } else if (o.msl && o.tapcis == std::optional<bool>(false)) {
            o.error = "--msl writes a TapCIS script; it cannot go with --wincis";
        }
    }
    if (o.error.empty() && o.command == CliCommand::Purge && deleteGiven == matching) {
        o.error = "purge needs --delete SEQS or --match TEXT, one of them";
    }
    return o;
}

std::string CliUsage() {
    return "Usage: shelvo-cli info CATALOG [options]\n"
           "       shelvo-cli export CATALOG [--format jsonl|csv]\n"
           "                         [--sort standard|date|name|library] [options]\n"
           "       shelvo-cli search TEXT CATALOG... [--in id,file,title,keys,desc]\n"
           "                         [--case | --ignore-case] [--format text|jsonl] [options]\n"
           "       shelvo-cli purge CATALOG (--delete SEQS | --match TEXT [--in LINES]\n"
           "                        [--case | --ignore-case]) [-o OUT] [--dry-run] [--force]\n"
           "                        [options]\n"
           "       shelvo-cli request CATALOG (--seq SEQS | --match TEXT [--in LINES]\n"
           "                          [--case | --ignore-case]) [--msl [--logoff]] [-o FILE]\n"
           "                          [options]\n"
           "\n"
           "Reads a TapCIS (*.cat) or WinCIS (*.lbr) catalog with the same reader as Shelvo.\n"
           "\n"
           "Commands:\n"
           "  info     entries, capture sessions, libraries with their names, whether the\n"
           "           file looked damaged, and the earliest and latest file dates (YYMMDD)\n"
           "  export   one record per entry in reading order: seq, session, library,\n"
           "           library_name, has_lib_field, id, file_name, size, file_date,\n"
           "           paren_date, title, keywords, keywords2 (the line after the keywords)\n"
           "           and description. JSON Lines (default; a missing line is null) or\n"
           "           CSV with a header row (RFC 4180). Text is written as UTF-8 from the\n"
           "           catalog's Windows-1252 bytes.\n"
           "  purge    saves the catalog without the entries whose seq numbers (as export\n"
           "           prints them) are listed, with the same writer as Shelvo: through a\n"
           "           temporary file that replaces the catalog, keeping the previous one as\n"
           "           a backup (.cat gives .~at) when the settings retain backups. A seq\n"
           "           that names no entry is an error and nothing is written.\n"
           "  request  adds download requests for the entries whose seq numbers are listed\n"
           "           to the catalog's request file (its base name with .dow in the\n"
           "           catalog directory), as Shelvo's Write D/L File does: TapCIS request\n"
           "           lines or a WinCIS script, in the order of the file names. With --msl\n"
           "           it writes the TapCIS script for the Microsoft Software Library (.scr\n"
           "           in the TapCIS directory) instead, replacing the previous one. An entry\n"
           "           whose name or id holds what the navigator would read as a command\n"
           "           (\"^\", \"&\", a line end) is left out and reported.\n"
           "  search   every entry of each catalog with TEXT in one of the chosen lines, as\n"
           "           Shelvo's Find dialog matches: the id line, the file line, the title,\n"
           "           the two keyword lines, the description (never the line after the\n"
           "           file line). Without --case, letters match either case, accented\n"
           "           ones too (Windows-1252). Lines and case default to the settings\n"
           "           file's \"Search\" section. Text output: PATH:N: FILE  TITLE per match,\n"
           "           N the entry's place in the file from 1; jsonl: the export record with\n"
           "           \"catalog\" (the path) in front.\n"
           "\n"
           "Options:\n"
           "  --tapcis, --wincis   the catalog type (default: the settings file)\n"
           "  --section-dir DIR    where the TapCIS section file (.sec) is looked for\n"
           "                       (default: the settings file)\n"
           "  --settings FILE      the settings file to use instead of shelvo.ini\n"
           "                       (SHELVO_INI or ~/.config/shelvo/shelvo.ini)\n"
           "  --format FORMAT      the output: jsonl or csv for export, text or jsonl for\n"
           "                       search\n"
           "  --in LINES           search only these lines: id, file, title, keys, desc\n"
           "  --case, --ignore-case  whether letter case must match in search\n"
           "  --match TEXT         purge, request: the entries that hold TEXT, found as\n"
           "                       search finds them (--in and --case apply), instead of\n"
           "                       seq numbers\n"
           "  --sort ORDER         export in the order Shelvo's View menu shows: standard\n"
           "                       (the file), date (newest first, then name), name (then\n"
           "                       newest first), library (the library number compared as\n"
           "                       text, then newest first, then name)\n"
           "  --delete SEQS        purge: comma-separated seq numbers, e.g. 0,17,42\n"
           "  -o, --output OUT     purge: write to OUT instead of the catalog itself;\n"
           "                       request: write to (or add to) OUT instead\n"
           "  --seq SEQS           request: comma-separated seq numbers, e.g. 0,17,42\n"
           "  --msl                request: write the MSL download script instead\n"
           "  --logoff             request: end the MSL script with the logoff command\n"
           "  --dry-run            purge: print the entries that would go, write nothing\n"
           "  --force              purge: save a catalog that looked damaged when read\n"
           "                       (entries the reader dropped are then lost for good)\n"
           "  -h, --help           this text\n"
           "\n"
           "Messages go to standard error as \"#number text\". The exit status is 0 on\n"
           "success, 1 when a failure was reported, 2 for a command line that cannot be used.\n";
}

}  // namespace shelvo
