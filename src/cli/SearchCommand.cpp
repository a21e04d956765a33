// shelvo-cli search: the entries of one or more catalogs that hold a text, matched exactly as
// the Find dialog matches.
#include <string>
#include <string_view>
#include <vector>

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
// and prints the matches at once.
class SearchAsRead final : public ReaderObserver {
public:
    SearchAsRead(CliContext& context, const SearchSettings& settings, const std::string& path)
        : context_(context),
          settings_(settings),
          finder_(settings.SearchString, settings.Case != 0),
          path_(path),
          jsonPath_(JsonPath(path)) {}

    void entryCountChanged() override {
        const std::int32_t count = context_.catalog.entries.count();
        if (count == 0) return;
        TCatObject* entry = context_.catalog.entries.at(count - 1);
        if (!entry->Parsed) entry->Parse();
        if (!EntryMatches(*entry, settings_, finder_)) return;
        if (context_.options.format == ExportFormat::Jsonl) {
            const std::string record = ExportJsonLine(MakeExportRecord(context_.catalog, *entry));
            context_.out << "{\"catalog\":" << jsonPath_ << ',' << record.substr(1);
        } else {
            context_.out << path_ << ':' << static_cast<long long>(entry->SeqNo) + 1 << ": "
                         << Cp1252ToUtf8(entry->FileName) << "  "
                         << Cp1252ToUtf8(titleText(entry->Lines[4])) << '\n';
        }
    }
    void sessionCounterChanged() override {}
    void libraryChanged() override {}

private:
    CliContext& context_;
    const SearchSettings& settings_;
    const OccurrenceFinder finder_;
    const std::string& path_;
    const std::string jsonPath_;
};

int RunSearch(CliContext& context) {
    const CliOptions& o = context.options;
    const SearchSettings search = CliSearchSettings(context, o.searchText);

    const int reportedBefore = context.host.reported();
    bool failed = false;
    for (const std::string& path : o.catalogs) {
        // Every catalog is read as if opened alone.
        Catalog& catalog = context.catalog;
        catalog.emptyAll();
        catalog.SessionCounter = 0;
        catalog.EntriesSinceBreak = 0;
        catalog.RunningLibNo = 0;
        SearchAsRead searcher(context, search, path);
        std::int16_t suspected = 0;
        // A catalog that cannot be read is reported; the others are still searched.
        if (!ReadCliCatalog(context, path, &searcher, suspected)) failed = true;
    }
    const int status = FinishCliOutput(context, reportedBefore);
    return failed ? kCliFailed : status;
}

void checkSearch(CliOptions& o, const std::vector<std::string>& operands, std::string& error) {
    if (operands.empty()) {
        error = "no search text given";
    } else if (operands[0].empty()) {
        error = "the search text is empty";
    } else if (operands.size() < 2) {
        error = "no catalog file given";
    } else {
        o.searchText = operands[0];
        o.catalogs.assign(operands.begin() + 1, operands.end());
    }
    if (!error.empty()) return;
    o.format = ExportFormat::Text;
    if (o.formatName && *o.formatName == "jsonl") {
        o.format = ExportFormat::Jsonl;
    } else if (o.formatName && *o.formatName != "text") {
        error = "unknown format '" + *o.formatName + "' for search (text or jsonl)";
    }
}

}  // namespace

extern const CliCommandSpec kSearchCommand;
const CliCommandSpec kSearchCommand = {
    "search",
    "TEXT CATALOG... [--in id,file,title,keys,desc]\n"
    "[--case | --ignore-case] [--format text|jsonl] [options]",
    "every entry of each catalog with TEXT in one of the chosen lines, as\n"
    "Shelvo's Find dialog matches: the id line, the file line, the title,\n"
    "the two keyword lines, the description (never the line after the\n"
    "file line). Without --case, letters match either case, accented\n"
    "ones too (Windows-1252). Lines and case default to the settings\n"
    "file's \"Search\" section. Text output: PATH:N: FILE  TITLE per match,\n"
    "N the entry's place in the file from 1; jsonl: the export record with\n"
    "\"catalog\" (the path) in front.",
    {"--format", "--in", "--case", "--ignore-case"},
    checkSearch,
    RunSearch,
};

}  // namespace shelvo
