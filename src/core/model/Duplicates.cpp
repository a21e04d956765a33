#include "model/Duplicates.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>

#include "shell/text/CharCase.h"

namespace shelvo {

namespace {

// Entries examined between two progress calls.
constexpr std::size_t kProgressEvery = 4096;

// One eligible entry while the search runs: digests of its fields and what choosing the kept
// copy needs, and no text of its own. The entries are read once, in the order they lie in
// memory; grouping then works on these records alone, so a big catalog is not walked again in
// random order (only the few copies of one file are looked at again, to weigh their texts).
// Two entries have the same name when their 96-bit name digests agree and are the same file
// when their 64-bit file digests agree as well: two different keys agreeing by chance is far
// less likely than a memory fault.
struct Record {
    std::uint64_t nameHash;   // forum, library, file name (case folded), uploader id
    std::uint64_t placeHash;  // forum, file name, uploader id, size text, file date
    std::uint32_t nameCheck;  // the name fields, by another function
    std::uint32_t placeCheck;
    std::uint32_t fileHash;   // size text and file date
    std::uint32_t fileCheck;  // the same fields, by another function
    std::uint32_t catalog;
    std::uint32_t rank;  // of the catalog in the order of captures
    std::int32_t slot;
    std::int32_t seqNo;
    std::int32_t sessionNo;
    std::int32_t dateRank;  // 0: no date that orders
    std::int16_t libNo;
};

// Two hash functions fed the same bytes: FNV-1a (64 bits) and a multiply-rotate hash. A zero
// byte ends each field, so that "ab"+"c" differs from "a"+"bc".
struct Hasher {
    std::uint64_t fnv = 14695981039346656037ull;
    std::uint64_t mix = 0x243F6A8885A308D3ull;
    void byte(unsigned char b) {
        fnv = (fnv ^ b) * 1099511628211ull;
        mix = ((mix ^ b) * 0x9E3779B97F4A7C15ull);
        mix ^= mix >> 29;
    }
    void field(std::string_view text, bool fold) {
        for (char c : text) byte(static_cast<unsigned char>(fold ? AsciiLower(c) : c));
        byte(0);
    }
    void number(std::uint32_t n) {
        for (int i = 0; i < 4; ++i) byte(static_cast<unsigned char>(n >> (8 * i)));
    }
    std::uint32_t check() const { return static_cast<std::uint32_t>(mix ^ (mix >> 32)); }
};

// The capture a copy comes from: later catalogs, then later sessions, are newer.
bool newerCapture(const Record& a, const Record& b) {
    if (a.rank != b.rank) return a.rank > b.rank;
    return a.sessionNo > b.sessionNo;
}

bool sameCapture(const Record& a, const Record& b) {
    return a.rank == b.rank && a.sessionNo == b.sessionNo;
}

// Newer copy: a newer capture, then read later.
bool newer(const Record& a, const Record& b) {
    if (!sameCapture(a, b)) return newerCapture(a, b);
    if (a.catalog != b.catalog) return a.catalog > b.catalog;
    return a.seqNo > b.seqNo;
}

bool sameName(const Record& a, const Record& b) {
    return a.nameHash == b.nameHash && a.nameCheck == b.nameCheck;
}

bool sameFile(const Record& a, const Record& b) {
    return a.fileHash == b.fileHash && a.fileCheck == b.fileCheck;
}

bool samePlace(const Record& a, const Record& b) {
    return a.placeHash == b.placeHash && a.placeCheck == b.placeCheck;
}

int twoDigits(const char* p) {
    if (p[0] < '0' || p[0] > '9' || p[1] < '0' || p[1] > '9') return -1;
    return (p[0] - '0') * 10 + (p[1] - '0');
}

// YYMMDD as a number that orders dates, 0 when the text is no such date.
std::int32_t dateRank(const char* date) {
    if (std::strlen(date) != 6) return 0;
    const int yy = twoDigits(date);
    const int mm = twoDigits(date + 2);
    const int dd = twoDigits(date + 4);
    if (yy < 0 || mm < 1 || mm > 12 || dd < 1 || dd > 31) return 0;
    return ((yy >= 70 ? 1900 : 2000) + yy) * 10000 + mm * 100 + dd;
}

bool isBlank(char c) { return c == ' ' || c == '\r' || c == '\n' || c == '\t'; }

// The text of a parsed entry after its file line (lines 3 to 7), every run of blanks and line
// ends as one blank, none at either end: what a copy cut short holds less of.
std::string weighedText(const TCatObject& entry) {
    std::string text;
    bool blank = false;
    for (int k = 3; k <= 7; ++k) {
        const char* line = entry.Lines[k];
        if (line == nullptr) break;
        blank = true;  // the line end
        for (const char* p = line; *p; ++p) {
            if (isBlank(*p)) {
                blank = true;
                continue;
            }
            if (blank && !text.empty()) text += ' ';
            blank = false;
            text += *p;
        }
    }
    return text;
}

// The forum of a catalog: its own, or one shared by all when none is given.
std::string_view forumOf(const DuplicateRules& rules, std::size_t catalog) {
    return catalog < rules.origins.size() ? std::string_view(rules.origins[catalog].forum)
                                          : std::string_view();
}

class Finder {
public:
    Finder(std::span<Catalog* const> catalogs, const DuplicateRules& rules, DuplicateReport& report)
        : catalogs_(catalogs), rules_(rules), report_(report) {}

    bool collect(const DuplicateProgress& progress) {
        std::size_t total = 0;
        for (const Catalog* c : catalogs_) total += static_cast<std::size_t>(c->entries.count());
        records_.reserve(total);
        std::vector<std::int32_t> latest(catalogs_.size(), 0);
        std::size_t done = 0;
        for (std::uint32_t c = 0; c < catalogs_.size(); ++c) {
            const Catalog& catalog = *catalogs_[c];
            const std::string_view forum = forumOf(rules_, c);
            const std::int32_t count = catalog.entries.count();
            for (std::int32_t i = 0; i < count; ++i, ++done) {
                if (progress && done % kProgressEvery == 0 && !progress(done, total)) return false;
                TCatObject* entry = catalog.entries.at(i);
                if (entry == nullptr) continue;
                if (!entry->Parsed) entry->Parse();
                const std::int32_t date = dateRank(entry->FileDate);
                latest[c] = std::max({latest[c], date, dateRank(entry->ParenDate)});
                if (entry->LibNo < 0 || entry->FileName[0] == '\0') continue;
                const std::string_view id = UploaderId(*entry);
                if (id.empty()) continue;
                Hasher name;
                name.field(forum, true);
                name.number(static_cast<std::uint32_t>(entry->LibNo));
                name.field(entry->FileName, true);
                name.field(id, false);
                Hasher file;
                file.field(entry->SizeText, false);
                file.field(entry->FileDate, false);
                Hasher place;
                place.field(forum, true);
                place.field(entry->FileName, true);
                place.field(id, false);
                place.field(entry->SizeText, false);
                place.field(entry->FileDate, false);
                records_.push_back({name.fnv, place.fnv, name.check(), place.check(),
                                    static_cast<std::uint32_t>(file.fnv ^ (file.fnv >> 32)),
                                    file.check(), c, 0, i, entry->SeqNo, entry->SessionNo, date,
                                    entry->LibNo});
            }
        }
        rankCaptures(latest);
        return !progress || progress(total, total);
    }

    void group() {
        std::sort(records_.begin(), records_.end(), [](const Record& a, const Record& b) {
            if (a.nameHash != b.nameHash) return a.nameHash < b.nameHash;
            if (a.nameCheck != b.nameCheck) return a.nameCheck < b.nameCheck;
            if (a.fileHash != b.fileHash) return a.fileHash < b.fileHash;
            return a.fileCheck < b.fileCheck;
        });
        std::size_t begin = 0;
        while (begin < records_.size()) {
            std::size_t end = begin + 1;
            while (end < records_.size() && sameName(records_[end], records_[begin])) ++end;
            if (end - begin > 1) nameClass(begin, end);
            begin = end;
        }
        if (rules_.moved) findMoved();
        // Reading order of the kept entries; the members carry their seq numbers, so this
        // reads no entry.
        const std::vector<DuplicateMember>& members = report_.members;
        std::sort(report_.groups.begin(), report_.groups.end(),
                  [&members](const DuplicateGroup& a, const DuplicateGroup& b) {
                      const DuplicateMember& x = members[a.first];
                      const DuplicateMember& y = members[b.first];
                      if (x.catalog != y.catalog) return x.catalog < y.catalog;
                      if (x.seqNo != y.seqNo) return x.seqNo < y.seqNo;
                      return a.kind < b.kind;
                  });
    }

private:
    // Orders the catalogs by the latest date they list, then their time, then as given.
    void rankCaptures(const std::vector<std::int32_t>& latest) {
        std::vector<std::uint32_t> order(catalogs_.size());
        for (std::uint32_t c = 0; c < order.size(); ++c) order[c] = c;
        auto modified = [this](std::uint32_t c) {
            return c < rules_.origins.size() ? rules_.origins[c].modified : 0;
        };
        std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
            if (latest[a] != latest[b]) return latest[a] < latest[b];
            return modified(a) < modified(b);
        });
        std::vector<std::uint32_t> rank(order.size());
        for (std::uint32_t r = 0; r < order.size(); ++r) {
            rank[order[r]] = r;
            report_.captures.push_back({order[r], latest[order[r]]});
        }
        for (Record& record : records_) record.rank = rank[record.catalog];
    }

    TCatObject& entryOf(std::size_t index) const {
        const Record& r = records_[index];
        return *catalogs_[r.catalog]->entries.at(r.slot);
    }

    // Of the copies of one file (indices into records_), the newest of those with the longest
    // text; texts holds their weighed texts in the same order.
    std::size_t keptCopy(const std::vector<std::size_t>& copies,
                         const std::vector<std::string>& texts) const {
        std::size_t best = 0;
        for (std::size_t k = 1; k < copies.size(); ++k) {
            const std::size_t length = texts[k].size();
            if (length > texts[best].size() || (length == texts[best].size() &&
                                                newer(records_[copies[k]], records_[copies[best]])))
                best = k;
        }
        return best;
    }

    // [begin, end): one library, name and uploader, the copies of one file side by side.
    void nameClass(std::size_t begin, std::size_t end) {
        if (rules_.sameFile) {
            std::size_t b = begin;
            while (b < end) {
                std::size_t e = b + 1;
                while (e < end && sameFile(records_[e], records_[b])) ++e;
                if (e - b > 1) sameFileClass(b, e);
                b = e;
            }
        }
        if (rules_.superseded) supersededClass(begin, end);
    }

    void sameFileClass(std::size_t b, std::size_t e) {
        copies_.clear();
        texts_.clear();
        for (std::size_t k = b; k < e; ++k) {
            copies_.push_back(k);
            texts_.push_back(weighedText(entryOf(k)));
        }
        const std::size_t kept = keptCopy(copies_, texts_);
        const std::string& keptText = texts_[kept];
        group_.clear();
        for (std::size_t k = 0; k < copies_.size(); ++k) {
            // A copy whose text the kept one does not hold stays: it is the only copy of it.
            if (k != kept && keptText.compare(0, texts_[k].size(), texts_[k]) == 0)
                group_.push_back(copies_[k]);
        }
        if (!group_.empty()) emit(DuplicateKind::SameFile, copies_[kept]);
    }

    void supersededClass(std::size_t begin, std::size_t end) {
        std::int32_t newest = 0;
        for (std::size_t k = begin; k < end; ++k) newest = std::max(newest, records_[k].dateRank);
        if (newest == 0) return;
        // The newest capture that lists the newest date, and whether it lists one size only.
        std::size_t top = end;
        for (std::size_t k = begin; k < end; ++k) {
            if (records_[k].dateRank == newest &&
                (top == end || newerCapture(records_[k], records_[top])))
                top = k;
        }
        bool oneSize = true;
        for (std::size_t k = begin; k < end; ++k) {
            if (records_[k].dateRank == newest && sameCapture(records_[k], records_[top]) &&
                !sameFile(records_[k], records_[top]))
                oneSize = false;
        }
        auto current = [&](const Record& r) {
            return r.dateRank == newest && (!oneSize || sameFile(r, records_[top]));
        };
        copies_.clear();
        texts_.clear();
        for (std::size_t k = begin; k < end; ++k) {
            if (!current(records_[k])) continue;
            copies_.push_back(k);
            texts_.push_back(oneSize ? weighedText(entryOf(k)) : std::string());
        }
        const std::size_t kept = copies_[keptCopy(copies_, texts_)];
        group_.clear();
        for (std::size_t k = begin; k < end; ++k) {
            const Record& r = records_[k];
            if (r.dateRank != 0 && !current(r)) group_.push_back(k);
        }
        if (!group_.empty()) emit(DuplicateKind::Superseded, kept);
    }

    // The copies of one forum's file (name, uploader, size, date) in more than one library.
    void findMoved() {
        std::sort(records_.begin(), records_.end(), [](const Record& a, const Record& b) {
            if (a.placeHash != b.placeHash) return a.placeHash < b.placeHash;
            return a.placeCheck < b.placeCheck;
        });
        std::size_t begin = 0;
        while (begin < records_.size()) {
            std::size_t end = begin + 1;
            while (end < records_.size() && samePlace(records_[end], records_[begin])) ++end;
            if (end - begin > 1) movedClass(begin, end);
            begin = end;
        }
    }

    void movedClass(std::size_t begin, std::size_t end) {
        std::size_t top = begin;
        for (std::size_t k = begin + 1; k < end; ++k)
            if (newerCapture(records_[k], records_[top])) top = k;
        copies_.clear();
        texts_.clear();
        group_.clear();
        for (std::size_t k = begin; k < end; ++k) {
            if (sameCapture(records_[k], records_[top])) {
                copies_.push_back(k);
                texts_.push_back(weighedText(entryOf(k)));
            }
        }
        for (std::size_t k = begin; k < end; ++k) {
            bool listedNow = false;
            for (std::size_t c : copies_)
                listedNow = listedNow || records_[c].libNo == records_[k].libNo;
            if (!listedNow) group_.push_back(k);
        }
        if (!group_.empty()) emit(DuplicateKind::Moved, copies_[keptCopy(copies_, texts_)]);
    }

    DuplicateMember member(std::size_t index) const {
        const Record& r = records_[index];
        return {r.catalog, r.seqNo, catalogs_[r.catalog]->entries.at(r.slot)};
    }

    // A group: kept first, then the records of group_ in reading order.
    void emit(DuplicateKind kind, std::size_t kept) {
        std::sort(group_.begin(), group_.end(), [this](std::size_t a, std::size_t b) {
            const Record& x = records_[a];
            const Record& y = records_[b];
            if (x.catalog != y.catalog) return x.catalog < y.catalog;
            return x.seqNo < y.seqNo;
        });
        const auto first = static_cast<std::uint32_t>(report_.members.size());
        report_.members.push_back(member(kept));
        for (std::size_t k : group_) report_.members.push_back(member(k));
        const auto count = static_cast<std::uint32_t>(report_.members.size()) - first;
        report_.groups.push_back({kind, first, count});
    }

    std::span<Catalog* const> catalogs_;
    DuplicateRules rules_;
    DuplicateReport& report_;
    std::vector<Record> records_;
    // The group being made, as indices into records_, and the copies weighed for its kept
    // entry with their texts; kept between groups so that a group allocates little of its own.
    std::vector<std::size_t> group_;
    std::vector<std::size_t> copies_;
    std::vector<std::string> texts_;
};

}  // namespace

std::string_view UploaderId(const TCatObject& entry) {
    const char* line = entry.Lines[1];
    if (line == nullptr || line[0] != '[') return {};
    const char* close = std::strchr(line + 1, ']');
    if (close == nullptr) return {};
    return std::string_view(line + 1, static_cast<std::size_t>(close - line - 1));
}

std::vector<DuplicateMember> DuplicateReport::extras() const {
    std::vector<DuplicateMember> out;
    for (const DuplicateGroup& g : groups) {
        if (g.kind == DuplicateKind::Moved) continue;
        for (std::uint32_t k = 1; k < g.count; ++k) out.push_back(members[g.first + k]);
    }
    std::sort(out.begin(), out.end(), [](const DuplicateMember& a, const DuplicateMember& b) {
        if (a.catalog != b.catalog) return a.catalog < b.catalog;
        return a.seqNo < b.seqNo;
    });
    out.erase(std::unique(out.begin(), out.end(),
                          [](const DuplicateMember& a, const DuplicateMember& b) {
                              return a.entry == b.entry;
                          }),
              out.end());
    return out;
}

std::string ForumOfCatalog(std::string_view path) {
    const std::size_t slash = path.find_last_of('/');
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    name = name.substr(0, name.find('.'));
    std::string forum;
    for (char c : name) forum += AsciiLower(c);
    for (;;) {
        const std::size_t cut = forum.find_last_of("-_");
        if (cut == std::string::npos || cut == 0) break;
        const std::string_view tail = std::string_view(forum).substr(cut + 1);
        if (std::none_of(tail.begin(), tail.end(), [](char c) { return c >= '0' && c <= '9'; }))
            break;
        forum.erase(cut);
    }
    return forum;
}

DuplicateOutcome FindDuplicates(std::span<Catalog* const> catalogs, const DuplicateRules& rules,
                                DuplicateReport& report, const DuplicateProgress& progress) {
    report.clear();
    try {
        Finder finder(catalogs, rules, report);
        if (!finder.collect(progress)) {
            report.clear();
            return DuplicateOutcome::Canceled;
        }
        finder.group();
    } catch (...) {
        report.clear();
        throw;
    }
    return DuplicateOutcome::Done;
}

}  // namespace shelvo
