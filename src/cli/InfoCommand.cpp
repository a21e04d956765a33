// shelvo-cli info: what a catalog holds, in a few lines; over several catalogs, each of them
// and then the totals.
#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "CliCatalogs.h"
#include "CliCommand.h"
#include "CliContext.h"
#include "catfile/CatalogExport.h"
#include "model/FileDates.h"

namespace shelvo {

namespace {

std::string formatTotals(const std::vector<CatalogSummary>& summaries,
                         const std::vector<bool>& read) {
    std::int64_t entries = 0, sessions = 0;
    std::size_t catalogs = 0, damaged = 0;
    std::string first, last;
    std::int32_t firstRank = 0, lastRank = 0;
    for (std::size_t i = 0; i < summaries.size(); ++i) {
        if (!read[i]) continue;
        const CatalogSummary& s = summaries[i];
        ++catalogs;
        entries += s.entries;
        sessions += s.sessions;
        if (s.suspectedCorruption) ++damaged;
        // Ordered across the century as each summary orders its own dates.
        const std::int32_t firstOfThis = DateRank(s.firstDate.c_str());
        const std::int32_t lastOfThis = DateRank(s.lastDate.c_str());
        if (firstOfThis != 0 && (firstRank == 0 || firstOfThis < firstRank)) {
            firstRank = firstOfThis;
            first = s.firstDate;
        }
        if (lastOfThis > lastRank) {
            lastRank = lastOfThis;
            last = s.lastDate;
        }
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
//
// The parse is about half the time of an info; with a second core it runs there: the reader
// only copies each entry's text into a batch, and a full batch goes to the other thread (at
// most two wait at any time, so the memory stays a few megabytes).
class SummaryAsRead final : public EntryFilter {
public:
    explicit SummaryAsRead(bool secondCore) {
        if (!secondCore) return;
        try {
            worker_ = std::thread([this] { work(); });
        } catch (const std::system_error&) {
            // No thread to be had: everything is counted on the reader's.
        }
    }
    ~SummaryAsRead() override { stop(); }
    SummaryAsRead(const SummaryAsRead&) = delete;
    SummaryAsRead& operator=(const SummaryAsRead&) = delete;

    bool wanted(const EntryDraft& draft) override {
        const Draft d{filling_.text.size(), draft.text.size(), draft.libNo,
                      draft.sessionNo,      draft.hasLibField, draft.seqNo};
        filling_.text.append(draft.text);
        filling_.drafts.push_back(d);
        if (!worker_.joinable()) {
            count(filling_);
            filling_ = Batch();
        } else if (filling_.text.size() >= kBatchBytes) {
            handOver();
        }
        return kept_++ == 0;
    }

    CatalogSummary finish(const Catalog& catalog, bool suspected) {
        stop();
        return summary_.finish(catalog, suspected);
    }

private:
    static constexpr std::size_t kBatchBytes = 1 << 20;
    struct Draft {
        std::size_t offset, length;
        std::int16_t libNo;
        std::int32_t sessionNo;
        bool hasLibField;
        std::int32_t seqNo;
    };
    struct Batch {
        std::string text;
        std::vector<Draft> drafts;
    };

    void count(const Batch& batch) {
        for (const Draft& d : batch.drafts) {
            char* text = new char[d.length + 1];
            std::memcpy(text, batch.text.data() + d.offset, d.length);
            text[d.length] = '\0';
            TCatObject entry(text, d.libNo, d.sessionNo, d.hasLibField, d.seqNo);
            entry.Parse();
            summary_.add(entry);
        }
    }

    void handOver() {
        if (filling_.drafts.empty()) return;
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return queue_.size() < 2; });
        queue_.push_back(std::move(filling_));
        filling_ = Batch();
        changed_.notify_all();
    }

    void work() {
        for (;;) {
            Batch batch;
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [this] { return done_ || !queue_.empty(); });
                if (queue_.empty()) return;
                batch = std::move(queue_.front());
                queue_.pop_front();
            }
            changed_.notify_all();
            count(batch);
        }
    }

    // Hands over what is left and waits until every batch has been counted.
    void stop() {
        if (!worker_.joinable()) return;
        handOver();
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        changed_.notify_all();
        worker_.join();
    }

    CatalogSummaryBuilder summary_;  // the worker's while it runs
    Batch filling_;
    std::deque<Batch> queue_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool done_ = false;
    std::int64_t kept_ = 0;
    std::thread worker_;
};

int RunInfo(CliContext& context) {
    const int reportedBefore = context.host.reported();
    bool trouble = false;
    const std::vector<std::string> paths =
        ExpandCatalogOperands(context, context.options.catalogs, trouble);
    std::vector<CatalogSummary> summaries(paths.size());
    const std::vector<bool> read = ForEachCatalog(
        context, paths, [&](CliContext& job, const std::string& path, std::size_t i) {
            // A single catalog has the second core to itself.
            SummaryAsRead summary(paths.size() == 1);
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
