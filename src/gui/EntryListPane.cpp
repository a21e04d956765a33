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

// Keys the table moves with itself while it has the focus, although the window binds them
// to the entry view.
bool isTableKey(const QKeyEvent* key) {
    const Qt::KeyboardModifiers mods =
        key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (mods & Qt::AltModifier) return false;
    switch (key->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_Left:
        case Qt::Key_Right:
            return true;
        default:
            return false;
    }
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

void EntryListPane::rowsWereReset() {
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
    } else if (selection->currentIndex().row() == row) {
        // The table made this row current itself (a click, Ctrl+click, Shift+click, a key):
        // the selection is what the person made it, several rows included.
        table_->scrollTo(selection->currentIndex());
    } else {
        // The current entry moved elsewhere (the entry view's keys, a search, a sort): its row
        // becomes the only selected one.
        const QModelIndex index = model_->index(row, 0);
        selection->setCurrentIndex(index,
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        table_->scrollTo(index);
    }
    syncing_ = false;
}

void EntryListPane::tableCurrentChanged(const QModelIndex& current) {
    if (syncing_ || !current.isValid()) return;
    const std::int32_t index = list_->entryAt(current.row());
    if (!window_.ShowEntry(index)) selectRow(list_->currentRow());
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
    if (watched == table_ && event->type() == QEvent::KeyPress &&
        extendToEnd(static_cast<QKeyEvent*>(event))) {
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

// Home and End go to the first and last row (the table would go to the first and last column,
// of no use where whole rows are selected), with Ctrl as without; with Shift they select from
// the current row to there (the table itself selects nothing with Ctrl held).
bool EntryListPane::extendToEnd(const QKeyEvent* key) {
    const Qt::KeyboardModifiers mods =
        key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (mods & Qt::AltModifier) return false;
    if (key->key() != Qt::Key_Home && key->key() != Qt::Key_End) return false;
    const int rows = model_->rowCount();
    if (rows == 0) return true;
    QItemSelectionModel* selection = table_->selectionModel();
    const int from = selection->currentIndex().isValid() ? selection->currentIndex().row() : 0;
    const int to = key->key() == Qt::Key_End ? rows - 1 : 0;
    const int column = std::max(0, selection->currentIndex().column());
    const QModelIndex target = model_->index(to, column);
    if (mods & Qt::ShiftModifier) {
        selection->select(QItemSelection(model_->index(std::min(from, to), 0),
                                         model_->index(std::max(from, to), 0)),
                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
        selection->setCurrentIndex(target, QItemSelectionModel::NoUpdate);
    } else {
        selection->setCurrentIndex(target,
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    table_->scrollTo(target);
    return true;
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
