#include "browser/TCatWindow.h"

#include <algorithm>
#include <filesystem>
#include <new>
#include <vector>

#include "catfile/SectionFile.h"
#include "shell/platform/Paths.h"
#include "shell/text/MessageCodes.h"
#include "shell/text/Messages.h"
#include "shell/ui/CommandIds.h"

namespace shelvo {

namespace {

// Sessions are numbered from 0 inside (the entries' SessionNo, the export's "session"), but
// a person counts them as entries are counted, from 1: "Session: 1 \ 3" for the first of
// three, as shelvo-cli info says "Sessions: 3". An empty catalog has none: 0.
std::string SessionText(const Catalog& cat, std::int32_t session) {
    if (cat.entries.isEmpty()) return "0";
    return std::to_string(static_cast<long long>(session) + 1);
}

// Entry lines before the description; with the description's breaks they give the height.
constexpr int kLinesBeforeDescription = 7;

int rangeFor(long long content, long long client, int unit) {
    if (unit <= 0) return 0;
    long long range = (content - client) / unit;
    return range > 0 ? static_cast<int>(std::min<long long>(range, 1 << 30)) : 0;
}

}  // namespace

TCatWindow::TCatWindow(CatWindowOwner& owner) : owner_(owner) {}

void TCatWindow::addListener(CatWindowListener* listener) {
    if (listener && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) {
        listeners_.push_back(listener);
    }
}

void TCatWindow::removeListener(CatWindowListener* listener) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

// A listener may remove itself while being told; the copy keeps the walk valid.
template <typename Call>
void TCatWindow::notify(Call&& call) {
    const std::vector<CatWindowListener*> listeners = listeners_;
    for (CatWindowListener* listener : listeners) call(*listener);
}

void TCatWindow::setCurrent(std::int32_t index) {
    if (State.CurIndex == index) return;
    State.CurIndex = index;
    notify([index](CatWindowListener& l) { l.currentChanged(index); });
}

bool TCatWindow::isValid(std::int32_t index) const {
    return index >= 0 && index < Cat.entries.count() && Cat.entries.at(index) != nullptr;
}

TCatObject* TCatWindow::CurrentEntry() const {
    return isValid(State.CurIndex) ? Cat.entries.at(State.CurIndex) : nullptr;
}

const TCatObject* TCatWindow::EntryToPaint() const {
    if (State.Reading || State.SortBusy) return nullptr;
    const TCatObject* entry = CurrentEntry();
    return entry && entry->Parsed ? entry : nullptr;
}

// ---- Navigation -------------------------------------------------------------------------

void TCatWindow::makeCurrent(std::int32_t index) {
    setCurrent(index);
    SetScrollRanges();
    State.SearchHit = 0;
}

bool TCatWindow::NextEntry() {
    View& view = owner_.view();
    if (Cat.entries.isEmpty()) {
        owner_.host().beep(MsgIcon::Information);
        return false;
    }
    const bool walk = walk_ && walk_->walkActive();
    const std::int32_t next = walk ? walk_->walkNext(State.CurIndex) : State.CurIndex + 1;
    if (!isValid(next)) return false;
    view.setScrollPos(view.scrollX(), 0);
    makeCurrent(next);
    return true;
}

bool TCatWindow::PreviousEntry() {
    if (Cat.entries.isEmpty()) {
        owner_.host().beep(MsgIcon::Information);
        return false;
    }
    // Only used while the view is at its top, so the position needs no reset.
    const bool walk = walk_ && walk_->walkActive();
    const std::int32_t previous = walk ? walk_->walkPrevious(State.CurIndex) : State.CurIndex - 1;
    if (previous < 0 || !isValid(previous)) return false;
    makeCurrent(previous);
    return true;
}

bool TCatWindow::FirstEntry() {
    if (Cat.entries.isEmpty()) {
        owner_.host().beep(MsgIcon::Information);
        owner_.view().repaintCatalog();
        return false;
    }
    // While a filter is set, the first shown entry; none shown is no move either.
    const std::int32_t first = walk_ && walk_->walkActive() ? walk_->walkFirst() : 0;
    if (State.CurIndex == first || !isValid(first)) {
        owner_.host().beep(MsgIcon::Information);
        return false;
    }
    owner_.view().setScrollPos(0, 0);
    makeCurrent(first);
    return true;
}

bool TCatWindow::LastEntry() {
    const std::int32_t last =
        walk_ && walk_->walkActive() ? walk_->walkLast() : Cat.entries.count() - 1;
    if (Cat.entries.isEmpty() || State.CurIndex == last || !isValid(last)) {
        owner_.host().beep(MsgIcon::Information);
        return false;
    }
    owner_.view().setScrollPos(0, 0);
    makeCurrent(last);
    return true;
}

bool TCatWindow::ShowEntry(std::int32_t index) {
    if (Busy() || !isValid(index)) return false;
    if (index == State.CurIndex) return true;
    owner_.view().setScrollPos(0, 0);
    makeCurrent(index);
    owner_.view().repaintCatalog();
    ShowEntryState();
    return true;
}

void TCatWindow::afterSessionMove(std::int32_t index) {
    View& view = owner_.view();
    view.setScrollPos(view.scrollX(), 0);
    makeCurrent(index);
    view.repaintCatalog();
    ShowEntryState();
}

void TCatWindow::NextSession() {
    const TCatObject* current = CurrentEntry();
    if (!current || State.SortOrder != kSortStandard) {
        owner_.host().beep(MsgIcon::Information);
        return;
    }
    std::int32_t s = current->SessionNo;
    std::int32_t count = Cat.entries.count();
    for (std::int32_t i = State.CurIndex + 1; i < count; ++i) {
        if (Cat.entries.at(i)->SessionNo > s) {
            afterSessionMove(i);
            return;
        }
    }
    owner_.host().beep(MsgIcon::Information);
}

void TCatWindow::PreviousSession() {
    const TCatObject* current = CurrentEntry();
    if (!current || State.SortOrder != kSortStandard || State.CurIndex == 0) {
        owner_.host().beep(MsgIcon::Information);
        return;
    }
    std::int32_t s = current->SessionNo;
    std::int32_t target = 0;
    if (s > 1) {
        // Walking back over the current session and the one before it stops just before the
        // first entry of session s - 1.
        std::int32_t i = State.CurIndex;
        while (i >= 0 && Cat.entries.at(i)->SessionNo >= s - 1) --i;
        target = i + 1;
    }
    afterSessionMove(target);
}

// ---- Scrolling --------------------------------------------------------------------------

int TCatWindow::pageLines() const {
    View& view = owner_.view();
    int lineHeight = view.catalogMetrics().lineHeight;
    if (lineHeight <= 0) return 1;
    return std::max(1, view.catalogClientHeight() / lineHeight);
}

void TCatWindow::scrollTo(int x, int y) {
    View& view = owner_.view();
    if (x != view.scrollX() || y != view.scrollY()) view.setScrollPos(x, y);
}

void TCatWindow::pageUp() {
    View& view = owner_.view();
    if (view.scrollY() > 0) {
        scrollTo(view.scrollX(), std::max(0, view.scrollY() - pageLines()));
        return;
    }
    if (PreviousEntry()) {
        view.repaintCatalog();
        ShowEntryState();
    } else if (!Cat.entries.isEmpty()) {
        // An empty catalog has had its beep from the entry move already; one is enough.
        owner_.host().beep(MsgIcon::Information);
    }
}

void TCatWindow::pageDown() {
    View& view = owner_.view();
    int yRange = rangeY_;
    if (view.scrollY() < yRange) {
        scrollTo(view.scrollX(), std::min(yRange, view.scrollY() + pageLines()));
        return;
    }
    if (NextEntry()) {
        view.repaintCatalog();
        ShowEntryState();
    } else if (!Cat.entries.isEmpty()) {
        owner_.host().beep(MsgIcon::Information);
    }
}

void TCatWindow::SetScrollRanges() {
    View& view = owner_.view();
    TCatObject* entry = CurrentEntry();
    int xRange = 0;
    int yRange = 0;
    if (entry) {
        if (!entry->Parsed) entry->Parse();
        TextMetrics m = view.catalogMetrics();
        long long lines = static_cast<long long>(entry->DescBreaks) + kLinesBeforeDescription;
        yRange = rangeFor(lines * m.lineHeight, view.catalogClientHeight(), m.lineHeight);
        xRange = rangeFor(static_cast<long long>(entry->MaxWidth) * m.maxCharWidth,
                          view.catalogClientWidth(), m.avgCharWidth);
    }
    rangeX_ = xRange;
    rangeY_ = yRange;
    view.setScrollRanges(xRange, yRange);
}

void TCatWindow::OnResize(bool minimized) {
    if (!minimized) SetScrollRanges();
}

bool TCatWindow::HandleCommand(int command) {
    View& view = owner_.view();
    switch (command) {
        case kCmdFirstEntry:
            if (FirstEntry()) {
                view.repaintCatalog();
                ShowEntryState();
            }
            return true;
        case kCmdLastEntry:
            if (LastEntry()) {
                view.repaintCatalog();
                ShowEntryState();
            }
            return true;
        case kCmdPageUp:
            pageUp();
            return true;
        case kCmdPageDown:
            pageDown();
            return true;
        case kCmdPrevSession:
            PreviousSession();
            return true;
        case kCmdNextSession:
            NextSession();
            return true;
        case kCmdLineDown:
            scrollTo(view.scrollX(), std::min(rangeY_, view.scrollY() + 1));
            return true;
        case kCmdLineUp:
            scrollTo(view.scrollX(), std::max(0, view.scrollY() - 1));
            return true;
        case kCmdScrollLeft:
            scrollTo(std::max(0, view.scrollX() - 1), view.scrollY());
            return true;
        case kCmdScrollRight:
            scrollTo(std::min(rangeX_, view.scrollX() + 1), view.scrollY());
            return true;
        case kCmdScrollHome:
            scrollTo(0, view.scrollY());
            return true;
        case kCmdScrollEnd:
            scrollTo(rangeX_, view.scrollY());
            return true;
        case kCmdMarkDownload:
            ToggleDownloadMark();
            return true;
        case kCmdMarkDelete:
            ToggleDeleteMark();
            return true;
        case kCmdMarkDuplicates:
            MarkDuplicates({.sameFile = true, .superseded = false});
            return true;
        case kCmdMarkSuperseded:
            MarkDuplicates({.sameFile = false, .superseded = true});
            return true;
        case kCmdClearDeleteMarks:
            ClearDeleteMarks();
            return true;
        default:
            return false;
    }
}

// ---- Sorting ----------------------------------------------------------------------------

void TCatWindow::SortCommand(std::int16_t order) {
    if (order == State.SortOrder || order < kSortStandard || order > kSortLibrary) return;
    View& view = owner_.view();
    State.SortBusy = 1;
    notify([this](CatWindowListener& l) { l.busyChanged(Busy()); });
    std::int16_t remembered = State.SortOrder;
    State.SortOrder = order;
    // A sort that cannot run leaves the entries as they were, so the order must say so too.
    if (!ParseAllEntries(Cat.entries, owner_.host(), owner_.reporter()) ||
        !SortCatalogEntries(Cat.entries, order, owner_.host(), owner_.reporter())) {
        State.SortOrder = remembered;
        State.SortBusy = 0;
        notify([this](CatWindowListener& l) { l.busyChanged(Busy()); });
        return;
    }
    State.SortBusy = 0;
    notify([this](CatWindowListener& l) { l.busyChanged(Busy()); });
    notify([](CatWindowListener& l) { l.entriesReordered(); });
    setSortCheckMarks();
    FirstEntry();
    bool standard = order == kSortStandard;
    view.setButtonEnabled(kCmdPrevSession, standard);
    view.setButtonEnabled(kCmdNextSession, standard);
    // Another entry may now stand at index 0 although the index did not change; its ranges
    // are its own.
    SetScrollRanges();
    view.repaintCatalog();
    ShowEntryState();
}

bool TCatWindow::RunListSort(const std::string& what,
                             const std::function<bool(const std::function<bool()>&)>& work) {
    if (Busy()) return false;
    Host& host = owner_.host();
    MessageReporter& reporter = owner_.reporter();
    std::unique_ptr<ProgressDialog> progress = OpenProgress(host, reporter, "-- Sorting --");
    if (!progress) return false;
    progress->setLine(ProgressLine::Top, "");
    progress->setLine(ProgressLine::Middle, what);
    progress->setLine(ProgressLine::Bottom, "");
    State.SortBusy = 1;
    notify([this](CatWindowListener& l) { l.busyChanged(Busy()); });
    bool done = false;
    try {
        done = work([&host, &progress] {
            host.pumpMessages();
            return !progress->cancelRequested();
        });
    } catch (const std::bad_alloc&) {
        reporter.ReportMessage(kMsgNoMemory, "");
    }
    State.SortBusy = 0;
    notify([this](CatWindowListener& l) { l.busyChanged(Busy()); });
    progress->close();
    return done;
}

void TCatWindow::SearchSettingsChanged() {
    notify([](CatWindowListener& l) { l.searchSettingsChanged(); });
}

// ---- Searching --------------------------------------------------------------------------

bool TCatWindow::searches(std::int32_t index) const {
    return !walk_ || !walk_->walkActive() || walk_->walkShows(index);
}

void TCatWindow::showScanPosition(std::int32_t index) {
    // The entry is current only for the status bar; CurIndex, CurSession and CurLibNo are
    // never touched, so nothing else can see the passing entries. Library and session change
    // rarely from one entry to the next; their texts are made again only when they do.
    const TCatObject* entry = Cat.entries.at(index);
    View& view = owner_.view();
    view.setStatusText(kStatusCountBox, kStatusCurrentItem,
                       std::to_string(static_cast<long long>(index) + 1));
    if (!scanShown_ || entry->LibNo != scanLibNo_) {
        scanLibNo_ = entry->LibNo;
        scanLibName_ = LibraryName(Cat, scanLibNo_);
    }
    view.setStatusText(kStatusLibraryBox, kStatusCurrentItem, scanLibName_);
    if (!scanShown_ || entry->SessionNo != scanSession_) {
        scanSession_ = entry->SessionNo;
        scanSessionText_ = SessionText(Cat, scanSession_);
    }
    view.setStatusText(kStatusSessionBox, kStatusCurrentItem, scanSessionText_);
    scanShown_ = true;
}

void TCatWindow::SearchAgain() {
    if (SearchSettings.SearchString.empty()) {
        owner_.reporter().ReportMessage(kMsgNoSearchString, "");
        return;
    }
    std::int32_t found = -1;
    scanShown_ = false;
    searching_ = true;
    notify([this](CatWindowListener& l) { l.busyChanged(Busy()); });
    SearchOutcome outcome = SearchCatalog(Cat, State.CurIndex, SearchSettings, owner_.host(),
                                          owner_.reporter(), *this, found);
    searching_ = false;
    notify([this](CatWindowListener& l) { l.busyChanged(Busy()); });
    if (outcome == SearchOutcome::NoDialog) return;
    if (outcome == SearchOutcome::Found) {
        setCurrent(found);
        State.CurSession = Cat.entries.at(found)->SessionNo;
        State.CurLibNo = Cat.entries.at(found)->LibNo;
    }
    ShowEntryState();
    View& view = owner_.view();
    switch (outcome) {
        case SearchOutcome::Found:
            State.SearchHit = 1;
            view.setScrollPos(0, 0);
            SetScrollRanges();
            view.repaintCatalog();
            break;
        case SearchOutcome::Canceled:
            owner_.reporter().ReportMessage(kMsgSearchCanceled, "");
            break;
        default:
            owner_.reporter().ReportMessage(kMsgSearchNotFound, SearchSettings.SearchString);
            break;
    }
}

// ---- Marks and state --------------------------------------------------------------------

void TCatWindow::setDownloadCommandEnabled(bool enabled) {
    owner_.setMenuEnabled(kCmdWriteDL, enabled);
    owner_.view().setButtonEnabled(kCmdWriteDL, enabled);
}

bool TCatWindow::changeMark(std::int32_t index, MarkKind kind, bool on) {
    if (!isValid(index)) return false;
    TCatObject* entry = Cat.entries.at(index);
    const std::int16_t value = on ? 1 : 0;
    if (kind == MarkKind::Download) {
        // A mark written into a request (2) is final; a stray call must not turn it back
        // into a countable mark.
        if (entry->DownloadMark == 2 || entry->DownloadMark == value) return false;
        entry->DownloadMark = value;
        State.DownloadCount += on ? 1 : -1;
        return true;
    }
    if ((entry->DeleteMark == 1) == on) return false;
    entry->DeleteMark = value;
    State.DeleteCount += on ? 1 : -1;
    return true;
}

std::int32_t TCatWindow::SetMarks(const std::vector<std::int32_t>& indices, MarkKind kind,
                                  bool on) {
    const std::int32_t downloadsBefore = State.DownloadCount;
    bool currentChanged = false;
    std::int32_t changed = 0;
    for (std::int32_t index : indices) {
        if (!changeMark(index, kind, on)) continue;
        ++changed;
        currentChanged |= index == State.CurIndex;
    }
    if (changed == 0) return 0;
    View& view = owner_.view();
    const int command = kind == MarkKind::Download ? kCmdMarkDownload : kCmdMarkDelete;
    if (currentChanged) {
        owner_.setMenuChecked(command, on);
        view.setButtonDown(command, on);
    }
    if ((downloadsBefore == 0) != (State.DownloadCount == 0)) {
        setDownloadCommandEnabled(State.DownloadCount > 0);
    }
    view.repaintCatalog(false);
    notify([](CatWindowListener& l) { l.marksChanged(); });
    return changed;
}

std::int32_t TCatWindow::ToggleMarks(const std::vector<std::int32_t>& indices, MarkKind kind) {
    bool all = true;
    bool any = false;
    for (std::int32_t index : indices) {
        if (!isValid(index)) continue;
        const TCatObject* entry = Cat.entries.at(index);
        if (kind == MarkKind::Download) {
            if (entry->DownloadMark == 2) continue;
            any = true;
            all &= entry->DownloadMark == 1;
        } else {
            any = true;
            all &= entry->DeleteMark == 1;
        }
    }
    if (!any) return 0;
    return SetMarks(indices, kind, !all);
}

void TCatWindow::ToggleDownloadMark() { ToggleMarks({State.CurIndex}, MarkKind::Download); }

void TCatWindow::ToggleDeleteMark() { ToggleMarks({State.CurIndex}, MarkKind::Delete); }

void TCatWindow::MarksChangedElsewhere() {
    ShowEntryState();
    notify([](CatWindowListener& l) { l.marksChanged(); });
}

std::int32_t TCatWindow::setDeleteMarks(std::span<TCatObject* const> entries, bool marked) {
    const std::int16_t mark = marked ? 1 : 0;
    std::int32_t changed = 0;
    for (TCatObject* entry : entries) {
        if (entry == nullptr || entry->DeleteMark == mark) continue;
        entry->DeleteMark = mark;
        ++changed;
    }
    State.DeleteCount += marked ? changed : -changed;
    if (changed == 0) return 0;
    // The current entry may be among them: its menu tick and button follow.
    ShowEntryState();
    owner_.view().repaintCatalog(false);
    notify([](CatWindowListener& l) { l.marksChanged(); });
    return changed;
}

void TCatWindow::MarkDuplicates(const DuplicateRules& rules) {
    if (Cat.entries.isEmpty()) {
        owner_.host().beep(MsgIcon::Information);
        return;
    }
    Host& host = owner_.host();
    MessageReporter& reporter = owner_.reporter();
    const std::string what =
        LoadText(rules.superseded && !rules.sameFile ? kTxtKindSuperseded : kTxtKindDuplicate);
    DuplicateReport report;
    DuplicateOutcome outcome = DuplicateOutcome::Canceled;
    {
        std::unique_ptr<ProgressDialog> dialog =
            OpenProgress(host, reporter, LoadText(kTxtFindingDuplicates));
        if (!dialog) return;
        dialog->setLine(ProgressLine::Top, "");
        dialog->setLine(ProgressLine::Middle, LoadText(rules.sameFile ? kTxtDuplicatesSearching
                                                                      : kTxtSupersededSearching));
        dialog->setLine(ProgressLine::Bottom, "");
        // The finder parses entries in place, as the sort does: nothing may paint or close
        // the catalog meanwhile.
        State.SortBusy = 1;
        notify([this](CatWindowListener& l) { l.busyChanged(Busy()); });
        try {
            Catalog* catalogs[] = {&Cat};
            outcome = FindDuplicates(
                catalogs, rules, report, [&host, &dialog](std::size_t done, std::size_t total) {
                    dialog->setLine(ProgressLine::Bottom,
                                    std::to_string(done) + " of " + std::to_string(total));
                    host.pumpMessages();
                    return !dialog->cancelRequested();
                });
        } catch (const std::bad_alloc&) {
            State.SortBusy = 0;
            notify([this](CatWindowListener& l) { l.busyChanged(Busy()); });
            dialog->close();
            reporter.ReportMessage(kMsgNoMemory, "");
            return;
        }
        State.SortBusy = 0;
        notify([this](CatWindowListener& l) { l.busyChanged(Busy()); });
        dialog->close();
    }
    const std::string caption = CaptionText();
    if (outcome == DuplicateOutcome::Canceled) {
        host.messageBox(FormatText(kTxtMarkSearchCanceled, {what}), caption, MsgButtons::Ok,
                        MsgIcon::Information);
        return;
    }
    if (report.groups.empty()) {
        host.messageBox(FormatText(kTxtMarkNoneFound, {what}), caption, MsgButtons::Ok,
                        MsgIcon::Information);
        return;
    }
    std::vector<TCatObject*> entries;
    try {
        for (const DuplicateMember& member : report.extras()) entries.push_back(member.entry);
    } catch (const std::bad_alloc&) {
        reporter.ReportMessage(kMsgNoMemory, "");
        return;
    }
    const std::int32_t changed = setDeleteMarks(entries, true);
    const auto already = static_cast<std::int32_t>(entries.size()) - changed;
    // A text with a one and a many form: the many form is the next number.
    auto counted = [](int id, std::size_t n) {
        return FormatText(n == 1 ? id : id + 1, {std::to_string(n)});
    };
    std::string text =
        FormatText(kTxtMarkedInGroups, {counted(kTxtEntryCount, static_cast<std::size_t>(changed)),
                                        counted(kTxtGroupCount, report.groups.size()), what});
    if (already > 0) text += counted(kTxtMarkedAlready, static_cast<std::size_t>(already));
    host.messageBox(text, caption, MsgButtons::Ok, MsgIcon::Information);
}

void TCatWindow::ClearDeleteMarks() {
    Host& host = owner_.host();
    if (State.DeleteCount <= 0) {
        host.messageBox("No entry is marked for deletion.", CaptionText(), MsgButtons::Ok,
                        MsgIcon::Information);
        return;
    }
    const std::string question = "Clear the delete marks of " + std::to_string(State.DeleteCount) +
                                 (State.DeleteCount == 1 ? " entry?" : " entries?");
    if (host.messageBox(question, CaptionText(), MsgButtons::YesNo, MsgIcon::Question) != kIdYes) {
        return;
    }
    std::vector<TCatObject*> marked;
    try {
        const std::int32_t count = Cat.entries.count();
        for (std::int32_t i = 0; i < count; ++i) {
            TCatObject* entry = Cat.entries.at(i);
            if (entry != nullptr && entry->DeleteMark == 1) marked.push_back(entry);
        }
    } catch (const std::bad_alloc&) {
        owner_.reporter().ReportMessage(kMsgNoMemory, "");
        return;
    }
    setDeleteMarks(marked, false);
}

void TCatWindow::ShowEntryState() {
    View& view = owner_.view();
    if (const TCatObject* entry = CurrentEntry()) {
        State.CurSession = entry->SessionNo;
        State.CurLibNo = entry->LibNo;
        if (entry->DeleteMark == 0 || entry->DeleteMark == 1) {
            bool marked = entry->DeleteMark == 1;
            owner_.setMenuEnabled(kCmdMarkDelete, true);
            owner_.setMenuChecked(kCmdMarkDelete, marked);
            view.setButtonDown(kCmdMarkDelete, marked);
            view.setButtonEnabled(kCmdMarkDelete, true);
        }
        bool requested = entry->DownloadMark == 2;
        bool marked = entry->DownloadMark != 0;
        owner_.setMenuEnabled(kCmdMarkDownload, !requested);
        owner_.setMenuChecked(kCmdMarkDownload, marked);
        view.setButtonDown(kCmdMarkDownload, marked);
        view.setButtonEnabled(kCmdMarkDownload, !requested);
    } else {
        State.CurSession = 0;
        State.CurLibNo = 0;
    }
    bool empty = Cat.entries.isEmpty();
    view.setStatusText(kStatusCountBox, kStatusCurrentItem,
                       empty ? "0" : std::to_string(static_cast<long long>(State.CurIndex) + 1));
    if (empty) State.CurSession = 0;
    view.setStatusText(kStatusSessionBox, kStatusCurrentItem, SessionText(Cat, State.CurSession));
    view.setStatusText(kStatusLibraryBox, kStatusCurrentItem, LibraryName(Cat, State.CurLibNo));
}

void TCatWindow::ShowEntryCount() {
    owner_.view().setStatusText(kStatusCountBox, kStatusTotalItem,
                                std::to_string(Cat.entries.count()));
}

void TCatWindow::ShowSessionCount() {
    if (Cat.entries.isEmpty()) Cat.SessionCounter = 0;
    owner_.view().setStatusText(kStatusSessionBox, kStatusTotalItem,
                                SessionText(Cat, Cat.SessionCounter));
}

void TCatWindow::sessionCounterChanged() { ShowSessionCount(); }
void TCatWindow::entryCountChanged() { ShowEntryCount(); }
void TCatWindow::libraryChanged() {
    owner_.view().setStatusText(kStatusLibraryBox, kStatusCurrentItem,
                                LibraryName(Cat, Cat.RunningLibNo));
}

// ---- Close check ------------------------------------------------------------------------

bool TCatWindow::CanClose() {
    if (State.Reading || State.SaveBusy || State.SortBusy) return false;
    MessageReporter& reporter = owner_.reporter();
    if (State.DownloadCount > 0) {
        owner_.view().focusMainWindow();
        reporter.ReportMessage(kMsgDownloadMarked, "");
        if (reporter.LastAnswer == kAnswerCancel) return false;
        if (reporter.LastAnswer == kAnswerYes) {
            State.SaveBusy = 1;
            // The dialog decides: written, cancelled or failed, the close goes on to the
            // deletion marks; entries still marked keep nothing back from closing.
            owner_.sendCommand(kCmdWriteDL);
            State.SaveBusy = 0;
        }
    }
    // What the last save wrote is on disk already: asking again would only write it again.
    if (State.DeleteCount > 0 && !savedAsShown()) {
        owner_.view().focusMainWindow();
        reporter.ReportMessage(kMsgDeleteMarked, "");
        if (reporter.LastAnswer == kAnswerCancel) return false;
        if (reporter.LastAnswer == kAnswerYes) {
            bool save = true;
            if (owner_.suspectedCorruption()) {
                reporter.ReportMessage(kMsgSuspectedCorruption, "");
                if (reporter.LastAnswer == kAnswerCancel) return false;
                save = reporter.LastAnswer != kAnswerNo;
            }
            if (save) {
                State.SaveBusy = 1;
                bool written = owner_.saveCatalog();
                State.SaveBusy = 0;
                if (!written) {
                    reporter.ReportMessage(kMsgWriteFailed, "");
                    if (reporter.LastAnswer != kAnswerYes) return false;
                }
            }
        }
    }
    return true;
}

// ---- What is on disk ----------------------------------------------------------------------

std::vector<const TCatObject*> TCatWindow::savedState() const {
    // The entries marked for deletion: a sort moves them, so by identity, in order of their
    // address. (An append adds unmarked entries; savedCount_ sees those.)
    std::vector<const TCatObject*> marks;
    const std::int32_t count = Cat.entries.count();
    for (std::int32_t i = 0; i < count; ++i) {
        const TCatObject* entry = Cat.entries.at(i);
        if (entry && entry->DeleteMark != 0) marks.push_back(entry);
    }
    std::sort(marks.begin(), marks.end());
    return marks;
}

bool TCatWindow::savedAsShown() const {
    if (!saved_ || savedCount_ != Cat.entries.count() || savedMarks_ != savedState()) return false;
    // Someone else's change of the file makes what is on disk no longer this save.
    FileStatus now;
    FileSystem& fs = owner_.fileSystem();
    return fs.status(owner_.currentFile(), now) == 0 && SameVersion(now, diskStatus_);
}

bool TCatWindow::BackupMadeFor(const std::string& target) const {
    if (backupMadeFor_.empty()) return false;
    return target == backupMadeFor_ || owner_.fileSystem().sameFile(target, backupMadeFor_);
}

void TCatWindow::Saved(const std::string& target, bool backupMade) {
    FileSystem& fs = owner_.fileSystem();
    // The first save to a name made its backup; a save elsewhere (Save As) starts anew there.
    if (!BackupMadeFor(target)) backupMadeFor_ = backupMade ? target : std::string();
    if (fs.status(target, diskStatus_) != 0) diskStatus_ = FileStatus{};
    saved_ = true;
    savedCount_ = Cat.entries.count();
    savedMarks_ = savedState();
}

// ---- Opening a catalog ------------------------------------------------------------------

void TCatWindow::resetCounts() {
    setCurrent(0);
    State.DownloadCount = 0;
    State.DeleteCount = 0;
    Cat.SessionCounter = 0;
    Cat.EntriesSinceBreak = 0;
}

void TCatWindow::showAll() {
    ShowEntryState();
    ShowEntryCount();
    ShowSessionCount();
    SetScrollRanges();
}

void TCatWindow::setSortCheckMarks() {
    for (int order = kSortStandard; order <= kSortLibrary; ++order) {
        owner_.setMenuChecked(kCmdSortStandard + order, order == State.SortOrder);
    }
}

void TCatWindow::openFailed(bool append, const std::string& remembered, std::int32_t oldIndex) {
    View& view = owner_.view();
    // A cancelled or out-of-memory read empties every array, the old entries included; such
    // an append leaves nothing to keep, and keeping the old name would let Save overwrite
    // the catalog with nothing.
    if (append && !Cat.entries.isEmpty()) {
        if (owner_.tapcis()) {
            // Take back the session this open added; but when the reader has already
            // taken back the closing header's count, the counter must not fall below the
            // last session loaded, or the next append would merge into it.
            std::int32_t last = Cat.entries.at(Cat.entries.count() - 1)->SessionNo;
            Cat.SessionCounter = std::max(Cat.SessionCounter - 1, last);
        }
        // An append that added nothing would leave the index past the end and the window
        // blank; the entry shown before the read is shown again instead.
        if (!isValid(State.CurIndex)) setCurrent(oldIndex);
        owner_.setCurrentFile(remembered);
        showAll();
        State.Reading = 0;
        readEnded();
        view.repaintCatalog();
        return;
    }
    Cat.emptyAll();
    resetCounts();
    owner_.setCurrentFile("");
    showAll();
    owner_.EnableCatalogCommands(false);
    State.Reading = 0;
    readEnded();
    view.repaintCatalog();
}

void TCatWindow::readEnded() {
    notify([this](CatWindowListener& l) { l.busyChanged(Busy()); });
    notify([](CatWindowListener& l) { l.entriesReset(); });
}

void TCatWindow::OpenCatalog(const std::string& fileName, std::optional<bool> tapcis) {
    FileSystem& fs = owner_.fileSystem();
    MessageReporter& reporter = owner_.reporter();
    View& view = owner_.view();
    bool append = State.AppendMode == 1;
    State.AppendMode = 0;

    // A directory is no catalog: it fails here, before the close check could let the user
    // give up the loaded catalog for a read that cannot succeed.
    if (!fs.exists(fileName) || fs.isDirectory(fileName)) {
        ReportMissingFile(fs, reporter, fileName);
        return;
    }

    std::string remembered;
    std::int32_t oldIndex = State.CurIndex;
    if (!append) {
        if (!CanClose()) return;
        owner_.setLoadedType(tapcis);
        Cat.emptyAll();
        State.Reading = 1;
        notify([this](CatWindowListener& l) { l.busyChanged(Busy()); });
        notify([](CatWindowListener& l) { l.entriesReset(); });
        view.repaintCatalog();
        view.setScrollPos(0, 0);
        resetCounts();
        // The totals too: otherwise the old catalog's count and last session would stand
        // beside the empty window until the reader's first refresh, or for good when the
        // read fails before it.
        showAll();
    } else {
        State.Reading = 1;
        notify([this](CatWindowListener& l) { l.busyChanged(Busy()); });
        // Appended entries must follow the old ones in reading order.
        owner_.sendCommand(kCmdSortStandard);
        // The sort may have moved the entries and made another one current; a failed append
        // falls back to what the window showed after the sort, not to a slot of the old order.
        oldIndex = State.CurIndex;
        setCurrent(Cat.entries.count());
        if (owner_.tapcis()) Cat.SessionCounter += 1;
        remembered = owner_.currentFile();
    }

    // The name is kept absolute: opening makes the catalog's directory current, after which
    // a relative name would point elsewhere, and Save or a recent-file entry would miss it.
    const std::string name = AbsolutePath(fileName, fs.currentDirectory());
    owner_.setCurrentFile(name);
    if (!append) {
        // Taken before the read: a change while it reads shows as a change at the next save.
        if (fs.status(name, diskStatus_) != 0) diskStatus_ = FileStatus{};
        backupMadeFor_.clear();
        saved_ = false;
        savedMarks_.clear();
    }

    // Entries before the first library header belong to the current entry's library (an
    // append continues the library shown; a fresh open starts from 0).
    Cat.RunningLibNo = State.CurLibNo;
    ReaderEnv env{owner_.host(),
                  reporter,
                  fs,
                  owner_.tapcis(),
                  owner_.sectionDir(),
                  owner_.suspectedCorruption(),
                  this};
    if (!ReadCatalog(Cat, env, name)) {
        openFailed(append, remembered, oldIndex);
        return;
    }

    State.SearchHit = 0;
    State.Reading = 0;
    State.SaveBusy = 0;
    State.SortBusy = 0;
    if (!append) State.SortOrder = kSortStandard;
    readEnded();
    std::int32_t count = Cat.entries.count();
    for (std::int32_t i = 0; i < count; ++i) {
        if (Cat.entries.at(i)->SessionNo == Cat.SessionCounter) {
            setCurrent(i);
            break;
        }
    }
    // The new current entry is shown from its top-left corner, as after any other move.
    if (append) view.setScrollPos(0, 0);
    showAll();
    if (append) owner_.setCurrentFile(remembered);
    view.repaintCatalog();
    ChangeToFileDirectory(fs, reporter, owner_.currentFile());
    owner_.AddRecentFile();
    if (!append) owner_.EnableCatalogCommands(true);
    setSortCheckMarks();
}

}  // namespace shelvo
