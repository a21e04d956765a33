#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "browser/CatWindowListener.h"
#include "browser/CatWindowOwner.h"
#include "browser/CatWindowState.h"
#include "catfile/CatalogReader.h"
#include "model/Catalog.h"
#include "model/Duplicates.h"
#include "model/SortOrders.h"
#include "model/TCatObject.h"
#include "search/CatalogSearch.h"
#include "search/SearchSettings.h"

namespace shelvo {

// The status bar's boxes and items that the catalog window writes.
constexpr int kStatusCountBox = 0;
constexpr int kStatusLibraryBox = 1;
constexpr int kStatusSessionBox = 2;
constexpr int kStatusCurrentItem = 1;  // entry number, library name, session number
constexpr int kStatusTotalItem = 3;    // entry count, last session
constexpr int kStatusListBox = 3;      // the entry list's "n of m shown", item 1

// The two marks a person sets on entries.
enum class MarkKind { Delete, Download };

// The loaded catalog and its current entry: moves between entries and sessions, toggles
// marks, keeps menu, action bar and status bar in step, opens catalogs and decides whether
// the catalog may be closed. Everything a person sees goes through the owner's View; the Qt
// catalog widget only paints entryToPaint() and forwards its scroll bars and keys as commands.
class TCatWindow : public ReaderObserver, private SearchProgress {
public:
    explicit TCatWindow(CatWindowOwner& owner);
    TCatWindow(const TCatWindow&) = delete;
    TCatWindow& operator=(const TCatWindow&) = delete;

    // The loaded catalog and the browsing state, for reading. They change only through this
    // class (and the main window that holds it, which runs the writers over them), so every
    // change reaches the listeners.
    const Catalog& catalog() const { return Cat; }
    const CatWindowState& state() const { return State; }
    // True while a read, sort or search is under way and pumps events.
    bool Busy() const { return State.Reading || State.SortBusy || searching_; }

    // Listeners are told of every change until removed; they must outlive their registration.
    void addListener(CatWindowListener* listener);
    void removeListener(CatWindowListener* listener);
    // The order the entry moves walk while it is active; null for the catalog's own.
    void setEntryWalk(const EntryWalk* walk) { walk_ = walk; }

    // The one way the current index changes; listeners hear of a change.
    void setCurrent(std::int32_t index);
    // Makes the entry at index current as a move to it does (the entry list's selection):
    // shown from its top-left corner, with its marks and place in the status bar. False when
    // there is no such entry or the window is busy.
    bool ShowEntry(std::int32_t index);

    // The one way marks change: the mark of kind on each valid index in indices is set (on)
    // or cleared, the counts, the Write D/L command and the current entry's menu item and
    // button follow, and listeners are told. A Download mark written into a request (2) is
    // final and left alone. Returns how many entries changed.
    std::int32_t SetMarks(const std::vector<std::int32_t>& indices, MarkKind kind, bool on);
    // Clears the mark on all of them when every one that can carry it has it, else sets it on
    // all: one entry toggles, several become alike.
    std::int32_t ToggleMarks(const std::vector<std::int32_t>& indices, MarkKind kind);
    // After marks changed outside this class (a download request turns marks into requests):
    // shows the current entry's state and tells listeners.
    void MarksChangedElsewhere();
    // What the Find dialog edits and the search uses; read from the settings file at set-up,
    // kept while catalogs come and go.
    shelvo::SearchSettings SearchSettings;

    // Opens fileName in place of the loaded catalog, or behind it when State.AppendMode is 1.
    // The outcome shows in the window and in messages. tapcis, when given, is the type it is
    // read as (and kept as, until the next open) instead of the configured one; an append
    // keeps the type of the catalog loaded.
    void OpenCatalog(const std::string& fileName, std::optional<bool> tapcis = std::nullopt);

    // Navigation: true when the current entry changed; a move that cannot be made beeps
    // where the rules say so.
    bool FirstEntry();
    bool LastEntry();
    bool NextEntry();
    bool PreviousEntry();
    void NextSession();
    void PreviousSession();

    // The sort command: parses every entry, reorders the entries into the order (nothing
    // happens when it is the current one), checks its menu item, makes the first entry
    // current as Ctrl+Home does (beep included) and enables the session buttons only in the
    // Standard order.
    void SortCommand(std::int16_t order);

    // The entry list's own orders run as the Sort command does: busy (nothing paints or
    // parses meanwhile), under a "-- Sorting --" progress dialog naming what, pumping while
    // work calls its argument, which says false once Cancel was pressed. work returns false
    // when it gave up. False when the dialog could not be made or the work gave up.
    bool RunListSort(const std::string& what,
                     const std::function<bool(const std::function<bool()>&)>& work);

    // After the Find dialog: its settings may have changed; the listeners hear of it.
    void SearchSettingsChanged();

    // "Search again": with a search string, searches from the current entry in the chosen
    // direction and makes the first matching entry current (SearchHit 1, shown from its
    // top-left corner); else, or when nothing matched or the user cancelled, says so.
    void SearchAgain();

    void ToggleDownloadMark();
    void ToggleDeleteMark();

    // Mark, "Duplicates for Deletion" and "Superseded for Deletion": finds the groups the
    // rules ask for under a progress dialog that can be cancelled (nothing is marked then),
    // sets the delete mark on every entry that is not kept (marked entries stay marked) and
    // says in one message how many were marked in how many groups.
    void MarkDuplicates(const DuplicateRules& rules);
    // Mark, "Clear Delete Marks": asks first when any entry is marked, then clears every mark.
    void ClearDeleteMarks();
    // The one way delete marks change in bulk: sets (marked) or clears every given entry's
    // delete mark, keeping the count, the menu item, the button and the display in step as a
    // single toggle does. Entries already in that state are left alone. Returns how many
    // entries changed.
    std::int32_t setDeleteMarks(std::span<TCatObject* const> entries, bool marked);

    // Refreshes the marks' menu items and buttons and the status bar for the current entry.
    void ShowEntryState();
    // The reader's status refreshes: the entry count and the last session number.
    void ShowEntryCount();
    void ShowSessionCount();
    // Scroll ranges from the current entry's size, the font metrics and the client size.
    void SetScrollRanges();
    // Unless the window was minimised, the ranges follow the new size.
    void OnResize(bool minimized);

    // True when the catalog may be closed (or replaced); may ask about marked entries, write
    // download requests or save the catalog first.
    bool CanClose();

    // Carries out a navigation, scrolling or mark command (24285 to 24300, 24001, 24002);
    // false for any other command.
    bool HandleCommand(int command);

    // The current entry, or null when there is none (an empty catalog, or the index just past
    // the end after an append).
    TCatObject* CurrentEntry() const;
    // What the display paints: the current entry, parsed, or null while a catalog is read or
    // sorted or when there is none. Painting never parses.
    const TCatObject* EntryToPaint() const;

    // The loaded file as it was when it was read, or as this window last saved it: a save
    // over it checks that the file on disk is still this one.
    const FileStatus& DiskStatus() const { return diskStatus_; }
    // Whether an earlier save of this window wrote target and made its backup then: a later
    // save keeps that backup, which holds the catalog as it was opened.
    bool BackupMadeFor(const std::string& target) const;
    // After a successful save of the loaded catalog to target (its new current file): the
    // file's new status, the marks and entries now on disk.
    void Saved(const std::string& target, bool backupMade);

    // ReaderObserver: the reader's status refreshes.
    void sessionCounterChanged() override;
    void entryCountChanged() override;
    void libraryChanged() override;

private:
    // SearchProgress: the status bar shows the entry being examined; while the entry list's
    // walk is active, the search passes over the entries it hides.
    void showScanPosition(std::int32_t index) override;
    bool searches(std::int32_t index) const override;

    bool isValid(std::int32_t index) const;
    void makeCurrent(std::int32_t index);
    void afterSessionMove(std::int32_t index);
    void pageUp();
    void pageDown();
    void scrollTo(int x, int y);
    int pageLines() const;
    void setSortCheckMarks();
    // A catalog opened in place of another starts from no current entry, marks or sessions.
    void resetCounts();
    // Menus, buttons and status bar for the current entry, the totals and the scroll ranges.
    void showAll();
    void setDownloadCommandEnabled(bool enabled);
    void openFailed(bool append, const std::string& remembered, std::int32_t oldIndex);
    // The deletion marks and entries as they stand, to tell whether anything changed since
    // the last save.
    std::vector<const TCatObject*> savedState() const;
    // True when the catalog on disk already is what a save would write now.
    bool savedAsShown() const;
    // Sets one entry's mark with its count; true when it changed.
    bool changeMark(std::int32_t index, MarkKind kind, bool on);
    // A read is over (Reading back to 0): listeners see the entries as they now are.
    void readEnded();
    template <typename Call>
    void notify(Call&& call);

    // The main window holds this window and runs the writers over its catalog and state.
    friend class TMainWindow;
    // Tests set up states that only a running program reaches (busy flags mid-operation).
    friend struct CatWindowTestAccess;

    Catalog Cat;
    CatWindowState State;

    CatWindowOwner& owner_;
    std::vector<CatWindowListener*> listeners_;
    const EntryWalk* walk_ = nullptr;
    bool searching_ = false;
    // The ranges last given to the scroller, in lines and characters.
    int rangeX_ = 0;
    int rangeY_ = 0;
    // The library and session texts the search last put in the status bar.
    bool scanShown_ = false;
    std::int16_t scanLibNo_ = 0;
    std::string scanLibName_;
    std::int32_t scanSession_ = 0;
    std::string scanSessionText_;
    FileStatus diskStatus_;
    std::string backupMadeFor_;
    bool saved_ = false;
    std::int32_t savedCount_ = 0;
    std::vector<const TCatObject*> savedMarks_;
};

}  // namespace shelvo
