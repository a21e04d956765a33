#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/Catalog.h"
#include "model/TCatObject.h"

namespace shelvo {

// Finds the entries that a catalog holds more than once. The rule, applied to the catalogs
// given (one for the window, several for the command line) as if they were one:
//
// - Eligible: an entry with a file name, an uploader id (line 1 starts with "[" and has a
//   non-empty text before the next "]") and a known library (its number is 0 or more). Every
//   other entry is never a duplicate, never superseded and never moved.
// - Forum and library: a library is its forum and its number. A catalog's forum is what its
//   origin names (ForumOfCatalog of its file name, or what the person said); catalogs of
//   different forums never match, whatever their libraries are called. Without origins every
//   catalog is taken for the same forum.
// - Which capture is newer: catalogs are ordered by the latest file date their entries list
//   (a capture lists the files uploaded up to the day it was made), then by their origin's
//   modification time, then in the order given; within a catalog a higher session number is
//   newer, and within a session the entry read later. The order used is in the report.
// - Same file: eligible entries of one library with the same file name (letter case ignored),
//   the same uploader id, the same size text and the same file date (the first date of the
//   file line). Their text is what follows the file line (title, keywords, description), with
//   every run of blanks and line ends taken as one blank. The copy kept is the newest of those
//   whose text is the longest (a capture cut short by a dropped line holds less); every other
//   copy whose text is the start of the kept one's is a duplicate. A copy with a text of its own
//   (not the start of the kept one's) is never listed: it holds the only copy of that text.
// - Superseded: eligible entries of one library with the same file name and uploader whose
//   file date is older than another's. The group's kept entry is the newest date's kept copy;
//   every entry with an older date follows it, its own duplicate copies included, so an entry
//   can stand in a same-file group and a superseded group at once (it is marked or deleted once).
//   Under the newest date, a same-day fix with another size is superseded too when the newest
//   capture listing that date lists one size only: the copies of the other sizes, all in older
//   captures, follow its kept copy. Dates are the YYMMDD the file line parse gives, years 70 to
//   99 before years 00 to 69; an entry whose date is not such a date (day or month 00 included)
//   is never superseded and supersedes nothing.
// - Moved: eligible entries of one forum with the same file name, uploader, size and date in
//   more than one library. When the newest capture that lists the file lists it in some
//   libraries only, the copies in the other libraries, all of older captures, are moved; they
//   are listed (when asked) but are never among the extras a mark or a purge removes.
//
// Every entry is parsed (in place, once) as the search and the sort do. The fields are compared
// through digests (96 bits for library, name and uploader, 64 more for size and date), so that
// the entries are read once, in memory order.

enum class DuplicateKind : std::uint8_t { SameFile, Superseded, Moved };

struct DuplicateMember {
    std::uint32_t catalog;  // index into the catalogs searched
    std::int32_t seqNo;     // the entry's SeqNo, kept here so that ordering never reads entries
    TCatObject* entry;
};

// members[first] is the kept entry, members[first + 1 .. first + count - 1] the others, in
// reading order (catalog, then SeqNo).
struct DuplicateGroup {
    DuplicateKind kind;
    std::uint32_t first;
    std::uint32_t count;
};

// One catalog in the order of captures: its index among the catalogs searched and the
// latest file date (YYYYMMDD, 0 for none) that its entries list.
struct CaptureRank {
    std::uint32_t catalog;
    std::int32_t latestDate;
};

struct DuplicateReport {
    std::vector<DuplicateGroup> groups;  // ordered by their kept entry's catalog and SeqNo
    std::vector<DuplicateMember> members;
    std::vector<CaptureRank> captures;  // every catalog, the oldest capture first

    void clear() {
        groups.clear();
        members.clear();
        captures.clear();
    }
    // Every entry that is not kept, once, in reading order: what a mark or a purge removes.
    // The copies of moved files are not among them.
    std::vector<DuplicateMember> extras() const;
};

// What the finder knows of a catalog besides its entries.
struct CatalogOrigin {
    std::string forum;          // catalogs of different forums never match
    std::int64_t modified = 0;  // orders captures that list the same latest date
};

struct DuplicateRules {
    bool sameFile = true;
    bool superseded = false;
    bool moved = false;
    // One per catalog; empty: every catalog of the same forum, of the same time.
    std::span<const CatalogOrigin> origins = {};
};

// The forum a catalog file captures, by its name: the file name without its directory and
// without anything from its first "." on (as the section file is found), in lower case, less
// every tail of "-" or "_" and a part that holds a digit, so that "ibmnet-1994.cat",
// "IBMNET_nov93.cat" and "ibmnet.cat" are one forum and "pc-world.cat" stays "pc-world".
std::string ForumOfCatalog(std::string_view path);

// Told how far the search got (entries examined so far of total) every few thousand entries;
// returning false cancels.
using DuplicateProgress = std::function<bool(std::size_t done, std::size_t total)>;

enum class DuplicateOutcome { Done, Canceled };

// Fills report with the groups the rules ask for. On Canceled the report is empty. Throws
// std::bad_alloc when memory runs short (the report is then empty too).
DuplicateOutcome FindDuplicates(std::span<Catalog* const> catalogs, const DuplicateRules& rules,
                                DuplicateReport& report, const DuplicateProgress& progress = {});

// The uploader id of a parsed entry: the text between line 1's leading "[" and the next "]";
// empty when there is none.
std::string_view UploaderId(const TCatObject& entry);

}  // namespace shelvo
