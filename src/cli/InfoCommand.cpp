// shelvo-cli info: what a catalog holds, in a few lines; over several catalogs, each of them
// and then the totals.
#include <algorithm>
#include <cstring>
#include <vector>

#include "CliCatalogs.h"
#include "CliCommand.h"
#include "CliContext.h"
#include "catfile/CatalogExport.h"

namespace shelvo {

namespace {

std::string formatTotals(const std::vector<CatalogSummary>& summaries,
                         const std::vector<bool>& read) {
    std::int64_t entries = 0, sessions = 0;
    std::size_t catalogs = 0, damaged = 0;
    std::string first, last;
    for (std::size_t i = 0; i < summaries.size(); ++i) {
        if (!read[i]) continue;
        const CatalogSummary& s = summaries[i];
        ++catalogs;
        entries += s.entries;
        sessions += s.sessions;
        if (s.suspectedCorruption) ++damaged;
        // YYMMDD compares as text within one century, as the summaries compare them.
        if (!s.firstDate.empty() && (first.empty() || s.firstDate < first)) first = s.firstDate;
        if (!s.lastDate.empty() && (last.empty() || s.lastDate > last)) last = s.lastDate;
    }
    std::string out = "Total\n";
    out += "Catalogs: " + std::to_string(catalogs) + "\n";
    if (catalogs != summaries.size()) {
        out += "Not read: " + std::to_string(summaries.size() - catalogs) + "\n";
    }
    out += "Entries: " + std::to_string(entries) + "\n";
    out += "Sessions: " + std::to_string(sessions) + "\n";
    out += "Suspected corruption: " + std::to_string(damaged) + "\n";
    out += "First date: " + (first.empty() ? std::string("none") : first) + "\n";
    out += "Last date: " + (last.empty() ? std::string("none") : last) + "\n";
    return out;
}

// Counts each entry into the summary as the reader meets it, parsing a copy of its text, and
// keeps none but the first: the summary needs no entry afterwards, and keeping them all would
// cost memory the size of the file and the time to fill that many fresh pages. The first is
// kept because library names are looked up only for a catalog that has entries.
class SummaryAsRead final : public EntryFilter {
public:
    bool wanted(const EntryDraft& draft) override {
        char* text = new char[draft.text.size() + 1];
        std::memcpy(text, draft.text.data(), draft.text.size());
        text[draft.text.size()] = '\0';
        TCatObject entry(text, draft.libNo, draft.sessionNo, draft.hasLibField, draft.seqNo);
        entry.Parse();
        summary_.add(entry);
        return kept_++ == 0;
    }
    CatalogSummary finish(const Catalog& catalog, bool suspected) const {
        return summary_.finish(catalog, suspected);
    }

private:
    CatalogSummaryBuilder summary_;
    std::int64_t kept_ = 0;
};

int RunInfo(CliContext& context) {
    const int reportedBefore = context.host.reported();
    bool trouble = false;
    const std::vector<std::string> paths =
        ExpandCatalogOperands(context, context.options.catalogs, trouble);
    std::vector<CatalogSummary> summaries(paths.size());
    const std::vector<bool> read = ForEachCatalog(
        context, paths, [&](CliContext& job, const std::string& path, std::size_t i) {
            SummaryAsRead summary;
            std::int16_t suspected = 0;
            if (!ReadCliCatalog(job, path, nullptr, suspected, &summary)) return false;
            summaries[i] = summary.finish(job.catalog, suspected != 0);
            job.out << FormatSummary(path, summaries[i]);
            return true;
        });
    if (paths.size() > 1) context.out << "\n" << formatTotals(summaries, read);
    const int status = FinishCliOutput(context, reportedBefore);
    const bool allRead = std::all_of(read.begin(), read.end(), [](bool ok) { return ok; });
    return trouble || !allRead ? kCliFailed : status;
}

}  // namespace

extern const CliCommandSpec kInfoCommand;
const CliCommandSpec kInfoCommand = {
    "info",
    "CATALOG|DIR... [options]",
    "entries, capture sessions, libraries with their names, whether the\n"
    "file looked damaged, and the earliest and latest file dates (YYMMDD);\n"
    "over several catalogs each of them, then the totals",
    {},
    TakeCatalogs,
    RunInfo,
};

}  // namespace shelvo
