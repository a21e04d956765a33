// shelvo-cli info: what a catalog holds, in a few lines; over several catalogs, each of them
// and then the totals.
#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "CliCatalogs.h"
#include "CliCommand.h"
#include "CliContext.h"
#include "ParseAsRead.h"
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

// Parses the entries and counts them into the summary on a second thread while the reader
// goes on: the parse of every entry is a large part of reading a big catalog. The reader
// hands over the entries it has made in batches; an entry is never touched by the reader once
// made, and lives in the catalog's arena, so its address stays valid.
class SummaryOnSecondCore final : public ReaderObserver {
public:
    explicit SummaryOnSecondCore(Catalog& catalog) : catalog_(catalog) {
        worker_ = std::thread([this] { work(); });
    }
    ~SummaryOnSecondCore() override { finish(); }

    void entryCountChanged() override {
        const std::int32_t count = catalog_.entries.count();
        if (count == 0) return;
        filling_.push_back(catalog_.entries.at(count - 1));
        if (filling_.size() >= kBatch) handOver();
    }
    void sessionCounterChanged() override {}
    void libraryChanged() override {}
    void entriesDropping() override { finish(); }

    // Waits for the last batch; the summary is complete afterwards.
    CatalogSummaryBuilder& finish() {
        if (worker_.joinable()) {
            handOver();
            {
                std::lock_guard lock(mutex_);
                done_ = true;
            }
            changed_.notify_all();
            worker_.join();
        }
        return summary_;
    }

private:
    static constexpr std::size_t kBatch = 2048;

    void handOver() {
        if (filling_.empty()) return;
        {
            std::lock_guard lock(mutex_);
            waiting_.insert(waiting_.end(), filling_.begin(), filling_.end());
        }
        filling_.clear();
        changed_.notify_all();
    }

    void work() {
        std::vector<TCatObject*> batch;
        for (;;) {
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [this] { return done_ || !waiting_.empty(); });
                if (waiting_.empty() && done_) return;
                batch.swap(waiting_);
            }
            for (TCatObject* entry : batch) {
                if (!entry->Parsed) entry->Parse();
                summary_.add(*entry);
            }
            batch.clear();
        }
    }

    Catalog& catalog_;
    CatalogSummaryBuilder summary_;
    std::vector<TCatObject*> filling_;
    std::vector<TCatObject*> waiting_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool done_ = false;
    std::thread worker_;
};

// One catalog read on this thread with its entries parsed on another: whether it was read,
// or nothing when the second thread cannot be had (nothing has been read then).
std::optional<bool> infoOnTwoCores(CliContext& context, const std::string& path,
                                   CatalogSummary& summary) {
    std::unique_ptr<SummaryOnSecondCore> parser;
    try {
        parser = std::make_unique<SummaryOnSecondCore>(context.catalog);
    } catch (const std::system_error&) {
        return std::nullopt;
    }
    std::int16_t suspected = 0;
    const bool read = ReadCliCatalog(context, path, parser.get(), suspected);
    CatalogSummaryBuilder& builder = parser->finish();
    if (read) summary = builder.finish(context.catalog, suspected != 0);
    return read;
}

int RunInfo(CliContext& context) {
    const int reportedBefore = context.host.reported();
    bool trouble = false;
    const std::vector<std::string> paths =
        ExpandCatalogOperands(context, context.options.catalogs, trouble);
    std::vector<CatalogSummary> summaries(paths.size());
    const std::vector<bool> read = ForEachCatalog(
        context, paths, [&](CliContext& job, const std::string& path, std::size_t i) {
            // A single catalog has both cores to itself.
            if (paths.size() == 1) {
                if (const auto done = infoOnTwoCores(job, path, summaries[i])) {
                    if (*done) job.out << FormatSummary(path, summaries[i]);
                    return *done;
                }
            }
            // Each entry is counted into the summary as it is read, not in a second pass.
            CatalogSummaryBuilder summary;
            ParseAsRead parser(job.catalog, [&summary](const TCatObject& e) { summary.add(e); });
            std::int16_t suspected = 0;
            if (!ReadCliCatalog(job, path, &parser, suspected)) return false;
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
