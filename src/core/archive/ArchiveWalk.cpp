/*
 * Lists the catalogs a set of names leads to. A name that is not a folder goes in as a named
 * catalog. A folder gets a Walker bound to the shared result, the name's index and the cancel
 * flag; it adds the folder's catalogs and unreadable folders depth first, and a NoCatalog problem
 * follows if it added neither.
 */
#include "archive/ArchiveWalk.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "archive/CatalogNames.h"

namespace shelvo {

namespace {

namespace fs = std::filesystem;

struct Walker {
    ArchiveWalk& result;
    std::size_t root;
    const std::atomic<bool>* cancel;

    bool stopped() const { return cancel && cancel->load(std::memory_order_relaxed); }

    void unreadable(const fs::path& dir, const std::error_code& ec) {
        result.problems.push_back({WalkProblem::Kind::Unreadable, dir.string(), ec.message()});
    }

    // Adds the catalogs under dir; below is dir's path under the folder given ("" for it).
    void walk(const fs::path& dir, const std::string& below) {
        if (stopped()) return;
        std::error_code ec;
        fs::directory_iterator it(dir, ec);
        if (ec) {
            unreadable(dir, ec);
            return;
        }
        std::vector<fs::directory_entry> entries;
        for (; it != fs::directory_iterator(); it.increment(ec)) entries.push_back(*it);
        // A listing that fails part way is reported, yet the entries already listed are still
        // walked.
        if (ec) unreadable(dir, ec);
        // Sorting by the name's bytes fixes the order whatever the system lists first: "B.cat"
        // comes before "a.cat".
        std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
            return a.path().filename().string() < b.path().filename().string();
        });
        for (const fs::directory_entry& entry : entries) {
            const std::string name = entry.path().filename().string();
            std::error_code kindError;
            // A link is passed over whatever it names: the file or folder it leads to is
            // either inside the walk already or was not asked for.
            if (entry.is_symlink(kindError)) continue;
            if (entry.is_directory(kindError)) {
                walk(entry.path(), below + name + "/");
            } else if (IsCatalogName(name) && entry.is_regular_file(kindError)) {
                result.catalogs.push_back({entry.path().string(), below + name, root, false});
            }
        }
    }
};

}  // namespace

ArchiveWalk WalkArchive(const std::vector<std::string>& names, const std::atomic<bool>* cancel) {
    ArchiveWalk result;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string& name = names[i];
        std::error_code ec;
        // A name that cannot be checked counts as no folder, so a missing one reaches the reader
        // as a named catalog.
        if (!fs::is_directory(name, ec)) {
            result.catalogs.push_back({name, name, i, true});
            continue;
        }
        Walker walker{result, i, cancel};
        const std::size_t catalogsBefore = result.catalogs.size();
        const std::size_t problemsBefore = result.problems.size();
        walker.walk(name, "");
        // A stopped walk adds no NoCatalog problem for the folder it broke off in and skips the
        // names after it.
        if (walker.stopped()) break;
        // A folder holding only unreadable subfolders already has a problem, so it gets no
        // NoCatalog one.
        if (result.catalogs.size() == catalogsBefore && result.problems.size() == problemsBefore) {
            result.problems.push_back({WalkProblem::Kind::NoCatalog, name, {}});
        }
    }
    return result;
}

}  // namespace shelvo
