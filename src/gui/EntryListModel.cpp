/*
 * Presents core's EntryList as a six-column table for Qt views and turns the list's observer calls
 * into Qt signals. The model registers itself as the list's observer when built and unregisters
 * when destroyed, so the list must outlive it. Cells are read from the list at each request, and
 * only the Marks column gets colour, tooltip and centring.
 */
#include "EntryListModel.h"

#include "QtText.h"

namespace shelvo {

namespace {
// Indexed by column number; headerData gives them only for horizontal headers in the display role.
const char* const kHeaders[kEntryColumnCount] = {"File",    "Date",  "Size",
                                                 "Library", "Title", "Marks"};
}  // namespace

EntryListModel::EntryListModel(EntryList& list, QColor deleteColor, QColor downloadColor,
                               QObject* parent)
    : QAbstractTableModel(parent),
      list_(list),
      deleteColor_(deleteColor),
      downloadColor_(downloadColor) {
    list_.setObserver(this);
}

EntryListModel::~EntryListModel() { list_.setObserver(nullptr); }

void EntryListModel::setMarkColors(QColor deleteColor, QColor downloadColor) {
    deleteColor_ = deleteColor;
    downloadColor_ = downloadColor;
}

int EntryListModel::rowCount(const QModelIndex& parent) const {
    // A valid parent gets no rows: the table is flat.
    return parent.isValid() ? 0 : list_.rowCount();
}

int EntryListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kEntryColumnCount;
}

QVariant EntryListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const auto column = static_cast<EntryColumn>(index.column());
    if (column == EntryColumn::Marks) {
        const std::int16_t del = list_.deleteMark(index.row());
        const std::int16_t dl = list_.downloadMark(index.row());
        switch (role) {
            case Qt::DisplayRole: {
                // Small symbols: a cross for Delete, an arrow for Download, a tick for a
                // file already requested.
                QString marks;
                // Delete mark 1 adds the cross; download mark 1 adds the arrow, 2 the tick, so a
                // row can show two symbols.
                if (del == 1) marks += QChar(0x2715);
                if (dl == 1) marks += QChar(0x2193);
                if (dl == 2) marks += QChar(0x2713);
                return marks;
            }
            case Qt::ToolTipRole: {
                QStringList names;
                if (del == 1) names << QStringLiteral("Delete");
                if (dl == 1) names << QStringLiteral("Download");
                if (dl == 2) names << QStringLiteral("Requested");
                return names.join(QStringLiteral(", "));
            }
            case Qt::ForegroundRole:
                // A row with both marks takes the Delete colour; either download value takes the
                // Download colour.
                if (del == 1) return deleteColor_;
                if (dl != 0) return downloadColor_;
                return {};
            case Qt::TextAlignmentRole:
                return int(Qt::AlignCenter);
            default:
                return {};
        }
    }
    if (role == Qt::DisplayRole) {
        // Every other column gives only its text, converted from the program's text.
        return fromProgramText(list_.cellText(index.row(), column));
    }
    if (role == Qt::TextAlignmentRole && column == EntryColumn::Size) {
        return int(Qt::AlignRight | Qt::AlignVCenter);
    }
    return {};
}

QVariant EntryListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    if (section < 0 || section >= kEntryColumnCount) return {};
    return QString::fromLatin1(kHeaders[section]);
}

void EntryListModel::rowsReset() {
    // An empty begin/end pair makes every view drop its indexes and read the row count and cells
    // afresh; the signal follows so listeners see the new rows.
    beginResetModel();
    endResetModel();
    emit rowsWereReset();
}

void EntryListModel::rowsChanged(std::int32_t first, std::int32_t last) {
    const int marks = static_cast<int>(EntryColumn::Marks);
    // Only the Marks column of rows first to last is reported changed.
    emit dataChanged(index(first, marks), index(last, marks));
}

void EntryListModel::currentRowChanged(std::int32_t row) { emit currentRowMoved(int(row)); }

void EntryListModel::busyChanged(bool busy) { emit busyToggled(busy); }

}  // namespace shelvo
