// Every option of shelvo-cli: how it is written, where it is stored and how --help tells it.
// A subcommand accepts the common ones and those its own file names.
#include <cstdint>

#include "CliCommand.h"

namespace shelvo {

namespace {

// "3,17,4": seq numbers as export prints them; false with error set when the list is no such
// list.
void parseSeqs(const std::string& option, const std::string& text, std::vector<std::int32_t>& seqs,
               std::string& error) {
    // Each pass takes the text up to the next comma, or to the end, as one item: "3,17,4" yields
    // 3, 17 and 4 in that order, and a number given twice is kept twice.
    std::size_t start = 0;
    // The test is <= so that an empty text, an empty item between two commas or a trailing comma
    // ("3,") still yields one empty item, which is rejected below; after the last item start
    // becomes size + 1 and the loop ends.
    while (start <= text.size()) {
        std::size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        const std::string item = text.substr(start, comma - start);
        std::int64_t value = 0;
        // At most ten digits keeps value within std::int64_t (9999999999 at most), so the
        // INT32_MAX test below sees the true number and cannot be fooled by overflow; a sign,
        // space or any other character makes the item fail.
        bool ok = !item.empty() && item.size() <= 10;
        for (char c : item) {
            if (c < '0' || c > '9') ok = false;
            // Digits stop being added once the item is known to be bad, so value only counts for
            // items that pass.
            if (ok) value = value * 10 + (c - '0');
        }
        if (!ok || value > INT32_MAX) {
            error = option + " needs seq numbers separated by commas, not '" + text + "'";
            // The message quotes the whole list as it was given, not just the item that failed.
            return;
        }
        seqs.push_back(static_cast<std::int32_t>(value));
        start = comma + 1;
    }
}

// "id,file,title,keys,desc" or any of them.
// Adds to lines, so that "--in title --in id" looks in both as "--in title,id" does.
void parseLines(const std::string& list, CliOptions::Lines& lines, std::string& error) {
    // Unlike parseSeqs, this loop ends at the first name with no comma after it or at the first
    // error; an empty list, or an empty name as in "title,", becomes the unknown line ''.
    std::size_t start = 0;
    while (error.empty()) {
        const std::size_t comma = list.find(',', start);
        const std::string name = list.substr(start, comma - start);
        // Each known name maps to its own flag in lines; any other name leaves flag null.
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
}

void setType(CliOptions& o, bool tapcis, std::string& error) {
    // Only a conflict with an earlier, different choice is an error: "--tapcis --tapcis" passes,
    // while "--tapcis --wincis" fails in either order. The new value is stored either way, and the
    // parser stops on the error.
    if (o.tapcis && *o.tapcis != tapcis) error = "--tapcis and --wincis exclude each other";
    o.tapcis = tapcis;
}

// The last of --case and --ignore-case counts, as with grep's options, so that an alias or a
// script's default can be overridden by what follows it.
void setCase(CliOptions& o, bool matchCase) { o.matchCase = matchCase; }

}  // namespace

// The table's order is the order --help lists the options in, and findLong and findShort return
// the first entry that matches. Each entry gives the long name, the short name, the value's
// placeholder (null: no value), whether every subcommand accepts it, how it is stored, and its
// --help label and text; an entry with no label, such as --wincis, is skipped in --help and
// described under another one's label.
const std::vector<CliOptionSpec>& CliOptionTable() {
    using S = std::string;
    // Built once, on the first call, and returned by reference from then on; a function-local
    // static is initialised only once, even when several threads call this at the same time.
    static const std::vector<CliOptionSpec> table = {
        {"--tapcis", nullptr, nullptr, true,
         [](CliOptions& o, const S&, S& e) { setType(o, true, e); }, "--tapcis, --wincis",
         "the catalog type (default: a name ending in .lbr is\nWinCIS, one in .cat TapCIS, others "
         "the settings file)"},
        {"--wincis", nullptr, nullptr, true,
         [](CliOptions& o, const S&, S& e) { setType(o, false, e); }, nullptr, ""},
        {"--section-dir", nullptr, "DIR", true,
         [](CliOptions& o, const S& v, S&) { o.sectionDir = v; }, "--section-dir DIR",
         "where the TapCIS section file (.sec) is looked for\n(default: the settings file)"},
        {"--settings", nullptr, "FILE", true,
         [](CliOptions& o, const S& v, S&) { o.settingsFile = v; }, "--settings FILE",
         "the settings file to use instead of shelvo.ini\n"
         "(SHELVO_INI or ~/.config/shelvo/shelvo.ini)"},
        {"--format", nullptr, "FORMAT", false,
         [](CliOptions& o, const S& v, S&) { o.formatName = v; }, "--format FORMAT",
         "the output: jsonl, csv or sqlite for export, text or\njsonl for search"},
        {"--in", nullptr, "LINES", false,
         [](CliOptions& o, const S& v, S& e) {
             // The Lines are made on the first --in only, so that a command line with no --in
             // leaves searchIn unset and the settings file decides; each later --in adds its lines
             // to the same set.
             if (!o.searchIn) o.searchIn = CliOptions::Lines{};
             parseLines(v, *o.searchIn, e);
         },
         "--in LINES", "search only these lines: id, file, title, keys, desc"},
        {"--case", nullptr, nullptr, false, [](CliOptions& o, const S&, S&) { setCase(o, true); },
         "--case", "letter case must match (the last of --case and -i\ngiven counts)"},
        {"--ignore-case", "-i", nullptr, false,
         [](CliOptions& o, const S&, S&) { setCase(o, false); }, "-i, --ignore-case",
         "letters match in either case, accented ones too"},
        {"--count", "-c", nullptr, false, [](CliOptions& o, const S&, S&) { o.count = true; },
         "-c, --count", "search: only the number of matching entries of each catalog"},
        {"--files-with-matches", "-l", nullptr, false,
         [](CliOptions& o, const S&, S&) { o.filesWithMatches = true; }, "-l, --files-with-matches",
         "search: only the path of each catalog with a match\n(wins over -c)"},
        {"--quiet", "-q", nullptr, false, [](CliOptions& o, const S&, S&) { o.quiet = true; },
         "-q, --quiet", "search: print nothing; the exit status alone tells"},
        {"--no-messages", "-s", nullptr, false,
         [](CliOptions& o, const S&, S&) { o.noMessages = true; }, "-s, --no-messages",
         "search: no messages about catalogs that cannot be\nread (the exit status still tells)"},
        {"--match", nullptr, "TEXT", false,
         [](CliOptions& o, const S& v, S& e) {
             // One text, as search has one: keeping only the last of two would delete
             // or request what the first did not ask for.
             if (o.matchText) {
                 // A second --match is refused even when its text is the same as the first.
                 e = "--match takes one text, given once (the entries holding either of two "
                     "texts: run purge or request once for each)";
                 return;
             }
             std::string text;
             TakeTypedText(v, "the text of --match", text, e);
             o.matchText = text;
         },
         "--match TEXT",
         "purge, request: the entries that hold TEXT, found as\n"
         "search finds them (--in and --case apply), instead of\nseq numbers"},
        {"--sort", nullptr, "ORDER", false,
         [](CliOptions& o, const S& v, S& e) {
             // The index of the matching name is the order stored, numbered as CliOptions::sort
             // documents: "name" gives 2. A name that matches nothing leaves sort unchanged.
             const char* names[] = {"standard", "date", "name", "library"};
             for (std::int16_t order = 0; order < 4; ++order) {
                 if (v == names[order]) o.sort = order;
             }
             if (!o.sort) e = "unknown order '" + v + "' (standard, date, name or library)";
         },
         "--sort ORDER",
         "export in the order Shelvo's View menu shows: standard\n"
         "(the file), date (newest first, then name), name (then\n"
         "newest first), library (the library number compared as\n"
         "text, then newest first, then name)"},
        {"--delete", nullptr, "SEQS", false,
         [](CliOptions& o, const S& v, S& e) { parseSeqs("--delete", v, o.deleteSeqs, e); },
         "--delete SEQS", "purge: comma-separated seq numbers, e.g. 0,17,42"},
        {"--output", "-o", "OUT", false,
         [](CliOptions& o, const S& v, S& e) {
             // Two places to write to: which one was meant is not for the parser to guess.
             if (!o.output.empty()) e = "-o/--output is given twice";
             o.output = v;
         },
         "-o, --output OUT",
         "purge: write to OUT instead of the catalog itself;\n"
         "request: write to (or add to) OUT instead;\n"
         "export --format sqlite: the database file"},
        {"--fts", nullptr, nullptr, false, [](CliOptions& o, const S&, S&) { o.fts = true; },
         "--fts", "export --format sqlite: a full-text table (FTS5) too"},
        {"--seq", nullptr, "SEQS", false,
         [](CliOptions& o, const S& v, S& e) { parseSeqs("--seq", v, o.requestSeqs, e); },
         "--seq SEQS", "request: comma-separated seq numbers, e.g. 0,17,42"},
        {"--msl", nullptr, nullptr, false, [](CliOptions& o, const S&, S&) { o.msl = true; },
         "--msl", "request: write the MSL download script instead"},
        {"--logoff", nullptr, nullptr, false, [](CliOptions& o, const S&, S&) { o.logoff = true; },
         "--logoff", "request: end the MSL script with the logoff command"},
        {"--dry-run", nullptr, nullptr, false, [](CliOptions& o, const S&, S&) { o.dryRun = true; },
         "--dry-run", "purge: print the entries that would go, write nothing"},
        {"--force", nullptr, nullptr, false, [](CliOptions& o, const S&, S&) { o.force = true; },
         "--force",
         "purge: save a catalog that looked damaged when read\n"
         "(entries the reader dropped are then lost for good), or\n"
         "remove the catalog file when every entry is deleted"},
        {"--duplicates", nullptr, nullptr, false,
         [](CliOptions& o, const S&, S&) { o.duplicates = true; }, "--duplicates",
         "purge: the extra copies of files captured more than\n"
         "once (the rule of dupes), instead of seq numbers"},
        {"--superseded", nullptr, nullptr, false,
         [](CliOptions& o, const S&, S&) { o.superseded = true; }, "--superseded",
         "dupes: list superseded versions too; purge: delete\n"
         "them (older dates of the same name and uploader)"},
        {"--forum", nullptr, "NAME", false,
         [](CliOptions& o, const S& v, S& e) {
             if (v.empty()) e = "the name of --forum is empty";
             o.forum = v;
         },
         "--forum NAME",
         "dupes: every catalog named captures forum NAME (default:\n"
         "the file name without date tails, ibmnet-1994.cat: ibmnet)"},
    };
    // The reference stays valid for the rest of the program, so callers may keep pointers to its
    // entries, as findLong and findShort do.
    return table;
}

}  // namespace shelvo
