#include "EntryListPane.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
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
    layout->addWidget(filter_);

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
    table_->installEventFilter(this);
    table_->viewport()->installEventFilter(this);
    layout->addWidget(table_, 1);

    filterTimer_.setSingleShot(true);
    filterTimer_.setInterval(0);
    connect(&filterTimer_, &QTimer::timeout, this, &EntryListPane::runFilterSlice);
    connect(filter_, &QLineEdit::textChanged, this, &EntryListPane::filterEdited);
    connect(filter_, &QLineEdit::returnPressed, this, &EntryListPane::filterReturn);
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

void EntryListPane::filterReturn() {
    finishFilter();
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
    emit shownTextChanged(shownText());
    if (list_->filtering() && !filterTimer_.isActive()) filterTimer_.start();
}

void EntryListPane::selectRow(int row) {
    syncing_ = true;
    QItemSelectionModel* selection = table_->selectionModel();
    if (row < 0) {
        selection->clearSelection();
        selection->clearCurrentIndex();
    } else {
        const QModelIndex index = model_->index(row, 0);
        // The current row stays the only selected one unless the person extends it himself.
        if (!selection->isSelected(index) || selection->selectedRows().size() != 1) {
            selection->setCurrentIndex(
                index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        } else {
            selection->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        }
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
    if (watched == table_ && event->type() == QEvent::ShortcutOverride) {
        // The table moves among its rows itself; the window's keys for the entry view would
        // take these keys away from it.
        if (isTableKey(static_cast<QKeyEvent*>(event))) {
            event->accept();
            return true;
        }
    }
    if (watched == filter_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        clearFilter();
        table_->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return QWidget::eventFilter(watched, event);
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
