// shelvo-cli search: the entries of one or more catalogs that hold a text, matched exactly as
// the Find dialog matches.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "CliCatalogs.h"
#include "CliCommand.h"
#include "CliContext.h"
#include "CliSelection.h"
#include "archive/MatchAsRead.h"
#include "catfile/CatalogExport.h"
#include "search/SearchSettings.h"
#include "shell/text/CodePage.h"

namespace shelvo {

namespace {

// Exit status of search, as grep has it.
constexpr int kFound = 0;
constexpr int kNothingFound = 1;
constexpr int kTrouble = 2;

enum class Report { Entries, Count, Names, Nothing };

// As grep: -q silences everything, -l wins over -c.
Report reportOf(const CliOptions& o) {
    return o.quiet              ? Report::Nothing
           : o.filesWithMatches ? Report::Names
           : o.count            ? Report::Count
                                : Report::Entries;
}

// Writes each match to the catalog's output as the reader makes it (dropped if the read fails
// later), and the per-catalog line of --count and --files-with-matches at the end.
class SearchAsRead {
public:
    SearchAsRead(CliContext& job, const SearchSettings& settings, const std::string& path)
        : job_(job),
          matcher_(job.catalog, settings, [this](TCatObject& entry) { write(entry); }),
          report_(reportOf(job.options)),
          visiblePath_(VisibleText(path)),
          jsonPath_(JsonPath(path)) {}

    MatchAsRead& matcher() { return matcher_; }

    void finish() {
        const bool json = job_.options.format == ExportFormat::Jsonl;
        if (report_ == Report::Count) {
            if (json) {
                job_.out << "{\"catalog\":" << jsonPath_ << ",\"count\":" << matches() << "}\n";
            } else {
                job_.out << visiblePath_ << ':' << matches() << '\n';
            }
        } else if (report_ == Report::Names && matches() > 0) {
            job_.out << (json ? "{\"catalog\":" + jsonPath_ + "}" : visiblePath_) << '\n';
        }
    }

    std::int64_t matches() const { return matcher_.matches(); }

private:
    void write(TCatObject& entry) {
        if (report_ != Report::Entries) return;
        if (job_.options.format == ExportFormat::Jsonl) {
            const std::string record = ExportJsonLine(MakeExportRecord(job_.catalog, entry));
            job_.out << "{\"catalog\":" << jsonPath_ << ',' << std::string_view(record).substr(1);
        } else {
            // The seq number, as export writes it and purge and request take it: a line of
            // search output fed to purge deletes the entry it shows.
            job_.out << visiblePath_ << ':' << static_cast<long long>(entry.SeqNo) << ": "
                     << VisibleText(Cp1252ToUtf8(entry.FileName)) << "  "
                     << VisibleText(Cp1252ToUtf8(EntryTitleText(entry.Lines[4]))) << '\n';
        }
    }

    CliContext& job_;
    MatchAsRead matcher_;
    const Report report_;
    const std::string visiblePath_;
    const std::string jsonPath_;
};

int searchAll(CliContext& context) {
    const CliOptions& o = context.options;
    const SearchSettings search = CliSearchSettings(context, o.searchText);
    if (!SearchesSomeLine(context, search)) return kTrouble;

    const int reportedBefore = context.host.reported();
    bool trouble = false;
    std::vector<bool> foundInFolder;
    const std::vector<std::string> paths =
        ExpandCatalogOperands(context, o.catalogs, trouble, &foundInFolder);
    std::vector<std::int64_t> matches(paths.size(), 0);
    // A catalog that cannot be read is reported; the others are still searched.
    const std::vector<bool> read = ForEachCatalog(
        context, paths, [&](CliContext& job, const std::string& path, std::size_t i) {
            SearchAsRead searcher(job, search, path);
            std::int16_t suspected = 0;
            if (!ReadCliCatalog(job, path, &searcher.matcher(), suspected, &searcher.matcher())) {
                return false;
            }
            searcher.finish();
            matches[i] = searcher.matches();
            return true;
        });
    if (FinishCliOutput(context, reportedBefore) != kCliOk) trouble = true;
    const bool found = std::any_of(matches.begin(), matches.end(), [](auto n) { return n > 0; });
    // -q, as grep -q: a match is what was asked, whatever else went wrong.
    if (found && o.quiet) return kFound;
    // A catalog found in a directory that cannot be read (a stray "notes.cat") has been
    // reported and is passed over, as ripgrep passes over what it cannot read as text; one
    // named on the command line is trouble.
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (!read[i] && !foundInFolder[i]) trouble = true;
    }
    if (trouble) return kTrouble;
    return found ? kFound : kNothingFound;
}

int RunSearch(CliContext& context) {
    if (!context.options.noMessages) return searchAll(context);
    // -s: what is said about the catalogs goes nowhere; the exit status still tells.
    std::ostream nowhere(nullptr);
    CliHost silent(nowhere);
    CliContext quiet{context.options, silent,          context.fs,      context.out,
                     nowhere,         context.catalog, context.settings};
    const int status = searchAll(quiet);
    context.out.flush();
    if (!context.out) context.err << "shelvo-cli: the output could not be written\n";
    return status;
}

void checkSearch(CliOptions& o, const std::vector<std::string>& operands, std::string& error) {
    if (operands.empty()) {
        error = "no search text given";
    } else if (operands[0].empty()) {
        error = "the search text is empty";
    } else if (operands.size() < 2) {
        error = "no catalog file given";
    } else {
        TakeTypedText(operands[0], "the search text", o.searchText, error);
        o.catalogs.assign(operands.begin() + 1, operands.end());
    }
    if (!error.empty()) return;
    TakeFormat(o, "search", {{"text", ExportFormat::Text}, {"jsonl", ExportFormat::Jsonl}}, error);
}

}  // namespace

extern const CliCommandSpec kSearchCommand;
const CliCommandSpec kSearchCommand = {
    "search",
    "TEXT CATALOG|DIR... [--in id,file,title,keys,desc]\n"
    "[--case | --ignore-case] [--format text|jsonl]\n"
    "[-c | -l | -q] [-s] [options]",
    "every entry of each catalog with TEXT in one of the chosen lines, as\n"
    "Shelvo's Find dialog matches: the id line, the file line, the title,\n"
    "the two keyword lines, the description (never the line after the\n"
    "file line). Without --case, letters match either case, accented\n"
    "ones too (Windows-1252). Lines and case default to the settings\n"
    "file's \"Search\" section. Text output: PATH:N: FILE  TITLE per match,\n"
    "N the entry's seq number (from 0, as export, purge and request\n"
    "number entries); jsonl: the export record with \"catalog\" (the path)\n"
    "in front. --count: PATH:COUNT for every catalog; -l: the path of each\n"
    "catalog with a match (-l wins over -c); -q: nothing, the exit status\n"
    "alone. Exit status as grep's: 0 something found, 1 nothing found, 2\n"
    "trouble (a catalog not read), but 0 with -q when anything was found.",
    {"--format", "--in", "--case", "--ignore-case", "--count", "--files-with-matches", "--quiet",
     "--no-messages"},
    checkSearch,
    RunSearch,
};

}  // namespace shelvo
