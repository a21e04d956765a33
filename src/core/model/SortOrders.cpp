#include "model/SortOrders.h"

#include <charconv>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "shell/text/MessageCodes.h"
#include "shell/text/Messages.h"
#include "shell/ui/Host.h"

namespace shelvo {

namespace {

// Ranges shorter than this are not partitioned; the final insertion pass finishes them.
constexpr std::int32_t kPartitionMinimum = 35;
// Slots parsed between two message pumps.
constexpr std::int32_t kParsePumpEvery = 20;
constexpr std::int64_t kDateKeyBase = 20209999;

std::int64_t dateValue(const char* date) {
    const char* p = date;
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\v' || *p == '\f') ++p;
    // ParenDate holds at most 11 characters, so the value fits easily in 64 bits.
    std::int64_t value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) value = value * 10 + (*p - '0');
    return value;
}

void appendNumber(std::string& out, std::int64_t value) {
    char buf[24];
    auto result = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, result.ptr);
}

void appendDateKey(std::string& out, const char* parenDate) {
    appendNumber(out, kDateKeyBase - dateValue(parenDate));
}

void appendKey(std::string& out, const TCatObject& entry, std::int16_t order) {
    switch (order) {
        case kSortDate:
            appendDateKey(out, entry.ParenDate);
            out += entry.FileName;
            break;
        case kSortFilename:
            out += entry.FileName;
            appendDateKey(out, entry.ParenDate);
            break;
        case kSortLibrary:
            appendNumber(out, entry.LibNo);
            appendDateKey(out, entry.ParenDate);
            out += entry.FileName;
            break;
        default:
            break;
    }
}

// An entry with its key, built once. The key's first sixteen bytes, packed big-endian into
// two integers and padded with zero bytes, decide nearly every comparison (a date key is
// eight digits, so by Date the second integer holds most of the file name); keys never hold a
// zero byte, so the padding sorts like the end of a shorter key. The Standard order packs
// SeqNo (biased to unsigned) and has no further bytes.
struct Item {
    std::uint64_t prefix;
    std::uint64_t prefix2;
    const char* key;
    std::uint32_t length;
    TCatObject* entry;
};

constexpr std::uint32_t kPacked = 16;

int compareItems(const Item& a, const Item& b) {
    if (a.prefix != b.prefix) return a.prefix < b.prefix ? -1 : 1;
    if (a.prefix2 != b.prefix2) return a.prefix2 < b.prefix2 ? -1 : 1;
    // Equal packed bytes: a key that ends within them is a prefix of the other.
    if (a.length > kPacked && b.length > kPacked) {
        std::uint32_t common = (a.length < b.length ? a.length : b.length) - kPacked;
        int c = std::memcmp(a.key + kPacked, b.key + kPacked, common);
        if (c != 0) return c;
    }
    return (a.length > b.length) - (a.length < b.length);
}

std::uint64_t packBytes(const char* key, std::uint32_t length, std::uint32_t from) {
    std::uint64_t packed = 0;
    for (std::uint32_t k = from; k < from + 8; ++k) {
        packed <<= 8;
        if (k < length) packed |= static_cast<unsigned char>(key[k]);
    }
    return packed;
}

void pumpIf(const std::function<void()>& pump) {
    if (pump) pump();
}

// The program's sort over the items. The ranges still to partition are disjoint and each
// step touches only its own range, so the order in which they are taken does not change the
// result; taking the smaller half first keeps the stack within log2(n) ranges, where a fixed
// stack of 1,000 could overflow on unlucky input.
void sortItems(std::vector<Item>& a, const std::function<void()>& pump) {
    const auto n = static_cast<std::int32_t>(a.size());
    if (n >= 2) {
        std::vector<std::pair<std::int32_t, std::int32_t>> stack;
        stack.reserve(64);
        stack.emplace_back(0, n - 1);
        while (!stack.empty()) {
            auto [lo, hi] = stack.back();
            stack.pop_back();
            std::int32_t mid = lo + (hi - lo) / 2;
            std::swap(a[lo], a[mid]);
            const Item& pivot = a[lo];  // slot lo does not move until the partition ends
            std::int32_t i = lo + 1;
            std::int32_t j = hi;
            while (i <= j) {
                while (i <= hi && compareItems(a[i], pivot) <= 0) ++i;
                while (j > lo && compareItems(pivot, a[j]) <= 0) --j;
                if (j > i) std::swap(a[i], a[j]);
            }
            std::swap(a[lo], a[j]);
            bool left = j - lo >= kPartitionMinimum;
            bool right = hi - j >= kPartitionMinimum;
            if (left && right) {
                // The larger goes below, so the smaller is taken next.
                if (j - lo > hi - j) {
                    stack.emplace_back(lo, j - 1);
                    stack.emplace_back(j + 1, hi);
                } else {
                    stack.emplace_back(j + 1, hi);
                    stack.emplace_back(lo, j - 1);
                }
            } else if (left) {
                stack.emplace_back(lo, j - 1);
            } else if (right) {
                stack.emplace_back(j + 1, hi);
            }
            pumpIf(pump);
        }
    }
    for (std::int32_t i = 1; i < n; ++i) {
        Item moving = a[i];
        std::int32_t k = i;
        while (k > 0 && compareItems(a[k - 1], moving) > 0) {
            a[k] = a[k - 1];
            --k;
        }
        a[k] = moving;
        pumpIf(pump);
    }
}

}  // namespace

const char* SortOrderName(std::int16_t order) {
    switch (order) {
        case kSortStandard:
            return "Standard";
        case kSortDate:
            return "by Date";
        case kSortFilename:
            return "by Filename";
        case kSortLibrary:
            return "by Library";
        default:
            return "";
    }
}

std::string DateKey(const char* parenDate) {
    std::string key;
    appendDateKey(key, parenDate);
    return key;
}

std::string SortKey(const TCatObject& entry, std::int16_t order) {
    std::string key;
    appendKey(key, entry, order);
    return key;
}

int CompareEntries(const TCatObject& a, const TCatObject& b, std::int16_t order) {
    if (order == kSortStandard) return (a.SeqNo > b.SeqNo) - (a.SeqNo < b.SeqNo);
    int c = std::strcmp(SortKey(a, order).c_str(), SortKey(b, order).c_str());
    return (c > 0) - (c < 0);
}

void SortEntries(TCatObjArray& entries, std::int16_t order, const std::function<void()>& pump) {
    const std::int32_t n = entries.count();
    std::vector<Item> items(static_cast<std::size_t>(n));
    std::string keys;
    std::vector<std::uint32_t> offsets(static_cast<std::size_t>(n));
    if (order != kSortStandard) {
        // Keys are about 20 bytes: the date key's 8 digits and a file name.
        keys.reserve(static_cast<std::size_t>(n) * 24);
        for (std::int32_t i = 0; i < n; ++i) {
            offsets[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(keys.size());
            appendKey(keys, *entries.at(i), order);
        }
        if (keys.size() > 0xFFFFFFF0u) throw std::bad_alloc();
    }
    for (std::int32_t i = 0; i < n; ++i) {
        Item& item = items[static_cast<std::size_t>(i)];
        item.entry = entries.at(i);
        if (order == kSortStandard) {
            item.prefix = static_cast<std::uint64_t>(static_cast<std::int64_t>(item.entry->SeqNo) +
                                                     0x80000000LL);
            item.prefix2 = 0;
            item.key = nullptr;
            item.length = 0;
        } else {
            std::uint32_t begin = offsets[static_cast<std::size_t>(i)];
            std::uint32_t end = i + 1 < n ? offsets[static_cast<std::size_t>(i) + 1]
                                          : static_cast<std::uint32_t>(keys.size());
            item.key = keys.data() + begin;
            item.length = end - begin;
            item.prefix = packBytes(item.key, item.length, 0);
            item.prefix2 = packBytes(item.key, item.length, 8);
        }
    }
    sortItems(items, pump);
    entries.ownsElements(false);
    for (std::int32_t i = 0; i < n; ++i) entries.putAt(items[static_cast<std::size_t>(i)].entry, i);
    entries.ownsElements(true);
}

bool ParseAllEntries(TCatObjArray& entries, Host& host, MessageReporter& reporter) {
    std::unique_ptr<ProgressDialog> progress = OpenProgress(host, reporter, "-- Sorting --");
    if (!progress) return false;
    progress->setLine(ProgressLine::Top, "");
    progress->setLine(ProgressLine::Middle, "Parsing data ...");
    progress->setLine(ProgressLine::Bottom, "");
    progress->disableCancel();
    const std::int32_t slots = entries.upperBound() + 1;
    for (std::int32_t i = 0; i < slots; ++i) {
        TCatObject* entry = entries.at(i);
        if (entry && !entry->Parsed) entry->Parse();
        if ((i + 1) % kParsePumpEvery == 0) host.pumpMessages();
    }
    progress->close();
    return true;
}

bool SortCatalogEntries(TCatObjArray& entries, std::int16_t order, Host& host,
                        MessageReporter& reporter) {
    std::unique_ptr<ProgressDialog> progress = OpenProgress(host, reporter, "-- Sorting --");
    if (!progress) return false;
    progress->setLine(ProgressLine::Top, "");
    progress->setLine(ProgressLine::Middle, SortOrderName(order));
    progress->setLine(ProgressLine::Bottom, "");
    progress->disableCancel();
    try {
        SortEntries(entries, order, [&host] { host.pumpMessages(); });
    } catch (const std::bad_alloc&) {
        progress->close();
        reporter.ReportMessage(kMsgNoMemory, "");
        return false;
    }
    progress->close();
    return true;
}

}  // namespace shelvo
