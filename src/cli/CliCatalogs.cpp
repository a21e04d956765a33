#include "CliCatalogs.h"

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <new>
#include <sstream>
#include <system_error>
#include <thread>

#include "archive/ArchiveWalk.h"
#include "archive/CatalogNames.h"
#include "catfile/CatalogExport.h"
#include "shell/text/CodePage.h"

namespace shelvo {

bool CliCatalogIsTapcis(const CliContext& context, const std::string& path,
                        const TSettings& settings) {
    if (context.options.tapcis) return *context.options.tapcis;
    return CatalogTypeFromName(path).value_or(settings.TapCIS == 1);
}

std::vector<std::string> ExpandCatalogOperands(CliContext& context,
                                               const std::vector<std::string>& operands,
                                               bool& trouble, std::vector<bool>* foundInFolder) {
    const ArchiveWalk walk = WalkArchive(operands);
    std::vector<std::string> catalogs;
    for (const WalkedCatalog& found : walk.catalogs) {
        catalogs.push_back(found.path);
        if (foundInFolder) foundInFolder->push_back(!found.named);
    }
    // Told before any catalog is read.
    for (const WalkProblem& p : walk.problems) {
        context.err << "shelvo-cli: " << VisibleText(p.path)
                    << (p.kind == WalkProblem::Kind::NoCatalog
                            ? ": no catalog (*.cat, *.lbr) in this directory\n"
                            : ": the directory could not be read: " + VisibleText(p.reason) + "\n");
        trouble = true;
    }
    return catalogs;
}

namespace {

// One catalog's run on a worker: what it printed and said, kept until its turn.
struct Job {
    std::ostringstream out;
    std::ostringstream err;
    bool ok = false;
    bool done = false;
};

}  // namespace

std::vector<bool> ForEachCatalog(CliContext& context, const std::vector<std::string>& paths,
                                 const CatalogWork& work, bool writesAfterRead) {
    std::vector<bool> ok(paths.size(), false);
    // The settings file is read once for all the catalogs.
    const TSettings settings = ReadCliSettings(context);
    auto runOne = [&work](CliContext& job, CliHost& host, const std::string& path,
                          std::size_t index) {
        host.setSubject(path);
        const int reportedBefore = host.reported();
        Catalog& catalog = job.catalog;
        // Every catalog is read as if opened alone.
        catalog.emptyAll();
        catalog.SessionCounter = 0;
        catalog.EntriesSinceBreak = 0;
        catalog.RunningLibNo = 0;
        const bool done = work(job, path, index) && host.reported() == reportedBefore;
        host.setSubject("");
        return done;
    };

    auto oneByOne = [&]() {
        for (std::size_t i = 0; i < paths.size(); ++i) {
            // Output is kept until the catalog has been read whole, so a refused one prints
            // nothing.
            std::ostringstream kept;
            std::ostream& out = writesAfterRead && paths.size() == 1 ? context.out : kept;
            CliContext job{context.options, context.host,    context.fs, out,
                           context.err,     context.catalog, &settings};
            ok[i] = runOne(job, context.host, paths[i], i);
            if (ok[i] && &out == &kept) context.out << kept.str();
        }
        return ok;
    };
    const unsigned threads =
        std::min<unsigned>(2, std::max(1u, std::thread::hardware_concurrency()));
    if (paths.size() < 2 || threads == 1) return oneByOne();

    // Workers take the catalogs in order; the caller prints each as soon as it and every one
    // before it are done. A worker runs at most a few catalogs ahead of the printing, so the
    // output kept waiting stays small.
    const std::size_t ahead = threads * 2;
    std::vector<std::unique_ptr<Job>> jobs(paths.size());
    for (auto& job : jobs) job = std::make_unique<Job>();
    std::mutex mutex;
    std::condition_variable changed;
    std::size_t next = 0;
    std::size_t printed = 0;
    auto worker = [&]() {
        Catalog catalog;
        for (;;) {
            std::size_t index;
            {
                std::unique_lock lock(mutex);
                changed.wait(lock, [&] { return next >= paths.size() || next < printed + ahead; });
                if (next >= paths.size()) return;
                index = next++;
            }
            Job& job = *jobs[index];
            CliHost host(job.err);
            CliContext jobContext{context.options, host,    context.fs, job.out,
                                  job.err,         catalog, &settings};
            bool done = false;
            try {
                done = runOne(jobContext, host, paths[index], index);
            } catch (const std::bad_alloc&) {
                // Out of this thread's reach otherwise; the catalog fails, the others go on.
                job.err << "shelvo-cli: " << VisibleText(paths[index])
                        << ": not enough memory to read this catalog\n";
            }
            {
                std::lock_guard lock(mutex);
                job.ok = done;
                job.done = true;
            }
            changed.notify_all();
        }
    };
    std::vector<std::thread> pool;
    try {
        for (unsigned t = 0; t < threads; ++t) pool.emplace_back(worker);
    } catch (const std::system_error&) {
        // No thread to be had: the ones that started do the work, or else this one alone.
        if (pool.empty()) return oneByOne();
    }
    for (std::size_t i = 0; i < paths.size(); ++i) {
        {
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return jobs[i]->done; });
        }
        Job& job = *jobs[i];
        ok[i] = job.ok;
        if (job.ok) context.out << job.out.str();
        context.err << job.err.str();
        job.out = std::ostringstream();
        job.err = std::ostringstream();
        {
            std::lock_guard lock(mutex);
            printed = i + 1;
        }
        changed.notify_all();
    }
    for (std::thread& t : pool) t.join();
    return ok;
}

std::string JsonPath(std::string_view path) {
    static const char hex[] = "0123456789abcdef";
    std::string out = "\"";
    std::size_t i = 0;
    while (i < path.size()) {
        const auto c = static_cast<unsigned char>(path[i]);
        if (c < 0x80) {
            if (c == '"' || c == '\\') {
                out += '\\';
                out += static_cast<char>(c);
            } else if (c < 0x20 || c == 0x7F) {
                out += "\\u00";
                out += hex[c >> 4];
                out += hex[c & 15];
            } else {
                out += static_cast<char>(c);
            }
            ++i;
            continue;
        }
        // A valid sequence (no overlong form, no surrogate, nothing above U+10FFFF) is kept.
        char32_t cp = 0;
        const std::size_t length = Utf8SequenceAt(path, i, &cp);
        const bool valid = length != 0;
        if (valid && cp >= 0x80 && cp <= 0x9F) {
            out += "\\u00";
            out += hex[cp >> 4];
            out += hex[cp & 15];
            i += length;
        } else if (valid) {
            out.append(path.substr(i, length));
            i += length;
        } else {
            out += "\\udc";
            out += hex[c >> 4];
            out += hex[c & 15];
            ++i;
        }
    }
    return out + "\"";
}

}  // namespace shelvo
