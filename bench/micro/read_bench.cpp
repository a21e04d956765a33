// read_bench: the parts of reading a catalog, each on its own, with Google Benchmark.
//
//   read_bench [--benchmark_filter=...]
//
// Parse splits entries of a typical shape; ReadCatalog reads a generated TapCIS catalog of
// about 4 MB from a temporary file; Summarize parses every entry and counts it into the
// summary, the work `shelvo-cli info` does besides reading.
// Wall times are noisy on a shared machine: compare runs made one after the other.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "QuietHost.h"
#include "catfile/CatalogExport.h"
#include "catfile/CatalogReader.h"
#include "model/Catalog.h"
#include "model/TCatObject.h"
#include "shell/platform/FileSystem.h"
#include "shell/text/Messages.h"

namespace {

const char* const kWords[] = {"archive", "utility", "the",    "for",     "with", "program",
                              "disk",    "memory",  "driver", "windows", "DOS",  "runs",
                              "under",   "and",     "of",     "a",       "VGA",  "source"};
const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The same entries for every run: a small linear congruential sequence picks the parts.
class Sequence {
public:
    unsigned next(unsigned n) {
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<unsigned>((state_ >> 33) % n);
    }

private:
    std::uint64_t state_ = 1993;
};

std::string words(Sequence& s, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        if (i > 0) out += ' ';
        out += kWords[s.next(sizeof kWords / sizeof kWords[0])];
    }
    return out;
}

std::string entryText(Sequence& s) {
    char head[160];
    std::snprintf(head, sizeof head,
                  "[%u,%u]  Lib: %u\r\nFILE%04u.ZIP/Bin  Bytes: %u, Count: %u, %02u-%s-%02u",
                  70000 + s.next(7000), 1 + s.next(4999), s.next(21), s.next(10000),
                  300 + s.next(900000), s.next(6000), 1 + s.next(28), kMonths[s.next(12)],
                  88 + s.next(9));
    std::string t = head;
    if (s.next(4) == 0) t += "(12-Mar-94)";
    t += "\r\n\r\n   Title   : " + words(s, 3 + static_cast<int>(s.next(6)));
    t += "\r\n   Keywords: " + words(s, 2 + static_cast<int>(s.next(6))) + "\r\n\r\n";
    for (unsigned l = 1 + s.next(9); l > 0; --l)
        t += "   " + words(s, 8 + static_cast<int>(s.next(4))) + "\r\n";
    return t + "\r\n";
}

std::vector<std::string> entryTexts(std::size_t count) {
    Sequence s;
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < count; ++i) texts.push_back(entryText(s));
    return texts;
}

void BM_Parse(benchmark::State& state) {
    const std::vector<std::string> texts = entryTexts(4096);
    std::size_t bytes = 0;
    std::vector<std::unique_ptr<shelvo::TCatObject>> entries;
    for (auto _ : state) {
        // Parse works once per entry, so every round parses fresh copies.
        state.PauseTiming();
        entries.clear();
        for (const std::string& t : texts) {
            char* block = new char[t.size() + 1];
            std::memcpy(block, t.c_str(), t.size() + 1);
            entries.push_back(std::make_unique<shelvo::TCatObject>(block, 1, 0, true, 0));
        }
        state.ResumeTiming();
        for (auto& e : entries) e->Parse();
        benchmark::DoNotOptimize(entries.back()->ParenDate);
        for (const std::string& t : texts) bytes += t.size();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_Parse);

// A TapCIS catalog of about 4 MB in a temporary file, written once for all runs.
const std::string& catalogFile() {
    static const std::string path = [] {
        char name[] = "/tmp/shelvo-read-bench-XXXXXX";
        const int fd = ::mkstemp(name);
        if (fd < 0) std::abort();
        std::FILE* f = ::fdopen(fd, "wb");
        Sequence s;
        std::size_t written = 0;
        for (int capture = 0; written < 4u << 20; ++capture) {
            std::string block = "LIB " + std::to_string(capture % 21) + "\r\n!LONG!\r\n\r\n";
            for (int n = 0; n < 200; ++n) block += entryText(s);
            block += "LIB " + std::to_string(capture % 21) + " !\b\r\n";
            std::fwrite(block.data(), 1, block.size(), f);
            written += block.size();
        }
        std::fputs("\r\n", f);
        std::fclose(f);
        static char removeAtExit[sizeof name];
        std::memcpy(removeAtExit, name, sizeof name);
        std::atexit([] { std::remove(removeAtExit); });
        return std::string(name);
    }();
    return path;
}

void readInto(shelvo::Catalog& catalog) {
    shelvo::test::QuietHost host;
    shelvo::MessageReporter messages(host);
    std::int16_t suspected = 0;
    shelvo::ReaderEnv env{host,      messages, shelvo::realFileSystem(), true, "/nonexistent",
                          suspected, nullptr};
    if (!shelvo::ReadCatalog(catalog, env, catalogFile())) std::abort();
}

void BM_ReadCatalog(benchmark::State& state) {
    std::int64_t bytes = 0;
    for (auto _ : state) {
        shelvo::Catalog catalog;
        readInto(catalog);
        bytes += catalog.FileSize;
        state.PauseTiming();  // freeing the entries and their memory is not part of the read
        catalog.emptyAll();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_ReadCatalog)->Unit(benchmark::kMillisecond);

void BM_Summarize(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto catalog = std::make_unique<shelvo::Catalog>();
        readInto(*catalog);
        state.ResumeTiming();
        shelvo::CatalogSummaryBuilder summary;
        for (std::int32_t i = 0; i < catalog->entries.count(); ++i) {
            shelvo::TCatObject* entry = catalog->entries.at(i);
            if (!entry->Parsed) entry->Parse();
            summary.add(*entry);
        }
        benchmark::DoNotOptimize(summary.finish(*catalog, false).entries);
        state.PauseTiming();
        catalog.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Summarize)->Unit(benchmark::kMillisecond);

}  // namespace
