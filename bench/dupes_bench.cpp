// The duplicate finder on a big catalog, timed apart from the read.
//   dupes_bench CATALOG SECTION_DIR KEYS_FILE
// Reads the catalog (TapCIS), then prints:
//   "entries: N" and "groups: G extra: E" (same-file groups, entries not kept);
//   "find fresh: T ms" - the first search, on entries as the reader left them (unparsed), as
//     the window's first "Duplicates for Deletion" does;
//   "find: T ms" and "find superseded too: T ms" - on parsed entries (median of 3);
//   "memory added: B bytes" - the most the first search held at once beyond the catalog;
// and writes the key of every entry that takes part to KEYS_FILE, one per line (library,
// file name, uploader id, size, file date), for `sort | uniq -d` to do the same work.
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include "QuietHost.h"
#include "catfile/CatalogReader.h"
#include "model/Catalog.h"
#include "model/Duplicates.h"
#include "shell/platform/FileSystem.h"
#include "shell/text/CharCase.h"
#include "shell/text/Messages.h"

namespace {

// Bytes the program holds through operator new, and the most since the last reset.
std::atomic<long long> gLive{0};
std::atomic<long long> gPeak{0};

void* counted(std::size_t size) {
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr) throw std::bad_alloc();
    const long long now = gLive += static_cast<long long>(malloc_usable_size(p));
    long long peak = gPeak.load();
    while (now > peak && !gPeak.compare_exchange_weak(peak, now)) {
    }
    return p;
}

void uncounted(void* p) {
    if (p == nullptr) return;
    gLive -= static_cast<long long>(malloc_usable_size(p));
    std::free(p);
}

}  // namespace

void* operator new(std::size_t size) { return counted(size); }
void* operator new[](std::size_t size) { return counted(size); }
void operator delete(void* p) noexcept { uncounted(p); }
void operator delete[](void* p) noexcept { uncounted(p); }
void operator delete(void* p, std::size_t) noexcept { uncounted(p); }
void operator delete[](void* p, std::size_t) noexcept { uncounted(p); }

namespace {

using namespace shelvo;

double msSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: dupes_bench CATALOG SECTION_DIR KEYS_FILE\n");
        return 2;
    }
    test::QuietHost host;
    MessageReporter reporter(host);
    Catalog catalog;
    std::int16_t suspected = 0;
    ReaderEnv env{host, reporter, realFileSystem(), true, argv[2], suspected, nullptr};
    if (!ReadCatalog(catalog, env, argv[1])) return 1;
    std::printf("entries: %d\n", int(catalog.entries.count()));

    Catalog* catalogs[] = {&catalog};
    DuplicateReport report;
    const long long before = gLive.load();
    gPeak = before;
    auto start = std::chrono::steady_clock::now();
    FindDuplicates(catalogs, {}, report);
    const double fresh = msSince(start);
    const long long added = gPeak.load() - before;
    std::printf("groups: %zu extra: %zu\n", report.groups.size(), report.extras().size());
    std::printf("find fresh: %.1f ms\n", fresh);
    std::printf("memory added: %lld bytes\n", added);

    for (bool superseded : {false, true}) {
        std::vector<double> times;
        for (int k = 0; k < 3; ++k) {
            start = std::chrono::steady_clock::now();
            FindDuplicates(catalogs, {.sameFile = true, .superseded = superseded}, report);
            times.push_back(msSince(start));
        }
        std::sort(times.begin(), times.end());
        std::printf("find%s: %.1f ms\n", superseded ? " superseded too" : "", times[1]);
    }

    std::ofstream keys(argv[3], std::ios::binary);
    for (std::int32_t i = 0; i < catalog.entries.count(); ++i) {
        const TCatObject& e = *catalog.entries.at(i);
        const std::string_view id = UploaderId(e);
        if (e.LibNo < 0 || e.FileName[0] == '\0' || id.empty()) continue;
        std::string name = e.FileName;
        for (char& c : name) c = AsciiLower(c);
        keys << e.LibNo << '\t' << name << '\t' << id << '\t' << e.SizeText << '\t' << e.FileDate
             << '\n';
    }
    return 0;
}
