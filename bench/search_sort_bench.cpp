// The headless search and the sort on a big catalog, each timed apart from the read.
//   search_sort_bench CATALOG SECTION_DIR NEEDLE KEYS_PREFIX
// Reads the catalog (TapCIS), parses every entry, then prints:
//   "search case: T ms" and "search ignore-case: T ms" - the Find dialog's search from the
//     first entry down through all of them, all five groups on, for a string that is absent
//     (median of 3);
//   "sort ORDER: T ms" for date, name and library - keys built and entries sorted, then
//     back to the file order untimed (median of 3), and the keys of that order written to
//     KEYS_PREFIX-ORDER.txt, one per line, for `sort` to sort the same.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "QuietHost.h"
#include "catfile/CatalogReader.h"
#include "model/Catalog.h"
#include "model/SortOrders.h"
#include "search/CatalogSearch.h"
#include "shell/platform/FileSystem.h"
#include "shell/text/Messages.h"
#include "shell/ui/Host.h"

namespace {

using namespace shelvo;

using test::QuietHost;

class NoProgress : public SearchProgress {
public:
    void showScanPosition(std::int32_t) override {}
};

template <typename F>
double medianMs(F&& run) {
    std::vector<double> times;
    for (int k = 0; k < 3; ++k) {
        auto start = std::chrono::steady_clock::now();
        run();
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::sort(times.begin(), times.end());
    return times[1];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: search_sort_bench CATALOG SECTION_DIR NEEDLE KEYS_PREFIX\n");
        return 2;
    }
    QuietHost host;
    MessageReporter reporter(host);
    Catalog catalog;
    std::int16_t suspected = 0;
    ReaderEnv env{host, reporter, realFileSystem(), true, argv[2], suspected, nullptr};
    if (!ReadCatalog(catalog, env, argv[1])) return 1;
    if (!ParseAllEntries(catalog.entries, host, reporter)) return 1;
    std::printf("entries: %d\n", int(catalog.entries.count()));

    NoProgress progress;
    for (bool matchCase : {true, false}) {
        SearchSettings s;
        s.SearchString = argv[3];
        s.Case = matchCase ? 1 : 0;
        SearchOutcome outcome = SearchOutcome::Found;
        double ms = medianMs([&] {
            std::int32_t found = -1;
            outcome = SearchCatalog(catalog, -1, s, host, reporter, progress, found);
        });
        std::printf("search %s: %.1f ms%s\n", matchCase ? "case" : "ignore-case", ms,
                    outcome == SearchOutcome::NotFound ? "" : " (the string occurs!)");
    }

    const struct {
        const char* name;
        std::int16_t order;
    } orders[] = {{"date", kSortDate}, {"name", kSortFilename}, {"library", kSortLibrary}};
    for (const auto& o : orders) {
        std::vector<double> times;
        for (int k = 0; k < 3; ++k) {
            auto start = std::chrono::steady_clock::now();
            SortEntries(catalog.entries, o.order, {});
            times.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count());
            SortEntries(catalog.entries, kSortStandard, {});
        }
        std::sort(times.begin(), times.end());
        std::printf("sort %s: %.1f ms\n", o.name, times[1]);
        std::ofstream keys(std::string(argv[4]) + "-" + o.name + ".txt", std::ios::binary);
        for (std::int32_t i = 0; i < catalog.entries.count(); ++i) {
            keys << SortKey(*catalog.entries.at(i), o.order) << '\n';
        }
    }
    return 0;
}
