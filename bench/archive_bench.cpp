// archive_bench: the archive search of the Search Archive window, headless, over folders of
// catalogs: the whole search's time, the time to the first hits, the hits, and the peak
// memory (the results kept as the window keeps them).
//
//   archive_bench [--case|--ignore-case] TEXT FOLDER...
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "archive/ArchiveResults.h"
#include "archive/ArchiveSearch.h"

namespace {

using Clock = std::chrono::steady_clock;

// Listener that keeps every hit, walk and failure in an ArchiveResults, as the window keeps them,
// so the peak memory includes them, and stamps the time of the first hit batch.
class Timing : public shelvo::ArchiveListener {
public:
    explicit Timing(Clock::time_point start) : start_(start) {}
    void walked(const shelvo::ArchiveWalk& walk) override { results.setWalk(walk); }
    void hitsFound(std::vector<shelvo::ArchiveHit>& hits) override {
        // Only the first call sets it, so a printed -1.0 means hitsFound was never called.
        if (firstHitMs < 0) firstHitMs = msSince(start_);
        results.add(hits);
    }
    void catalogFailed(std::uint32_t catalog, const std::string& message) override {
        results.addFailure(catalog, message);
    }
    void progressed(std::uint32_t, std::uint64_t) override {}
    void finished(bool) override {}

    static double msSince(Clock::time_point t) {
        return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
    }

    shelvo::ArchiveResults results;
    double firstHitMs = -1;

private:
    Clock::time_point start_;
};

}  // namespace

int main(int argc, char** argv) {
    int i = 1;
    int matchCase = 1;
    // "--case" only skips past itself, since matchCase already starts at 1.
    if (i < argc && std::strcmp(argv[i], "--case") == 0) ++i;
    if (i < argc && std::strcmp(argv[i], "--ignore-case") == 0) {
        matchCase = 0;
        ++i;
    }
    // At least TEXT and one FOLDER must remain, so with no flag argc must be 3 or more.
    if (argc - i < 2) {
        std::fprintf(stderr, "usage: archive_bench [--case|--ignore-case] TEXT FOLDER...\n");
        return 2;
    }
    shelvo::ArchiveQuery query;
    query.settings.SearchString = argv[i++];
    query.settings.Case = matchCase;
    for (; i < argc; ++i) query.folders.emplace_back(argv[i]);

    const Clock::time_point start = Clock::now();
    Timing timing(start);
    // Never set, so the search always runs to its end.
    const std::atomic<bool> cancel{false};
    shelvo::RunArchiveSearch(query, shelvo::realFileSystem(), timing, cancel);
    // Taken after RunArchiveSearch returns, so the total includes the time spent adding hits to
    // the results.
    const double totalMs = Timing::msSince(start);
    rusage usage{};
    // ru_maxrss is the peak resident size of the whole process, which Linux reports in kilobytes.
    getrusage(RUSAGE_SELF, &usage);
    std::printf(
        "archive: %.1f ms, first hits %.1f ms, %zu hits, %zu catalogs, %zu failed, "
        "peak %ld KB\n",
        totalMs, timing.firstHitMs, timing.results.size(), timing.results.catalogs().size(),
        timing.results.failures().size(), usage.ru_maxrss);
    return 0;
}
