#include "model/Duplicates.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>

#include "model/FileDates.h"
#include "shell/text/CharCase.h"

namespace shelvo {

namespace {

// Entries examined between two progress calls.
constexpr std::size_t kProgressEvery = 4096;
// Library keys: a name's index, or the number itself with this bit when no name is known.
constexpr std::uint32_t kNumberKey = 0x80000000u;

// One eligible entry while the search runs: digests of its fields and what choosing the kept
// copy needs, 48 bytes and no text of its own. The entries are read once, in the order they
// lie in memory; grouping then works on these records alone, so a big catalog is not walked
// again in random order. Two entries have the same name when their 96-bit name digests agree
// and are the same file when their 64-bit file digests agree as well: two different keys
// agreeing by chance is far less likely than a memory fault.
struct Record {
    std::uint64_t nameHash;   // library, file name (case folded), uploader id
    std::uint32_t nameCheck;  // the same fields, by another function
    std::uint32_t fileHash;   // size text and file date
    std::uint32_t fileCheck;  // the same fields, by another function
    std::uint32_t catalog;
    std::int32_t slot;
    std::int32_t seqNo;
    std::int32_t sessionNo;
    std::int32_t dateRank;  // 0: no date that orders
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

// Newer copy: a later catalog, then a later session, then read later.
bool newer(const Record& a, const Record& b) {
    if (a.catalog != b.catalog) return a.catalog > b.catalog;
    if (a.sessionNo != b.sessionNo) return a.sessionNo > b.sessionNo;
    return a.seqNo > b.seqNo;
}

bool sameName(const Record& a, const Record& b) {
    return a.nameHash == b.nameHash && a.nameCheck == b.nameCheck;
}

bool sameFile(const Record& a, const Record& b) {
    return a.fileHash == b.fileHash && a.fileCheck == b.fileCheck;
}

class Finder {
public:
    Finder(std::span<Catalog* const> catalogs, const DuplicateRules& rules, DuplicateReport& report)
        : catalogs_(catalogs), rules_(rules), report_(report) {}

    bool collect(const DuplicateProgress& progress) {
        std::size_t total = 0;
        for (const Catalog* c : catalogs_) total += static_cast<std::size_t>(c->entries.count());
        records_.reserve(total);
        std::size_t done = 0;
        for (std::uint32_t c = 0; c < catalogs_.size(); ++c) {
            const Catalog& catalog = *catalogs_[c];
            const std::vector<std::uint32_t> keys = libraryKeys(catalog);
            const std::int32_t count = catalog.entries.count();
            for (std::int32_t i = 0; i < count; ++i, ++done) {
                if (progress && done % kProgressEvery == 0 && !progress(done, total)) return false;
                TCatObject* entry = catalog.entries.at(i);
                if (entry == nullptr) continue;
                if (!entry->Parsed) entry->Parse();
                if (entry->LibNo < 0 || entry->FileName[0] == '\0') continue;
                const std::string_view id = UploaderId(*entry);
                if (id.empty()) continue;
                const auto n = static_cast<std::size_t>(entry->LibNo);
                Hasher name;
                name.number(n < keys.size() ? keys[n]
                                            : (kNumberKey | static_cast<std::uint32_t>(n)));
                name.field(entry->FileName, true);
                name.field(id, false);
                Hasher file;
                file.field(entry->SizeText, false);
                file.field(entry->FileDate, false);
                records_.push_back({name.fnv, name.check(),
                                    static_cast<std::uint32_t>(file.fnv ^ (file.fnv >> 32)),
                                    file.check(), c, i, entry->SeqNo, entry->SessionNo,
                                    DateRank(entry->FileDate)});
            }
        }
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
    // Library keys of one catalog's numbers that have a name; the names are shared between
    // catalogs through names_.
    std::vector<std::uint32_t> libraryKeys(const Catalog& catalog) {
        std::vector<std::uint32_t> keys;
        const TLibObjArray& libraries = catalog.libraries;
        for (std::int32_t n = 0; n <= libraries.upperBound(); ++n) {
            const TLibObject* library = libraries.at(n);
            if (library == nullptr) {
                keys.push_back(kNumberKey | static_cast<std::uint32_t>(n));
                continue;
            }
            std::string name = library->name();
            for (char& ch : name) ch = AsciiLower(ch);
            auto [at, added] =
                names_.try_emplace(std::move(name), static_cast<std::uint32_t>(names_.size()));
            keys.push_back(at->second);
        }
        return keys;
    }

    // [begin, end): one library, name and uploader, the copies of one file side by side.
    void nameClass(std::size_t begin, std::size_t end) {
        if (rules_.sameFile) {
            std::size_t b = begin;
            while (b < end) {
                std::size_t e = b + 1;
                while (e < end && sameFile(records_[e], records_[b])) ++e;
                if (e - b > 1) {
                    std::size_t kept = b;
                    for (std::size_t k = b + 1; k < e; ++k) {
                        if (newer(records_[k], records_[kept])) kept = k;
                    }
                    group_.clear();
                    for (std::size_t k = b; k < e; ++k) {
                        if (k != kept) group_.push_back(k);
                    }
                    emit(DuplicateKind::SameFile, kept);
                }
                b = e;
            }
        }
        if (rules_.superseded) {
            std::int32_t newest = 0;
            for (std::size_t k = begin; k < end; ++k)
                newest = std::max(newest, records_[k].dateRank);
            if (newest == 0) return;
            std::size_t kept = end;
            group_.clear();
            for (std::size_t k = begin; k < end; ++k) {
                const std::int32_t rank = records_[k].dateRank;
                if (rank == newest && (kept == end || newer(records_[k], records_[kept]))) kept = k;
                if (rank != 0 && rank < newest) group_.push_back(k);
            }
            if (!group_.empty()) emit(DuplicateKind::Superseded, kept);
        }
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
    std::unordered_map<std::string, std::uint32_t> names_;
    // The other members of the group being made, as indices into records_; kept between
    // groups so that a group allocates nothing of its own.
    std::vector<std::size_t> group_;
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
