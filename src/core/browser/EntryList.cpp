#include "browser/EntryList.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "catfile/SectionFile.h"
#include "search/CatalogSearch.h"
#include "search/FindOccurrence.h"
#include "shell/ui/CommandIds.h"

namespace shelvo {

namespace {

std::string_view trimmed(std::string_view text) {
    const std::size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string_view::npos) return {};
    const std::size_t end = text.find_last_not_of(" \t\r\n");
    return text.substr(begin, end - begin + 1);
}

// The title as the list shows it: without its "Title   :" label and the blanks around it.
std::string_view titleOf(const char* line) {
    if (!line) return {};
    std::string_view text = trimmed(line);
    if (text.size() >= 5 && text.substr(0, 5) == "Title") {
        const std::size_t colon = text.find_first_not_of(' ', 5);
        if (colon != std::string_view::npos && text[colon] == ':')
            text = trimmed(text.substr(colon + 1));
    }
    return text;
}

// The size as a number: its digits, whatever separates them; entries without one sort first.
long long sizeValue(const TCatObject& entry) {
    long long value = 0;
    for (const char* c = entry.SizeText; *c; ++c) {
        if (*c >= '0' && *c <= '9') value = std::min(value * 10 + (*c - '0'), 1LL << 50);
    }
    return value;
}

unsigned char folded(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 'a' && u <= 'z' ? static_cast<unsigned char>(u - 'a' + 'A') : u;
}

// Titles compare as a person reads them: letters of either case alike, then byte by byte.
int compareTitles(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char x = folded(a[i]);
        const unsigned char y = folded(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return 0;
}

// The file name as the catalog writes it (the entry shows it so, and the filter matches that
// text), not the folded copy the sort keys use: a list showing "tapcis.zip" would find nothing
// for "tapcis" while the Find dialog matches case.
std::string fileNameAsWritten(const char* line) {
    if (!line) return {};
    while (*line == ' ' || *line == '\t') ++line;
    std::size_t length = 0;
    constexpr std::size_t kLongest = 64;
    while (length < kLongest && line[length] != '\0' && line[length] != ' ' &&
           line[length] != '\t' && line[length] != '/' && line[length] != '\r' &&
           line[length] != '\n') {
        ++length;
    }
    return std::string(line, length);
}

// The date the Date order sorts by (the one in parentheses where the file line has two), as
// the entry writes dates: 26-Apr-96. A date that is not in that form is shown as written.
std::string dateAsWritten(const char* sortDate) {
    static constexpr const char* kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::string_view date(sortDate);
    if (date.size() != 6 || date.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::string(date);
    }
    const int month = (date[2] - '0') * 10 + (date[3] - '0');
    if (month < 1 || month > 12) return std::string(date);
    return std::string(date.substr(4, 2)) + "-" + kMonths[month - 1] + "-" +
           std::string(date.substr(0, 2));
}

TCatObject* parsed(TCatObject* entry) {
    if (entry && !entry->Parsed) entry->Parse();
    return entry;
}

}  // namespace

EntryList::EntryList(TCatWindow& window) : window_(window) {
    window_.addListener(this);
    window_.setEntryWalk(this);
    count_ = entryCount();
}

EntryList::~EntryList() {
    window_.removeListener(this);
    window_.setEntryWalk(nullptr);
}

std::int32_t EntryList::entryCount() const { return window_.catalog().entries.count(); }

// ---- Rows ---------------------------------------------------------------------------------

std::int32_t EntryList::rowCount() const {
    if (filtered_ || !order_.empty()) return static_cast<std::int32_t>(rows_.size());
    return count_;
}

std::int32_t EntryList::entryAt(std::int32_t row) const {
    if (row < 0 || row >= rowCount()) return -1;
    return filtered_ || !order_.empty() ? rows_[row] : row;
}

std::int32_t EntryList::rowOf(std::int32_t index) const {
    if (index < 0) return -1;
    if (filtered_ || !order_.empty()) {
        return index < static_cast<std::int32_t>(rowOf_.size()) ? rowOf_[index] : -1;
    }
    return index < count_ ? index : -1;
}

std::int32_t EntryList::currentRow() const { return rowOf(window_.state().CurIndex); }

TCatObject* EntryList::entryOfRow(std::int32_t row) const {
    const std::int32_t index = entryAt(row);
    if (index < 0 || index >= entryCount()) return nullptr;
    return window_.catalog().entries.at(index);
}

std::string EntryList::cellText(std::int32_t row, EntryColumn column) const {
    // Half-sorted entries are not to be looked at; the list does not paint them either.
    if (window_.state().SortBusy) return {};
    TCatObject* entry = entryOfRow(row);
    if (!entry) return {};
    if (column == EntryColumn::Marks) {
        std::string marks;
        if (entry->DeleteMark == 1) marks += 'D';
        if (entry->DownloadMark == 1) marks += 'L';
        if (entry->DownloadMark == 2) marks += 'R';
        return marks;
    }
    parsed(entry);
    switch (column) {
        case EntryColumn::File:
            return fileNameAsWritten(entry->Lines[2]);
        case EntryColumn::Date:
            return dateAsWritten(entry->ParenDate);
        case EntryColumn::Size:
            return entry->SizeText;
        case EntryColumn::Library:
            return LibraryName(window_.catalog(), entry->LibNo);
        case EntryColumn::Title:
            return std::string(titleOf(entry->Lines[4]));
        default:
            return {};
    }
}

std::int16_t EntryList::deleteMark(std::int32_t row) const {
    const TCatObject* entry = entryOfRow(row);
    return entry ? entry->DeleteMark : 0;
}

std::int16_t EntryList::downloadMark(std::int32_t row) const {
    const TCatObject* entry = entryOfRow(row);
    return entry ? entry->DownloadMark : 0;
}

std::vector<std::int32_t> EntryList::entriesOf(const std::vector<std::int32_t>& rows) const {
    std::vector<std::int32_t> indices;
    indices.reserve(rows.size());
    for (std::int32_t row : rows) {
        const std::int32_t index = entryAt(row);
        if (index >= 0) indices.push_back(index);
    }
    return indices;
}

std::int32_t EntryList::baseEntry(std::int32_t position) const {
    return order_.empty() ? position : order_[position];
}

void EntryList::rebuildRows() {
    count_ = entryCount();
    if (!filtered_) {
        rows_ = order_;
    }
    rowOf_.clear();
    if (filtered_ || !order_.empty()) {
        rowOf_.assign(count_, -1);
        for (std::size_t row = 0; row < rows_.size(); ++row) {
            if (rows_[row] >= 0 && rows_[row] < count_) {
                rowOf_[rows_[row]] = static_cast<std::int32_t>(row);
            }
        }
    }
    rows_.shrink_to_fit();
    rowOf_.shrink_to_fit();
    if (observer_) {
        observer_->rowsReset();
        observer_->currentRowChanged(currentRow());
    }
}

// ---- Order --------------------------------------------------------------------------------

int EntryList::sortCommandFor(EntryColumn column) {
    switch (column) {
        case EntryColumn::File:
            return kCmdSortFilename;
        case EntryColumn::Date:
            return kCmdSortDate;
        case EntryColumn::Library:
            return kCmdSortLibrary;
        default:
            return 0;
    }
}

int EntryList::sortColumn() const {
    if (valueColumn_ >= 0) return valueColumn_;
    switch (window_.state().SortOrder) {
        case kSortFilename:
            return static_cast<int>(EntryColumn::File);
        case kSortDate:
            return static_cast<int>(EntryColumn::Date);
        case kSortLibrary:
            return static_cast<int>(EntryColumn::Library);
        default:
            return -1;
    }
}

void EntryList::showCatalogOrder() {
    if (valueColumn_ < 0) return;
    clearValueOrder();
    reorderRows();
}

// The same entries in another order of the list: a finished filter keeps its rows, which
// take the new order; a run under way starts again over it.
void EntryList::reorderRows() {
    if (!filtered_ || running_) {
        restartFilter(true);
        return;
    }
    std::vector<char> shown(count_, 0);
    for (std::int32_t index : rows_) {
        if (index >= 0 && index < count_) shown[index] = 1;
    }
    rows_.clear();
    const std::int32_t count = order_.empty() ? count_ : static_cast<std::int32_t>(order_.size());
    for (std::int32_t position = 0; position < count; ++position) {
        const std::int32_t index = baseEntry(position);
        if (index < count_ && shown[index]) rows_.push_back(index);
    }
    rebuildRows();
}

namespace {

// A title's first eight folded bytes, the first in the highest place: most titles differ
// there, so the sort compares numbers and reads the texts only on a tie.
std::uint64_t titlePrefix(std::string_view title) {
    std::uint64_t key = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        key = key << 8 | (i < title.size() ? folded(title[i]) : 0);
    }
    return key;
}

constexpr std::int32_t kSortPumpEvery = 4096;

}  // namespace

// Parses every entry (the keys are in the parsed fields), takes each key once, and sorts the
// indices by them; entries of equal value keep the catalog's order among them, either way.
bool EntryList::buildValueOrder(EntryColumn column, bool descending,
                                std::vector<std::int32_t>& order,
                                const std::function<bool()>& goOn) const {
    const Catalog& catalog = window_.catalog();
    const std::int32_t count = entryCount();
    order.resize(count);
    if (column == EntryColumn::Size) {
        struct Key {
            long long size;
            std::int32_t index;
        };
        std::vector<Key> keys(count);
        for (std::int32_t i = 0; i < count; ++i) {
            if (i % kSortPumpEvery == 0 && !goOn()) return false;
            keys[i] = {sizeValue(*parsed(catalog.entries.at(i))), i};
        }
        std::sort(keys.begin(), keys.end(), [descending](const Key& a, const Key& b) {
            if (a.size != b.size) return descending ? a.size > b.size : a.size < b.size;
            return a.index < b.index;
        });
        for (std::int32_t i = 0; i < count; ++i) order[i] = keys[i].index;
    } else {
        struct Key {
            std::uint64_t prefix;
            std::int32_t index;
            std::string_view title;
        };
        std::vector<Key> keys(count);
        for (std::int32_t i = 0; i < count; ++i) {
            if (i % kSortPumpEvery == 0 && !goOn()) return false;
            const std::string_view title = titleOf(parsed(catalog.entries.at(i))->Lines[4]);
            keys[i] = {titlePrefix(title), i, title};
        }
        std::sort(keys.begin(), keys.end(), [descending](const Key& a, const Key& b) {
            int c = a.prefix == b.prefix ? compareTitles(a.title, b.title)
                                         : (a.prefix < b.prefix ? -1 : 1);
            if (descending) c = -c;
            return c != 0 ? c < 0 : a.index < b.index;
        });
        for (std::int32_t i = 0; i < count; ++i) order[i] = keys[i].index;
    }
    return goOn();
}

bool EntryList::sortByValue(EntryColumn column) {
    if (column != EntryColumn::Size && column != EntryColumn::Title) return false;
    if (window_.Busy()) return false;
    const int wanted = static_cast<int>(column);
    const bool descending = valueColumn_ == wanted ? !descending_ : false;
    std::vector<std::int32_t> order;
    const bool done =
        window_.RunListSort(column == EntryColumn::Size ? "by Size" : "by Title",
                            [&](const std::function<bool()>& goOn) {
                                return buildValueOrder(column, descending, order, goOn);
                            });
    if (!done) return false;
    descending_ = descending;
    valueColumn_ = wanted;
    order_ = std::move(order);
    reorderRows();
    return true;
}

// ---- Filter -------------------------------------------------------------------------------

namespace {

// The choices of the Find dialog and the list that decide what a filter text matches.
bool sameMatching(const SearchSettings& a, const SearchSettings& b) {
    return a.ID == b.ID && a.File == b.File && a.Title == b.Title && a.Keys == b.Keys &&
           a.Description == b.Description && a.Case == b.Case;
}

void setBit(std::vector<std::uint64_t>& bits, std::int32_t index) {
    bits[static_cast<std::size_t>(index) >> 6] |= std::uint64_t{1} << (index & 63);
}

bool hasBit(const std::vector<std::uint64_t>& bits, std::int32_t index) {
    const auto word = static_cast<std::size_t>(index) >> 6;
    return index >= 0 && word < bits.size() && (bits[word] >> (index & 63) & 1) != 0;
}

}  // namespace

// The reader makes the entries one after the other in the catalog's memory, numbering them in
// that order: their reading numbers are their places in memory, whatever order the catalog now
// shows. Entries that break that rule (made elsewhere) are put in memory order by address.
const std::vector<std::int32_t>& EntryList::memoryOrder() {
    if (!memoryOrderStale_) return memoryOrder_;
    const Catalog& catalog = window_.catalog();
    const std::int32_t count = entryCount();
    memoryOrder_.assign(count, -1);
    bool numbered = true;
    for (std::int32_t i = 0; i < count && numbered; ++i) {
        const TCatObject* entry = catalog.entries.at(i);
        numbered =
            entry && entry->SeqNo >= 0 && entry->SeqNo < count && memoryOrder_[entry->SeqNo] < 0;
        if (numbered) memoryOrder_[entry->SeqNo] = i;
    }
    if (!numbered) {
        std::vector<std::pair<std::uintptr_t, std::int32_t>> places;
        places.reserve(count);
        for (std::int32_t i = 0; i < count; ++i) {
            if (const TCatObject* entry = catalog.entries.at(i)) {
                places.emplace_back(reinterpret_cast<std::uintptr_t>(entry), i);
            }
        }
        std::sort(places.begin(), places.end());
        memoryOrder_.clear();
        for (const auto& place : places) memoryOrder_.push_back(place.second);
    }
    memoryOrder_.shrink_to_fit();
    memoryOrderStale_ = false;
    return memoryOrder_;
}

SearchSettings EntryList::runSettingsFor(const std::string& text) const {
    SearchSettings settings = window_.SearchSettings;
    settings.SearchString = text;
    settings.Case = matchCase_ || HoldsCapital(text) ? 1 : 0;
    return settings;
}

bool EntryList::matchesCase() const {
    if (running_) return runSettings_.Case != 0;
    if (filtered_) return appliedSettings_.Case != 0;
    return runSettingsFor(filter_).Case != 0;
}

void EntryList::setMatchCase(bool on) {
    if (matchCase_ == on) return;
    matchCase_ = on;
    const std::string text = running_ ? runText_ : filter_;
    if (!text.empty()) setFilter(text);
}

void EntryList::setFilter(const std::string& text) {
    running_ = false;
    runHits_.clear();
    candidates_.clear();
    scan_.reset();
    if (text.empty()) {
        const bool was = filtered_;
        filter_.clear();
        filtered_ = false;
        hits_.clear();
        if (was || !order_.empty()) rebuildRows();
        return;
    }
    running_ = true;
    runText_ = text;
    runPosition_ = 0;
    runSettings_ = runSettingsFor(text);
    const std::vector<std::int32_t>& memory = memoryOrder();
    // Typing on narrows: an entry holding the longer text in a line holds the shown text
    // there too, so only the shown entries need a look (in memory order).
    narrowing_ = filtered_ && text.find(filter_) != std::string::npos &&
                 sameMatching(runSettings_, appliedSettings_);
    scan_ = std::make_unique<EntryScan>(text, runSettings_.Case != 0, runSettings_);
    // A text looked for a moment ago (a backspace, a text typed again) needs no look at all:
    // the run ends at its first step with the hits it had.
    for (const Result& result : recent_) {
        if (result.text == text && sameMatching(result.settings, runSettings_)) {
            runHits_ = result.hits;
            runPosition_ = static_cast<std::int32_t>(memory.size());
            narrowing_ = false;
            return;
        }
    }
    if (narrowing_) {
        for (std::int32_t index : memory) {
            if (hasBit(hits_, index)) candidates_.push_back(index);
        }
    }
    runHits_.assign((static_cast<std::size_t>(entryCount()) + 63) / 64, 0);
}

// A reset or a new order makes the rows of the filter stale. Until a new run ends, every entry
// is shown and the moves walk the catalog. The run is set up before the rows are told of, so
// whoever hears of them sees a run to carry on.
void EntryList::restartFilter(bool now) {
    const std::string text = running_ ? runText_ : filter_;
    running_ = false;
    filtered_ = false;
    filter_.clear();
    hits_.clear();
    rows_.clear();
    if (!text.empty()) setFilter(text);
    rebuildRows();
    if (now) filterStep(0);
}

bool EntryList::filterStep(std::int32_t budget) {
    if (!running_) return true;
    const Catalog& catalog = window_.catalog();
    const std::vector<std::int32_t>& memory = memoryOrder_;
    const std::int32_t count =
        static_cast<std::int32_t>(narrowing_ ? candidates_.size() : memory.size());
    const std::int32_t end =
        budget <= 0 || count - runPosition_ < budget ? count : runPosition_ + budget;
    if (scan_->usable()) {
        for (; runPosition_ < end; ++runPosition_) {
            const std::int32_t index =
                narrowing_ ? candidates_[runPosition_] : memory[runPosition_];
            const TCatObject* entry = catalog.entries.at(index);
            if (entry && scan_->matches(*entry)) setBit(runHits_, index);
        }
    } else {
        const OccurrenceFinder finder(runText_, runSettings_.Case != 0);
        for (; runPosition_ < end; ++runPosition_) {
            const std::int32_t index =
                narrowing_ ? candidates_[runPosition_] : memory[runPosition_];
            TCatObject* entry = parsed(catalog.entries.at(index));
            if (entry && EntryMatches(*entry, runSettings_, finder)) setBit(runHits_, index);
        }
    }
    if (runPosition_ < count) return false;
    running_ = false;
    filter_ = runText_;
    appliedSettings_ = runSettings_;
    filtered_ = true;
    hits_ = std::move(runHits_);
    runHits_ = {};
    candidates_ = {};
    scan_.reset();
    remember();
    // The hits take the rows' order: the value order, or the catalog's.
    rows_.clear();
    const std::int32_t positions =
        order_.empty() ? entryCount() : static_cast<std::int32_t>(order_.size());
    for (std::int32_t position = 0; position < positions; ++position) {
        const std::int32_t index = baseEntry(position);
        if (hasBit(hits_, index)) rows_.push_back(index);
    }
    rebuildRows();
    return true;
}

void EntryList::remember() {
    std::erase_if(recent_, [this](const Result& r) {
        return r.text == filter_ && sameMatching(r.settings, appliedSettings_);
    });
    if (recent_.size() >= kRecentResults) recent_.erase(recent_.begin());
    recent_.push_back({filter_, appliedSettings_, hits_});
}

std::string EntryList::shownText() const {
    if (!filtered_) return {};
    return std::to_string(rowCount()) + " of " + std::to_string(entryCount()) + " shown";
}

// ---- What the window tells ----------------------------------------------------------------

void EntryList::entriesReset() {
    clearValueOrder();
    memoryOrderStale_ = true;
    recent_.clear();
    // A new catalog may be big and unparsed: its filter runs in steps like a keystroke's.
    restartFilter(false);
}

// The catalog's new order is the list's order: a value order gives way to it. The sort has
// parsed every entry, so the filter's rows are found at once, before the sort command makes
// the first of them current.
void EntryList::entriesReordered() {
    clearValueOrder();
    memoryOrderStale_ = true;
    recent_.clear();
    restartFilter(true);
}

void EntryList::clearValueOrder() {
    valueColumn_ = -1;
    descending_ = false;
    order_.clear();
    order_.shrink_to_fit();
}

void EntryList::marksChanged() {
    if (observer_ && rowCount() > 0) observer_->rowsChanged(0, rowCount() - 1);
}

void EntryList::currentChanged(std::int32_t index) {
    if (observer_) observer_->currentRowChanged(rowOf(index));
}

void EntryList::busyChanged(bool busy) {
    if (observer_) observer_->busyChanged(busy);
}

// Other lines chosen, or another case rule for the Find dialog's search: the shown rows may
// be wrong now, so the filter runs again (its own case rule is the list's).
void EntryList::searchSettingsChanged() {
    const std::string text = running_ ? runText_ : filter_;
    if (text.empty() || (!running_ && sameMatching(runSettingsFor(text), appliedSettings_))) return;
    setFilter(text);
}

// ---- Walk ---------------------------------------------------------------------------------

// A value order is walked as the list shows it, as a filter is: the entry view's moves and the
// list's selection then go the same way.
bool EntryList::walkActive() const { return filtered_ || !order_.empty(); }

bool EntryList::walkShows(std::int32_t index) const { return rowOf(index) >= 0; }

std::int32_t EntryList::walkFirst() const { return entryAt(0); }

std::int32_t EntryList::walkLast() const { return entryAt(rowCount() - 1); }

// An entry the filter hides has no neighbours among the rows: both moves go to the first
// shown row.
std::int32_t EntryList::walkNext(std::int32_t index) const {
    const std::int32_t row = rowOf(index);
    return row < 0 ? walkFirst() : entryAt(row + 1);
}

std::int32_t EntryList::walkPrevious(std::int32_t index) const {
    const std::int32_t row = rowOf(index);
    return row < 0 ? walkFirst() : entryAt(row - 1);
}

}  // namespace shelvo
