#include "archive/ArchiveSearch.h"

#include <map>
#include <memory>
#include <new>
#include <system_error>
#include <utility>

#include "archive/CatalogNames.h"
#include "archive/MatchAsRead.h"
#include "catfile/CatalogExport.h"
#include "catfile/CatalogReader.h"
#include "shell/text/CharCase.h"
#include "shell/text/Messages.h"

namespace shelvo {

namespace {

// The reader's progress dialog on a search thread: nobody sees it, and the search's stop is
// its Cancel, so a read ends within a piece of the file once the search is stopped.
class StopAsCancel final : public ProgressDialog {
public:
    explicit StopAsCancel(const std::atomic<bool>& cancel) : cancel_(cancel) {}
    void setCaption(const std::string&) override {}
    void setLine(ProgressLine, const std::string&) override {}
    void disableCancel() override {}
    bool cancelRequested() const override { return cancel_.load(std::memory_order_relaxed); }
    void close() override {}

private:
    const std::atomic<bool>& cancel_;
};

// The host of one search thread: a message is kept (the first of a catalog is the one that
// tells) instead of shown, every box is answered at once (OK, or Cancel/No for a question),
// and a fatal message ends only the read it came from, never the program.
class SearchThreadHost final : public Host {
public:
    explicit SearchThreadHost(const std::atomic<bool>& cancel) : cancel_(cancel) {}

    int messageBox(const std::string& text, const std::string& caption, MsgButtons buttons,
                   MsgIcon) override {
        if (message_.empty()) message_ = oneLine(text, caption);
        return buttons == MsgButtons::Ok ? kIdOk : kIdCancel;
    }
    void beep(MsgIcon) override {}
    std::unique_ptr<ProgressDialog> createProgress() override {
        return std::make_unique<StopAsCancel>(cancel_);
    }
    void pumpMessages() override {}
    void requestQuit() override {}
    bool openHelp(int) override { return false; }
    void closeHelp() override {}
    void setClipboardText(const std::string&) override {}

    // The message since the last take, on one line; empty when there was none.
    std::string takeMessage() { return std::exchange(message_, {}); }

private:
    // "#699 Short descriptions found. / Cannot load catalog file.": the number the caption
    // carries, then the lines without the closing one that only suits an OK button.
    static std::string oneLine(const std::string& text, const std::string& caption) {
        const std::size_t hash = caption.rfind('#');
        std::string out = hash == std::string::npos ? "" : caption.substr(hash) + " ";
        std::string body = text.substr(0, text.rfind("\r\r"));
        while (!body.empty() && body.back() == '\r') body.pop_back();
        bool lineEnd = false;
        for (char c : body) {
            if (c == '\r') {
                if (!lineEnd) out += " / ";
                lineEnd = true;
            } else {
                out += c;
                lineEnd = false;
            }
        }
        return out;
    }

    const std::atomic<bool>& cancel_;
    std::string message_;
};

// What one catalog gave, kept until every catalog before it has been told.
struct CatalogOutcome {
    bool done = false;
    bool failed = false;
    std::string message;
    std::vector<ArchiveHit> hits;
};

class SearchRun {
public:
    SearchRun(const ArchiveQuery& query, FileSystem& fs, ArchiveListener& listener,
              const std::atomic<bool>& cancel, const ArchiveWalk& walk)
        : query_(query),
          fs_(fs),
          listener_(listener),
          cancel_(cancel),
          catalogs_(walk.catalogs),
          outcomes_(catalogs_.size()) {}

    // Takes catalogs one after the other until none is left or the search is stopped.
    void work() {
        Catalog catalog;
        SearchThreadHost host(cancel_);
        for (;;) {
            if (cancel_.load(std::memory_order_relaxed)) return;
            const std::size_t index = next_.fetch_add(1);
            if (index >= catalogs_.size()) return;
            CatalogOutcome outcome;
            try {
                searchOne(catalog, host, index, outcome);
            } catch (const std::bad_alloc&) {
                outcome.hits.clear();
                outcome.failed = true;
                outcome.message = "not enough memory to read this catalog";
            }
            catalog.emptyAll();
            // A catalog whose read the stop cut short is neither found nor failed.
            if (cancel_.load(std::memory_order_relaxed)) return;
            tell(index, std::move(outcome));
        }
    }

private:
    void searchOne(Catalog& catalog, SearchThreadHost& host, std::size_t index,
                   CatalogOutcome& outcome) {
        const WalkedCatalog& walked = catalogs_[index];
        // Every catalog is read as if opened alone.
        catalog.SessionCounter = 0;
        catalog.EntriesSinceBreak = 0;
        catalog.RunningLibNo = 0;
        MatchAsRead matcher(catalog, query_.settings, [&](TCatObject& entry) {
            const ExportRecord r = MakeExportRecord(catalog, entry);
            outcome.hits.push_back({static_cast<std::uint32_t>(index), entry.SeqNo,
                                    r.libraryName ? *r.libraryName : std::to_string(r.library),
                                    ShownFileName(entry), IsoDate(r.fileDate), r.sizeText,
                                    std::string(EntryTitleText(r.title))});
        });
        MessageReporter messages(host);
        std::int16_t suspected = 0;
        ReaderEnv env{host,
                      messages,
                      fs_,
                      CatalogTypeFromName(walked.path).value_or(query_.defaultTapcis),
                      query_.sectionDir,
                      suspected,
                      &matcher,
                      &matcher};
        const bool read = ReadCatalog(catalog, env, walked.path);
        outcome.message = host.takeMessage();
        // A message during a read that still succeeded (a section file that could not be
        // loaded) fails the catalog too, as the command line's search has it.
        outcome.failed = !read || !outcome.message.empty();
        if (outcome.failed) {
            outcome.hits.clear();
            if (outcome.message.empty()) outcome.message = "the catalog could not be read";
        }
    }

    // Tells the listener about every catalog whose turn has come, in the order walked.
    void tell(std::size_t index, CatalogOutcome outcome) {
        std::lock_guard lock(mutex_);
        outcomes_[index] = std::move(outcome);
        outcomes_[index].done = true;
        // Nothing more is told once the search is stopped, not even a catalog read already.
        while (told_ < outcomes_.size() && outcomes_[told_].done &&
               !cancel_.load(std::memory_order_relaxed)) {
            CatalogOutcome& o = outcomes_[told_];
            if (o.failed) {
                listener_.catalogFailed(static_cast<std::uint32_t>(told_), o.message);
            } else if (!o.hits.empty()) {
                hits_ += o.hits.size();
                listener_.hitsFound(o.hits);
            }
            // Told: its hits are the listener's now.
            o.hits = {};
            ++told_;
            listener_.progressed(static_cast<std::uint32_t>(told_), hits_);
        }
    }

    const ArchiveQuery& query_;
    FileSystem& fs_;
    ArchiveListener& listener_;
    const std::atomic<bool>& cancel_;
    const std::vector<WalkedCatalog>& catalogs_;
    std::atomic<std::size_t> next_{0};
    std::mutex mutex_;
    std::vector<CatalogOutcome> outcomes_;
    std::size_t told_ = 0;
    std::uint64_t hits_ = 0;
};

}  // namespace

void RunArchiveSearch(const ArchiveQuery& query, FileSystem& fs, ArchiveListener& listener,
                      const std::atomic<bool>& cancel) {
    const ArchiveWalk walk = WalkArchive(query.folders, &cancel);
    listener.walked(walk);
    if (!cancel.load()) {
        SearchRun run(query, fs, listener, cancel, walk);
        std::thread helper;
        try {
            if (walk.catalogs.size() > 1) helper = std::thread([&run] { run.work(); });
        } catch (const std::system_error&) {
            // No second thread to be had: this one does it all.
        }
        run.work();
        if (helper.joinable()) helper.join();
    }
    listener.finished(cancel.load());
}

ArchiveSearch::~ArchiveSearch() { stop(); }

void ArchiveSearch::start(ArchiveQuery query, ArchiveListener& listener) {
    stop();
    cancel_ = std::make_shared<std::atomic<bool>>(false);
    try {
        thread_ = std::thread([this, q = query, &listener, cancel = cancel_] {
            RunArchiveSearch(q, fs_, listener, *cancel);
        });
    } catch (const std::system_error&) {
        // No thread to be had: the search runs here, and the window waits for it.
        RunArchiveSearch(query, fs_, listener, *cancel_);
    }
}

void ArchiveSearch::stop() {
    if (cancel_) cancel_->store(true);
    if (thread_.joinable()) thread_.join();
}

bool SmartCaseMatches(const std::string& text) {
    for (char c : text) {
        // A capital is what some other letter becomes when upper-cased.
        for (int b = 0; b < 256; ++b) {
            const char lower = static_cast<char>(b);
            if (lower != c && AnsiUpper(lower) == c) return true;
        }
    }
    return false;
}

}  // namespace shelvo
