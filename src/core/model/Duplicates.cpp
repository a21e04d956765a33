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
// Library keys: a name's index, or the number itself with this bit when no name is known.
constexpr std::uint32_t kNumberKey = 0x80000000u;

// One eligible entry while the search runs: two hashes and where the entry lives; 24 bytes,
// no text of its own. Equal hashes are only candidates: the fields are compared before two
// entries are put into one group, so a collision costs time, never a wrong mark.
struct Record {
    std::uint64_t nameHash;  // library, file name (case folded), uploader id
    std::uint64_t fileHash;  // the name hash, size text, file date
    std::uint32_t catalog;
    std::int32_t slot;
};

// FNV-1a, 64 bits; a zero byte ends each field so that "ab"+"c" differs from "a"+"bc".
struct Hasher {
    std::uint64_t value = 14695981039346656037ull;
    void byte(unsigned char b) {
        value ^= b;
        value *= 1099511628211ull;
    }
    void field(std::string_view text, bool fold) {
        for (char c : text) byte(static_cast<unsigned char>(fold ? AsciiLower(c) : c));
        byte(0);
    }
    void number(std::uint32_t n) {
        for (int i = 0; i < 4; ++i) byte(static_cast<unsigned char>(n >> (8 * i)));
    }
};

struct Item {
    std::uint32_t catalog;
    TCatObject* entry;
    std::uint32_t library;
};

// Newer copy: a later catalog, then a later session, then read later.
bool newer(const Item& a, const Item& b) {
    if (a.catalog != b.catalog) return a.catalog > b.catalog;
    if (a.entry->SessionNo != b.entry->SessionNo) return a.entry->SessionNo > b.entry->SessionNo;
    return a.entry->SeqNo > b.entry->SeqNo;
}

bool readBefore(const Item& a, const Item& b) {
    if (a.catalog != b.catalog) return a.catalog < b.catalog;
    return a.entry->SeqNo < b.entry->SeqNo;
}

bool sameName(const Item& a, const Item& b) {
    return a.library == b.library && EqualNoCaseAscii(a.entry->FileName, b.entry->FileName) &&
           UploaderId(*a.entry) == UploaderId(*b.entry);
}

bool sameFile(const Item& a, const Item& b) {
    return std::strcmp(a.entry->SizeText, b.entry->SizeText) == 0 &&
           std::strcmp(a.entry->FileDate, b.entry->FileDate) == 0;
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
            keys_.push_back(libraryKeys(catalog));
            const std::int32_t count = catalog.entries.count();
            for (std::int32_t i = 0; i < count; ++i, ++done) {
                if (progress && done % kProgressEvery == 0 && !progress(done, total)) return false;
                TCatObject* entry = catalog.entries.at(i);
                if (entry == nullptr) continue;
                if (!entry->Parsed) entry->Parse();
                if (entry->LibNo < 0 || entry->FileName[0] == '\0') continue;
                const std::string_view id = UploaderId(*entry);
                if (id.empty()) continue;
                Hasher h;
                h.number(libraryKey(c, entry->LibNo));
                h.field(entry->FileName, true);
                h.field(id, false);
                const std::uint64_t nameHash = h.value;
                h.field(entry->SizeText, false);
                h.field(entry->FileDate, false);
                records_.push_back({nameHash, h.value, c, i});
            }
        }
        return !progress || progress(total, total);
    }

    void group() {
        std::sort(records_.begin(), records_.end(), [](const Record& a, const Record& b) {
            if (a.nameHash != b.nameHash) return a.nameHash < b.nameHash;
            return a.fileHash < b.fileHash;
        });
        std::size_t begin = 0;
        while (begin < records_.size()) {
            std::size_t end = begin + 1;
            while (end < records_.size() && records_[end].nameHash == records_[begin].nameHash) {
                ++end;
            }
            if (end - begin > 1) run(begin, end);
            begin = end;
        }
        std::sort(report_.groups.begin(), report_.groups.end(),
                  [this](const DuplicateGroup& a, const DuplicateGroup& b) {
                      const DuplicateMember& x = report_.members[a.first];
                      const DuplicateMember& y = report_.members[b.first];
                      if (x.catalog != y.catalog) return x.catalog < y.catalog;
                      if (x.entry->SeqNo != y.entry->SeqNo) return x.entry->SeqNo < y.entry->SeqNo;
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

    std::uint32_t libraryKey(std::uint32_t catalog, std::int16_t libNo) const {
        const std::vector<std::uint32_t>& keys = keys_[catalog];
        const auto n = static_cast<std::size_t>(libNo);
        return n < keys.size() ? keys[n] : (kNumberKey | static_cast<std::uint32_t>(n));
    }

    // Entries whose name hashes agree: split into true classes (a collision makes more than
    // one), then each class into its groups.
    void run(std::size_t begin, std::size_t end) {
        items_.clear();
        for (std::size_t r = begin; r < end; ++r) {
            const Record& record = records_[r];
            const Catalog& catalog = *catalogs_[record.catalog];
            TCatObject* entry = catalog.entries.at(record.slot);
            items_.push_back({record.catalog, entry, libraryKey(record.catalog, entry->LibNo)});
        }
        while (!items_.empty()) {
            // The class of the first item moves to the front, its end at split.
            auto split = std::stable_partition(items_.begin(), items_.end(), [this](const Item& i) {
                return sameName(i, items_.front());
            });
            cls_.assign(items_.begin(), split);
            items_.erase(items_.begin(), split);
            if (cls_.size() > 1) nameClass();
        }
    }

    void nameClass() {
        if (rules_.sameFile) {
            rest_ = cls_;
            while (!rest_.empty()) {
                const Item first = rest_.front();
                auto split =
                    std::stable_partition(rest_.begin(), rest_.end(),
                                          [&first](const Item& i) { return sameFile(i, first); });
                if (split - rest_.begin() > 1) {
                    // A copy: the group's sort moves the items under an iterator.
                    const Item kept =
                        *std::max_element(rest_.begin(), split,
                                          [](const Item& a, const Item& b) { return newer(b, a); });
                    emit(DuplicateKind::SameFile, kept, rest_.begin(), split);
                }
                rest_.erase(rest_.begin(), split);
            }
        }
        if (rules_.superseded) {
            std::int32_t newest = 0;
            for (const Item& i : cls_) newest = std::max(newest, dateRank(i.entry->FileDate));
            if (newest == 0) return;
            const Item* kept = nullptr;
            bool older = false;
            for (const Item& i : cls_) {
                const std::int32_t rank = dateRank(i.entry->FileDate);
                if (rank == newest && (kept == nullptr || newer(i, *kept))) kept = &i;
                if (rank != 0 && rank < newest) older = true;
            }
            if (!older) return;
            rest_.clear();
            for (const Item& i : cls_) {
                const std::int32_t rank = dateRank(i.entry->FileDate);
                if (rank != 0 && rank < newest) rest_.push_back(i);
            }
            const Item keep = *kept;
            rest_.push_back(keep);
            emit(DuplicateKind::Superseded, keep, rest_.begin(), rest_.end());
        }
    }

    // A group: kept first, then the others of [from, to) in reading order.
    void emit(DuplicateKind kind, const Item& kept, std::vector<Item>::iterator from,
              std::vector<Item>::iterator to) {
        std::sort(from, to, readBefore);
        const auto first = static_cast<std::uint32_t>(report_.members.size());
        report_.members.push_back({kept.catalog, kept.entry});
        for (auto i = from; i != to; ++i) {
            if (i->entry != kept.entry) report_.members.push_back({i->catalog, i->entry});
        }
        const auto count = static_cast<std::uint32_t>(report_.members.size()) - first;
        report_.groups.push_back({kind, first, count});
    }

    std::span<Catalog* const> catalogs_;
    DuplicateRules rules_;
    DuplicateReport& report_;
    std::vector<Record> records_;
    std::unordered_map<std::string, std::uint32_t> names_;
    std::vector<std::vector<std::uint32_t>> keys_;  // library keys of each catalog by number
    std::vector<Item> items_;
    std::vector<Item> cls_;
    std::vector<Item> rest_;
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
    auto before = [](const DuplicateMember& a, const DuplicateMember& b) {
        if (a.catalog != b.catalog) return a.catalog < b.catalog;
        return a.entry->SeqNo < b.entry->SeqNo;
    };
    std::sort(out.begin(), out.end(), before);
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
