#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "browser/CatWindowListener.h"
#include "browser/TCatWindow.h"
#include "search/EntryScan.h"

namespace shelvo {

// The columns of the entry list, in the order they stand.
enum class EntryColumn { File, Date, Size, Library, Title, Marks };
constexpr int kEntryColumnCount = 6;

// What the list on screen is told when its rows change. Rows are positions in the list;
// entryAt() turns them into the catalog's indices.
class EntryListObserver {
public:
    virtual ~EntryListObserver() = default;
    // Rows came, went or moved: everything shown is to be read again.
    virtual void rowsReset() = 0;
    // The marks of rows first to last changed.
    virtual void rowsChanged(std::int32_t first, std::int32_t last) = 0;
    // The current entry now stands at row (-1: it is not shown).
    virtual void currentRowChanged(std::int32_t row) = 0;
    // A read, sort or search pumps events: show nothing new and accept nothing until false.
    virtual void busyChanged(bool busy) = 0;
};

// The entry list's rows over the catalog window's entries: one row per entry in the
// catalog's order, or ordered by Size or Title, kept to the entries that hold the filter
// text. Nothing of an entry is copied: a row is the entry's index and its cells are read from
// the entry when asked for. Without a filter or a value order the rows cost no memory at all.
//
// The filter matches in the lines the Find dialog searches, with its folding of accented
// letters, but by smart case: it ignores case unless the text holds a capital letter (or
// Match Case is set for the list). It runs in steps of a given size, so a window can keep
// answering between them; setting another filter abandons the run under way. A run reads each
// entry's text block as it lies in memory, in the order of the memory (not the rows'), and
// parses nothing; its hits are a bit per entry, which the rows then take in their order.
//
// While the filter is set, the moves to the first, last, next and previous entry walk the
// shown rows (the list registers itself as the window's entry walk). Session moves keep
// walking the catalog: they may make current an entry the filter hides, and the list then
// shows no current row until a shown entry is current again.
class EntryList : private CatWindowListener, private EntryWalk {
public:
    explicit EntryList(TCatWindow& window);
    ~EntryList() override;
    EntryList(const EntryList&) = delete;
    EntryList& operator=(const EntryList&) = delete;

    void setObserver(EntryListObserver* observer) { observer_ = observer; }

    // Rows shown now; none while the window is busy reading.
    std::int32_t rowCount() const;
    // The catalog index of a row, -1 for a row that does not exist.
    std::int32_t entryAt(std::int32_t row) const;
    // The row of a catalog index, -1 when the entry is not shown.
    std::int32_t rowOf(std::int32_t index) const;
    // The row of the current entry, -1 when it is not shown.
    std::int32_t currentRow() const;

    // A cell's text in the program's character set (parses the entry the first time). The
    // Marks column holds "D" for Delete, "L" for Download and "R" for Requested, in that order.
    std::string cellText(std::int32_t row, EntryColumn column) const;
    // The marks of a row's entry: DeleteMark and DownloadMark (0 when the row does not exist).
    std::int16_t deleteMark(std::int32_t row) const;
    std::int16_t downloadMark(std::int32_t row) const;
    // Whether a row's entry is the current one.
    bool isCurrentRow(std::int32_t row) const { return row >= 0 && row == currentRow(); }

    // Sorting by a column header. The File, Date and Library columns are the catalog's own
    // orders: sortCommandFor() gives the Sort command to run through the main window (with its
    // progress and refusal rules); before it runs, showCatalogOrder() gives up a value order.
    // Size and Title sort by value here (a second click on the same column reverses it); 0
    // for them. The catalog itself keeps its order then. The value sort runs as the Sort
    // command does, busy under its progress dialog, but can be cancelled: the rows then keep
    // the order they had. False when it did not run or was cancelled.
    static int sortCommandFor(EntryColumn column);
    void showCatalogOrder();
    bool sortByValue(EntryColumn column);
    // The column the rows are ordered by, and whether descending; -1 for Standard order.
    int sortColumn() const;
    bool sortDescending() const { return descending_; }

    // Match Case for the list alone: on, the filter matches case always; off (the default),
    // only when its text holds a capital letter. A change runs the filter again.
    void setMatchCase(bool on);
    bool matchCase() const { return matchCase_; }
    // Whether the run under way (or the applied filter) matches case.
    bool matchesCase() const;

    // Starts filtering by text (program character set). An empty text shows every row at
    // once; otherwise the rows stay what they were until filterStep() finishes the run.
    void setFilter(const std::string& text);
    const std::string& filter() const { return filter_; }
    // Examines up to budget more entries of the run under way; true when no run is left
    // (the rows then show its result).
    bool filterStep(std::int32_t budget);
    bool filtering() const { return running_; }
    // "n of m shown" while a filter is set, else empty.
    std::string shownText() const;

    // The catalog indices of rows, for marking several at once; rows that do not exist are
    // left out.
    std::vector<std::int32_t> entriesOf(const std::vector<std::int32_t>& rows) const;

private:
    // CatWindowListener
    void entriesReset() override;
    void entriesReordered() override;
    void marksChanged() override;
    void currentChanged(std::int32_t index) override;
    void busyChanged(bool busy) override;
    void searchSettingsChanged() override;
    // EntryWalk
    bool walkActive() const override;
    std::int32_t walkFirst() const override;
    std::int32_t walkLast() const override;
    std::int32_t walkNext(std::int32_t index) const override;
    std::int32_t walkPrevious(std::int32_t index) const override;
    bool walkShows(std::int32_t index) const override;

    TCatObject* entryOfRow(std::int32_t row) const;
    std::int32_t entryCount() const;
    // The order the filter walks: the value order, or the catalog's.
    std::int32_t baseEntry(std::int32_t position) const;
    bool buildValueOrder(EntryColumn column, bool descending, std::vector<std::int32_t>& order,
                         const std::function<bool()>& goOn) const;
    // The catalog indices in the order their entries lie in memory, made when first needed.
    const std::vector<std::int32_t>& memoryOrder();
    // The settings a run with text uses (the Find dialog's lines, the list's case rule).
    SearchSettings runSettingsFor(const std::string& text) const;
    // Rows from the base order and the finished filter; tells the observer.
    void rebuildRows();
    void restartFilter(bool now);
    void clearValueOrder();
    // Keeps the applied filter's hits among the recent results.
    void remember();
    void reorderRows();

    TCatWindow& window_;
    EntryListObserver* observer_ = nullptr;
    // Value order: the catalog indices in Size or Title order; empty for the catalog's order.
    int valueColumn_ = -1;
    bool descending_ = false;
    std::vector<std::int32_t> order_;
    // The applied filter. rows_ and rowOf_ hold the rows while a filter or a value order is
    // in force; otherwise row n is entry n for the count_ entries there were at the last
    // rebuild (an append does not show its entries before its read ended).
    std::string filter_;
    bool filtered_ = false;
    std::int32_t count_ = 0;
    std::vector<std::int32_t> rows_;
    std::vector<std::int32_t> rowOf_;
    // The run under way: the next base position to examine and what matched so far.
    bool running_ = false;
    std::string runText_;
    std::int32_t runPosition_ = 0;
    // The Find dialog's settings of the run, and of the applied filter.
    SearchSettings runSettings_;
    SearchSettings appliedSettings_;
    // The entries a run looks at, as positions in memoryOrder_: every one, or, when the text
    // grew under the same matching, only the ones shown before (candidates_).
    bool narrowing_ = false;
    std::vector<std::int32_t> candidates_;
    // The hits of the run under way and of the applied filter: a bit per catalog index.
    std::vector<std::uint64_t> runHits_;
    std::vector<std::uint64_t> hits_;
    std::vector<std::int32_t> memoryOrder_;
    bool memoryOrderStale_ = true;
    std::unique_ptr<EntryScan> scan_;
    // The last results, newest last: the hits are a bit per catalog index, so they hold until
    // the entries are replaced or reordered.
    struct Result {
        std::string text;
        SearchSettings settings;
        std::vector<std::uint64_t> hits;
    };
    static constexpr std::size_t kRecentResults = 8;
    std::vector<Result> recent_;
    bool matchCase_ = false;
};

}  // namespace shelvo
