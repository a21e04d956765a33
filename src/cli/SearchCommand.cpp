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
#include "catfile/CatalogExport.h"
#include "search/CatalogSearch.h"
#include "search/FindOccurrence.h"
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

// The title line without its blanks and its "Title   :" label, as a person reads it.
std::string_view titleText(const char* line) {
    if (!line) return {};
    std::string_view t(line);
    auto trim = [](std::string_view s) {
        while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
        while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
        return s;
    };
    t = trim(t);
    if (t.substr(0, 5) == "Title") {
        std::string_view rest = trim(t.substr(5));
        if (!rest.empty() && rest.front() == ':') t = trim(rest.substr(1));
    }
    return t;
}

// Tests each entry as the reader makes it, while its text is still in the processor's cache,
// and writes the matches to the catalog's output (dropped if the read fails later). Only
// entries whose whole text holds the search text are made at all: every line searched is a
// piece of that text, so an entry without it anywhere cannot match, and most entries of a
// search are such entries.
class SearchAsRead final : public ReaderObserver, public EntryFilter {
public:
    SearchAsRead(CliContext& job, const SearchSettings& settings, const std::string& path)
        : job_(job),
          settings_(settings),
          finder_(settings.SearchString, settings.Case != 0),
          report_(reportOf(job.options)),
          visiblePath_(VisibleText(path)),
          jsonPath_(JsonPath(path)) {}

    void entryCountChanged() override {
        const std::int32_t count = job_.catalog.entries.count();
        if (count == 0) return;
        TCatObject* entry = job_.catalog.entries.at(count - 1);
        if (!entry->Parsed) entry->Parse();
        if (!EntryMatches(*entry, settings_, finder_)) return;
        ++matches_;
        if (report_ != Report::Entries) return;
        if (job_.options.format == ExportFormat::Jsonl) {
            const std::string record = ExportJsonLine(MakeExportRecord(job_.catalog, *entry));
            job_.out << "{\"catalog\":" << jsonPath_ << ',' << std::string_view(record).substr(1);
        } else {
            // The seq number, as export writes it and purge and request take it: a line of
            // search output fed to purge deletes the entry it shows.
            job_.out << visiblePath_ << ':' << static_cast<long long>(entry->SeqNo) << ": "
                     << VisibleText(Cp1252ToUtf8(entry->FileName)) << "  "
                     << VisibleText(Cp1252ToUtf8(titleText(entry->Lines[4]))) << '\n';
        }
    }
    void sessionCounterChanged() override {}
    void libraryChanged() override {}
    bool wanted(const EntryDraft& entry) override {
        return finder_.find(entry.text) != OccurrenceFinder::npos;
    }

    // The per-catalog line of --count and --files-with-matches.
    void finish() {
        const bool json = job_.options.format == ExportFormat::Jsonl;
        if (report_ == Report::Count) {
            if (json) {
                job_.out << "{\"catalog\":" << jsonPath_ << ",\"count\":" << matches_ << "}\n";
            } else {
                job_.out << visiblePath_ << ':' << matches_ << '\n';
            }
        } else if (report_ == Report::Names && matches_ > 0) {
            job_.out << (json ? "{\"catalog\":" + jsonPath_ + "}" : visiblePath_) << '\n';
        }
    }

    std::int64_t matches() const { return matches_; }

private:
    CliContext& job_;
    const SearchSettings& settings_;
    const OccurrenceFinder finder_;
    const Report report_;
    const std::string visiblePath_;
    const std::string jsonPath_;
    std::int64_t matches_ = 0;
};

int searchAll(CliContext& context) {
    const CliOptions& o = context.options;
    const SearchSettings search = CliSearchSettings(context, o.searchText);
    if (!SearchesSomeLine(context, search)) return kTrouble;

    const int reportedBefore = context.host.reported();
    bool trouble = false;
    const std::vector<std::string> paths = ExpandCatalogOperands(context, o.catalogs, trouble);
    std::vector<std::int64_t> matches(paths.size(), 0);
    // A catalog that cannot be read is reported; the others are still searched.
    const std::vector<bool> read = ForEachCatalog(
        context, paths, [&](CliContext& job, const std::string& path, std::size_t i) {
            SearchAsRead searcher(job, search, path);
            std::int16_t suspected = 0;
            if (!ReadCliCatalog(job, path, &searcher, suspected, &searcher)) return false;
            searcher.finish();
            matches[i] = searcher.matches();
            return true;
        });
    if (FinishCliOutput(context, reportedBefore) != kCliOk) trouble = true;
    const bool found = std::any_of(matches.begin(), matches.end(), [](auto n) { return n > 0; });
    // -q, as grep -q: a match is what was asked, whatever else went wrong.
    if (found && o.quiet) return kFound;
    if (trouble || !std::all_of(read.begin(), read.end(), [](bool ok) { return ok; })) {
        return kTrouble;
    }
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
