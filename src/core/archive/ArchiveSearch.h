#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "archive/ArchiveWalk.h"
#include "search/SearchSettings.h"
#include "shell/platform/FileSystem.h"

namespace shelvo {

// What an archive search looks for, and where.
struct ArchiveQuery {
    std::vector<std::string> folders;  // folders, or catalog files named as such
    SearchSettings settings;           // the text, the lines searched and the case rule
    bool defaultTapcis = true;         // the type of a named file whose name says neither
    std::string sectionDir;            // where section files are looked for (and beside each)
};

// One entry found: where it is and the few fields a results list shows, as the catalog's
// Windows-1252 bytes. No catalog is kept for it.
struct ArchiveHit {
    std::uint32_t catalog = 0;  // its place in the walk's list of catalogs
    std::int32_t seq = 0;       // the entry's place in reading order, as export numbers it
    std::string library;        // the library's name, or its number when the section file has none
    std::string file;
    std::string date;
    std::string size;
    std::string title;
};

// Told what a search finds. The calls come from the search's own threads, one at a time, in
// the order walked, hitsFound/catalogFailed, progressed ... , finished; whoever shows them moves
// them to its own thread. A call must not start or wait for the search that makes it.
class ArchiveListener {
public:
    virtual ~ArchiveListener() = default;
    // Once, before anything else: the catalogs the search reads, and the folders' problems.
    virtual void walked(const ArchiveWalk& walk) = 0;
    // The hits of one catalog, in reading order, once the catalog has been read whole: a
    // catalog the reader refuses part way shows none.
    virtual void hitsFound(std::vector<ArchiveHit>& hits) = 0;
    // A catalog that could not be read, with the reader's message on one line.
    virtual void catalogFailed(std::uint32_t catalog, const std::string& message) = 0;
    // After each catalog: how many have been read (failed ones included) and the hits so far.
    virtual void progressed(std::uint32_t catalogsDone, std::uint64_t hits) = 0;
    // Last: whether the search was stopped before it had read every catalog.
    virtual void finished(bool canceled) = 0;
};

// Walks the folders and reads their catalogs on two threads (this one and one more) with the
// reader's filtered read, telling listener what it finds. Returns when done or, soon after
// cancel is set, stopped. Each thread holds one catalog at a time, emptied after its search.
void RunArchiveSearch(const ArchiveQuery& query, FileSystem& fs, ArchiveListener& listener,
                      const std::atomic<bool>& cancel);

// A search in the background for a window: start returns at once, a new start stops the one
// running first, and the destructor stops and waits.
class ArchiveSearch {
public:
    explicit ArchiveSearch(FileSystem& fs = realFileSystem()) : fs_(fs) {}
    ~ArchiveSearch();
    ArchiveSearch(const ArchiveSearch&) = delete;
    ArchiveSearch& operator=(const ArchiveSearch&) = delete;

    // listener must outlive the search (the next start, stop or the destructor).
    void start(ArchiveQuery query, ArchiveListener& listener);
    // Asks the search to stop and waits until it has; its finished(true) has been told then.
    void stop();

private:
    FileSystem& fs_;
    std::shared_ptr<std::atomic<bool>> cancel_;
    std::thread thread_;
};

// Whether a search text asks for its case to be matched under the smart-case rule: when it
// holds a capital letter (of Windows-1252, accented ones too).
bool SmartCaseMatches(const std::string& text);

}  // namespace shelvo
