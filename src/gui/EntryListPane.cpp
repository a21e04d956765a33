#include "EntryListPane.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "EntryListModel.h"
#include "QtText.h"

namespace shelvo {

namespace {

// One slice of filtering: long enough to get on, short enough that the next keystroke is
// seen at once.
constexpr qint64 kSliceMilliseconds = 12;
constexpr std::int32_t kSliceStep = 4096;

// The list's name for a key the table would move with.
ListInput listInputOf(const QKeyEvent* key) {
    switch (key->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Left:
        case Qt::Key_Right:
            return ListInput::Arrow;
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            return ListInput::Page;
        case Qt::Key_Home:
        case Qt::Key_End:
            return ListInput::Edge;
        default:
            return ListInput::Other;
    }
}

// Keys the table moves with itself while it has the focus, although the window binds them
// to the entry view.
bool isTableKey(const QKeyEvent* key) {
    if (key->modifiers() & Qt::AltModifier) return false;
    return ListTakesKey(listInputOf(key), (key->modifiers() & Qt::ShiftModifier) != 0);
}

bool isInput(QEvent::Type type) {
    switch (type) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
            return true;
        default:
            return false;
    }
}

}  // namespace

EntryListPane::EntryListPane(TCatWindow& window, std::function<void(int)> dispatch,
                             QColor deleteColor, QColor downloadColor, QWidget* parent)
    : QWidget(parent),
      window_(window),
      dispatch_(std::move(dispatch)),
      list_(std::make_unique<EntryList>(window)) {
    setObjectName(QStringLiteral("entryListPane"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    filter_ = new QLineEdit(this);
    filter_->setObjectName(QStringLiteral("entryFilter"));
    filter_->setPlaceholderText(QStringLiteral("Filter (Ctrl+L)"));
    filter_->setClearButtonEnabled(true);
    filter_->installEventFilter(this);
    // Taken by a click or Ctrl+L only: a focus Qt hands on by itself (at start, after a
    // progress window) would otherwise land here, where Del, Ctrl+C and Ctrl+End edit text.
    filter_->setFocusPolicy(Qt::ClickFocus);
    // Smart case unless this is on: what people type in lower case finds either case.
    case_ = new QToolButton(this);
    case_->setObjectName(QStringLiteral("entryFilterCase"));
    case_->setText(QStringLiteral("Aa"));
    case_->setCheckable(true);
    case_->setFocusPolicy(Qt::NoFocus);
    case_->setToolTip(
        QStringLiteral("Match Case: on, the filter matches case; off, it ignores case unless "
                       "the text holds a capital letter"));
    auto* box = new QHBoxLayout;
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(2);
    box->addWidget(filter_, 1);
    box->addWidget(case_);
    layout->addLayout(box);

    model_ = new EntryListModel(*list_, deleteColor, downloadColor, this);
    table_ = new QTableView(this);
    table_->setObjectName(QStringLiteral("entryTable"));
    table_->setModel(model_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setWordWrap(false);
    table_->setShowGrid(false);
    table_->setContextMenuPolicy(Qt::CustomContextMenu);
    // Tab leaves the list; walking its cells would only change the current entry.
    table_->setTabKeyNavigation(false);
    // Rows of one height: the view then finds any row by arithmetic, however many there are.
    QHeaderView* rows = table_->verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(table_->fontMetrics().height() + 4);
    QHeaderView* header = table_->horizontalHeader();
    header->setSectionsClickable(true);
    header->setHighlightSections(false);
    header->setStretchLastSection(false);
    header->setSortIndicatorShown(false);
    // Widths for a first start, in average characters: a DOS name, a date, a size, a
    // library's name, a title, the marks.
    const int character = table_->fontMetrics().averageCharWidth();
    const int firstWidths[kEntryColumnCount] = {14, 11, 9, 16, 30, 6};
    for (int i = 0; i < kEntryColumnCount; ++i) {
        header->resizeSection(i, firstWidths[i] * character + 8);
    }
    // The marks stand first, where the pane's width never hides them; the columns keep their
    // numbers (the widths kept in the settings follow them).
    header->moveSection(static_cast<int>(EntryColumn::Marks), 0);
    table_->installEventFilter(this);
    table_->viewport()->installEventFilter(this);
    layout->addWidget(table_, 1);
    // The count under the rows as well: the status bar's last box is cut off in a narrow
    // window, the pane's own line is not.
    count_ = new QLabel(this);
    count_->setObjectName(QStringLiteral("entryCount"));
    count_->hide();
    layout->addWidget(count_);

    filterTimer_.setSingleShot(true);
    filterTimer_.setInterval(0);
    connect(&filterTimer_, &QTimer::timeout, this, &EntryListPane::runFilterSlice);
    connect(filter_, &QLineEdit::textChanged, this, &EntryListPane::filterEdited);
    connect(filter_, &QLineEdit::returnPressed, this, &EntryListPane::filterReturn);
    connect(case_, &QToolButton::toggled, this, [this](bool on) {
        list_->setMatchCase(on);
        if (list_->filtering()) filterTimer_.start();
    });
    connect(model_, &EntryListModel::rowsWereReset, this, &EntryListPane::rowsWereReset);
    connect(model_, &EntryListModel::currentRowMoved, this, &EntryListPane::selectRow);
    connect(model_, &EntryListModel::busyToggled, this, &EntryListPane::setBusy);
    connect(
        table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this](const QModelIndex& current, const QModelIndex&) { tableCurrentChanged(current); });
    connect(header, &QHeaderView::sectionClicked, this, &EntryListPane::headerClicked);
    connect(table_, &QWidget::customContextMenuRequested, this, &EntryListPane::showContextMenu);
    rowsWereReset();
}

EntryListPane::~EntryListPane() {
    // The model goes with the pane's children; it must not hear from the list any more.
    delete table_;
    delete model_;
    model_ = nullptr;
}

void EntryListPane::focusFilter() {
    filter_->setFocus(Qt::ShortcutFocusReason);
    filter_->selectAll();
}

void EntryListPane::clearFilter() {
    filter_->clear();
    finishFilter();
}

QString EntryListPane::shownText() const { return fromProgramText(list_->shownText()); }

bool EntryListPane::tableHasFocus() const { return table_->hasFocus(); }

// ---- Filter ---------------------------------------------------------------------------------

void EntryListPane::filterEdited(const QString& text) {
    returnPending_ = false;
    list_->setFilter(toProgramText(text));
    if (list_->filtering()) {
        filterTimer_.start();
    } else {
        filterTimer_.stop();
    }
}

void EntryListPane::runFilterSlice() {
    if (busy_) return;  // started again when the window is idle
    QElapsedTimer clock;
    clock.start();
    while (!list_->filterStep(kSliceStep)) {
        if (clock.elapsed() >= kSliceMilliseconds) {
            filterTimer_.start();
            return;
        }
    }
}

void EntryListPane::finishFilter() {
    filterTimer_.stop();
    if (!busy_) list_->filterStep(0);
}

// A run still going on is not waited for (the window would stop answering): its first row
// becomes current when it ends, unless the text changes before.
void EntryListPane::filterReturn() {
    if (list_->filtering()) {
        returnPending_ = true;
        if (!filterTimer_.isActive()) filterTimer_.start();
        return;
    }
    showFirstRow();
}

void EntryListPane::showFirstRow() {
    returnPending_ = false;
    const std::int32_t first = list_->entryAt(0);
    if (first < 0) {
        QApplication::beep();
        return;
    }
    window_.ShowEntry(first);
    table_->setFocus(Qt::OtherFocusReason);
}

// ---- Rows and the current entry -------------------------------------------------------------

QModelIndex EntryListPane::rowIndex(int row) const {
    return model_->index(row, static_cast<int>(EntryColumn::Marks));
}

void EntryListPane::rowsWereReset() {
    anchor_ = -1;
    updateSortIndicator();
    const QString shown = shownText();
    count_->setText(shown);
    count_->setVisible(!shown.isEmpty());
    emit shownTextChanged(shown);
    if (list_->filtering()) {
        if (!filterTimer_.isActive()) filterTimer_.start();
    } else if (returnPending_) {
        // Not from within the list's own call: the rows are complete once it returns.
        QTimer::singleShot(0, this, [this] {
            if (returnPending_ && !list_->filtering()) showFirstRow();
        });
    }
}

void EntryListPane::selectRow(int row) {
    syncing_ = true;
    QItemSelectionModel* selection = table_->selectionModel();
    if (row < 0) {
        selection->clearSelection();
        selection->clearCurrentIndex();
        anchor_ = -1;
    } else if (selection->currentIndex().row() == row) {
        // The table made this row current itself (a click, Ctrl+click, Shift+click, a key):
        // the selection is what the person made it, several rows included.
        table_->scrollTo(selection->currentIndex());
    } else {
        // The current entry moved elsewhere (the entry view's keys, a session move, a search, a
        // sort): its row becomes the only selected one.
        const QModelIndex index = rowIndex(row);
        selection->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        selectAlone(index);
        anchor_ = row;
        table_->scrollTo(index);
    }
    syncing_ = false;
}

// The table's current row is the anchor a Shift+click or Shift+arrow extends from; the view
// sets it to the row it makes current (whatever it selected with the modifiers held), and the
// selection is then this row alone.
void EntryListPane::selectAlone(const QModelIndex& index) {
    const bool was = syncing_;
    syncing_ = true;
    table_->selectionModel()->select(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    syncing_ = was;
}

void EntryListPane::tableCurrentChanged(const QModelIndex& current) {
    if (syncing_ || !current.isValid()) return;
    // The table moved by itself: it keeps the rows it selected only when the person extended
    // the selection on purpose (a Ctrl+arrow, for one, would leave the old rows selected).
    const bool shift = inputShift_;
    const bool ctrl = inputCtrl_;
    const ListSelection kept = SelectionAfter(input_, shift, ctrl);
    input_ = ListInput::Other;
    inputShift_ = inputCtrl_ = false;
    if (kept == ListSelection::CurrentAlone) selectAlone(current);
    // A Shift+click or Shift key extends from here: the row a move selected alone, or the row
    // a Ctrl+click added or took away.
    if (kept == ListSelection::CurrentAlone || (ctrl && !shift)) anchor_ = current.row();
    const std::int32_t index = list_->entryAt(current.row());
    if (!window_.ShowEntry(index)) selectRow(list_->currentRow());
}

void EntryListPane::noteInput(QObject* watched, const QEvent* event) {
    ListInput input = ListInput::Other;
    Qt::KeyboardModifiers mods;
    if (watched == table_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        input = listInputOf(key);
        mods = key->modifiers();
    } else if ((event->type() == QEvent::MouseButtonPress ||
                event->type() == QEvent::MouseButtonDblClick ||
                event->type() == QEvent::MouseMove) &&
               watched == table_->viewport()) {
        const auto* mouse = static_cast<const QMouseEvent*>(event);
        if (event->type() == QEvent::MouseMove) {
            if (!(mouse->buttons() & Qt::LeftButton)) return;
            input = ListInput::Drag;
        } else {
            input = ListInput::Click;
        }
        mods = mouse->modifiers();
    } else {
        return;
    }
    input_ = input;
    inputShift_ = (mods & Qt::ShiftModifier) != 0;
    inputCtrl_ = (mods & Qt::ControlModifier) != 0;
}

// ---- Order ----------------------------------------------------------------------------------

void EntryListPane::headerClicked(int section) {
    if (busy_ || section < 0 || section >= kEntryColumnCount) return;
    const auto column = static_cast<EntryColumn>(section);
    if (const int command = EntryList::sortCommandFor(column)) {
        list_->showCatalogOrder();
        dispatch_(command);
    } else {
        list_->sortByValue(column);
    }
    updateSortIndicator();
}

void EntryListPane::updateSortIndicator() {
    QHeaderView* header = table_->horizontalHeader();
    const int column = list_->sortColumn();
    header->setSortIndicatorShown(column >= 0);
    if (column >= 0) {
        header->setSortIndicator(
            column, list_->sortDescending() ? Qt::DescendingOrder : Qt::AscendingOrder);
    }
}

// ---- Marks ----------------------------------------------------------------------------------

std::vector<std::int32_t> EntryListPane::selectedRows() const {
    std::vector<std::int32_t> rows;
    for (const QModelIndex& index : table_->selectionModel()->selectedRows()) {
        rows.push_back(index.row());
    }
    std::sort(rows.begin(), rows.end());
    if (rows.empty() && list_->currentRow() >= 0) rows.push_back(list_->currentRow());
    return rows;
}

bool EntryListPane::markSelected(MarkKind kind) {
    if (busy_ || window_.Busy()) return false;
    const std::vector<std::int32_t> entries = list_->entriesOf(selectedRows());
    if (entries.empty()) return false;
    window_.ToggleMarks(entries, kind);
    return true;
}

void EntryListPane::showContextMenu(const QPoint& at) {
    if (busy_ || list_->rowCount() == 0) return;
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("entryListMenu"));
    QAction* download = menu.addAction(QStringLiteral("&Download\tIns"));
    download->setObjectName(QStringLiteral("listMarkDownload"));
    QAction* del = menu.addAction(QStringLiteral("D&elete\tDel"));
    del->setObjectName(QStringLiteral("listMarkDelete"));
    connect(download, &QAction::triggered, this, [this] { markSelected(MarkKind::Download); });
    connect(del, &QAction::triggered, this, [this] { markSelected(MarkKind::Delete); });
    menu.exec(table_->viewport()->mapToGlobal(at));
}

void EntryListPane::setMarkColors(QColor deleteColor, QColor downloadColor) {
    model_->setMarkColors(deleteColor, downloadColor);
    table_->viewport()->update();
}

// ---- Busy, keys -----------------------------------------------------------------------------

void EntryListPane::setBusy(bool busy) {
    if (busy_ == busy) return;
    busy_ = busy;
    // Nothing half read or half sorted is painted; the picture before stays until the end.
    table_->setUpdatesEnabled(!busy);
    if (!busy && list_->filtering()) filterTimer_.start();
}

bool EntryListPane::eventFilter(QObject* watched, QEvent* event) {
    if (busy_ && isInput(event->type())) return true;
    noteInput(watched, event);
    if (event->type() == QEvent::MouseButtonPress && watched == table_->viewport()) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QModelIndex at = table_->indexAt(mouse->position().toPoint());
        if (mouse->button() == Qt::LeftButton && (mouse->modifiers() & Qt::ShiftModifier) &&
            at.isValid()) {
            table_->setFocus(Qt::MouseFocusReason);
            extendTo(at.row(), (mouse->modifiers() & Qt::ControlModifier) != 0);
            ownPress_ = true;
            return true;
        }
    }
    // The rest of a Shift+click the pane made is its own too: the table, which never saw the
    // press, would select from the place of its last one on a move of the held button.
    if (ownPress_ && watched == table_->viewport() &&
        (event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonRelease)) {
        if (event->type() == QEvent::MouseButtonRelease) ownPress_ = false;
        return true;
    }
    if (watched == table_ && event->type() == QEvent::KeyPress &&
        moveByKey(static_cast<QKeyEvent*>(event))) {
        return true;
    }
    if (watched == table_ && event->type() == QEvent::ShortcutOverride) {
        // The table moves among its rows itself; the window's keys for the entry view would
        // take these keys away from it.
        if (isTableKey(static_cast<QKeyEvent*>(event))) {
            event->accept();
            return true;
        }
    }
    // Ins is the window's Download key; typed in the filter box it is the box's (and does
    // nothing there), never a mark on an entry the person is not looking at.
    if (watched == filter_ && event->type() == QEvent::ShortcutOverride &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Insert) {
        event->accept();
        return true;
    }
    if (watched == filter_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        clearFilter();
        table_->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// The row keys whose selection the pane makes itself. Home and End go to the first and last
// row (the table would go to the first and last column, of no use where whole rows are
// selected), with Ctrl as without. With Shift, Home, End, Up and Down select from the anchor to
// there (with Ctrl as well, added to the rows selected before): the table's own anchor is not
// moved by the moves the pane makes, and would start the selection at a row left long ago.
// Shift with Left or Right would do the same and does nothing.
bool EntryListPane::moveByKey(const QKeyEvent* key) {
    if (key->modifiers() & Qt::AltModifier) return false;
    const bool shift = (key->modifiers() & Qt::ShiftModifier) != 0;
    const bool edge = key->key() == Qt::Key_Home || key->key() == Qt::Key_End;
    const bool arrow = key->key() == Qt::Key_Up || key->key() == Qt::Key_Down;
    const bool sideways = key->key() == Qt::Key_Left || key->key() == Qt::Key_Right;
    if (!edge && !(shift && (arrow || sideways))) return false;
    const int rows = model_->rowCount();
    if (rows == 0 || sideways) return true;
    const QModelIndex current = table_->selectionModel()->currentIndex();
    int to = 0;
    if (key->key() == Qt::Key_End) {
        to = rows - 1;
    } else if (arrow) {
        const int from = current.isValid() ? current.row() : 0;
        to = std::clamp(from + (key->key() == Qt::Key_Down ? 1 : -1), 0, rows - 1);
    }
    if (shift) {
        extendTo(to, (key->modifiers() & Qt::ControlModifier) != 0);
    } else {
        // Through the view, which takes the row as its own anchor too; the selection then
        // follows the current row alone.
        const QModelIndex target = rowIndex(to);
        table_->setCurrentIndex(target);
        selectAlone(target);
        table_->scrollTo(target);
    }
    return true;
}

// A Shift+click's or a Shift key's selection: the rows from the anchor to row, in place of the
// rows selected before or (add) besides them; row becomes current.
void EntryListPane::extendTo(int row, bool add) {
    const int rows = model_->rowCount();
    const int current = table_->selectionModel()->currentIndex().row();
    const int from = anchor_ >= 0 && anchor_ < rows ? anchor_ : std::max(0, current);
    QItemSelectionModel* selection = table_->selectionModel();
    selection->select(QItemSelection(model_->index(std::min(from, row), 0),
                                     model_->index(std::max(from, row), 0)),
                      (add ? QItemSelectionModel::Select : QItemSelectionModel::ClearAndSelect) |
                          QItemSelectionModel::Rows);
    anchor_ = from;
    selection->setCurrentIndex(rowIndex(row), QItemSelectionModel::NoUpdate);
    table_->scrollTo(rowIndex(row));
}

// ---- Widths ---------------------------------------------------------------------------------

std::vector<int> EntryListPane::columnWidths() const {
    std::vector<int> widths;
    for (int i = 0; i < kEntryColumnCount; ++i) {
        widths.push_back(table_->horizontalHeader()->sectionSize(i));
    }
    return widths;
}

void EntryListPane::setColumnWidths(const std::vector<int>& widths) {
    for (int i = 0; i < kEntryColumnCount && i < static_cast<int>(widths.size()); ++i) {
        if (widths[i] > 0) table_->horizontalHeader()->resizeSection(i, widths[i]);
    }
}

}  // namespace shelvo
