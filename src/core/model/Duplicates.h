#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "model/Catalog.h"
#include "model/TCatObject.h"

namespace shelvo {

// Finds the entries that a catalog holds more than once. The rule, applied to the catalogs
// given (one for the window, several for the command line) as if they were one:
//
// - Eligible: an entry with a file name, an uploader id (line 1 starts with "[" and has a
//   non-empty text before the next "]") and a known library. The library is known when the
//   entry's library number is 0 or more; it is identified by the name the catalog's section
//   file gives it (letter case ignored), or by its number when the catalog has no name for it.
//   Every other entry is never a duplicate and never superseded.
// - Same file: eligible entries of one library with the same file name (letter case ignored),
//   the same uploader id, the same size text and the same file date (the first date of the file
//   line; the date in parentheses is not compared: it is not the upload). The copy kept is the
//   one in the newest capture session: a later catalog named is newer than an earlier one,
//   a higher session number newer than a lower; two copies in the same session are both
//   capture of the same listing, and the one read last is kept. The others are duplicates.
// - Superseded: eligible entries of one library with the same file name and uploader whose
//   file date is older than another's. The group's kept entry is the newest date's kept copy;
//   every entry with an older date follows it, its own duplicate copies included, so an entry
//   can stand in a same-file group and a superseded group at once (it is marked or deleted once).
//   Dates are the YYMMDD the file line parse gives, years 70 to 99 before years 00 to 69; an
//   entry whose date is not such a date (day or month 00 included) is never superseded and
//   supersedes nothing. A different size under the same date is neither duplicate nor superseded.
//
// Every entry is parsed (in place, once) as the search and the sort do. The fields are compared
// through digests (96 bits for library, name and uploader, 64 more for size and date), so that
// the entries are read once, in memory order.

enum class DuplicateKind : std::uint8_t { SameFile, Superseded };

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

struct DuplicateReport {
    std::vector<DuplicateGroup> groups;  // ordered by their kept entry's catalog and SeqNo
    std::vector<DuplicateMember> members;

    void clear() {
        groups.clear();
        members.clear();
    }
    // Every entry that is not kept, once, in reading order: what a mark or a purge removes.
    std::vector<DuplicateMember> extras() const;
};

struct DuplicateRules {
    bool sameFile = true;
    bool superseded = false;
};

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
