/*
 * Presents ArchiveResults as a flat six-column table. Rows and columns exist only under the
 * invalid root index, and each cell is built from the row record when the view asks for it. clear
 * and add wrap their changes to results_ in Qt's reset and insert notifications, so attached views
 * stay in step; changing results_ any other way leaves those views unaware of it.
 */
#include "ArchiveSearchModel.h"

#include "QtText.h"

namespace shelvo {

ArchiveSearchModel::ArchiveSearchModel(ArchiveResults& results, QObject* parent)
    : QAbstractTableModel(parent), results_(results) {}

int ArchiveSearchModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(results_.size());
}

int ArchiveSearchModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ArchiveSearchModel::data(const QModelIndex& index, int role) const {
    // Rows past the end give an empty value instead of reading beyond the results.
    if (!index.isValid() || static_cast<std::size_t>(index.row()) >= results_.size()) return {};
    // Only Size is right-aligned, and this is answered before the role filter below, which would
    // otherwise reject the alignment role.
    if (role == Qt::TextAlignmentRole && index.column() == Size) {
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    }
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
    const ArchiveResults::Row row = results_.row(static_cast<std::size_t>(index.row()));
    switch (index.column()) {
        case Catalog:
            // Catalog shows the relative path and gives the full path as its tooltip; the other
            // columns give the same text for both roles.
            return role == Qt::ToolTipRole ? fromFileName(results_.catalogOf(row).path)
                                           : fromFileName(results_.catalogOf(row).relative);
        case Library:
            return fromProgramText(std::string(row.library));
        case File:
            return fromProgramText(std::string(row.file));
        case Date:
            return fromProgramText(std::string(row.date));
        case Size:
            return fromProgramText(std::string(row.size));
        case Title:
            return fromProgramText(std::string(row.title));
        default:
            return {};
    }
}

QVariant ArchiveSearchModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    static const char* const names[] = {"Catalog", "Library", "File", "Date", "Size", "Title"};
    // A section outside the column range gets no header text.
    return section >= 0 && section < ColumnCount ? QString::fromLatin1(names[section]) : QVariant();
}

void ArchiveSearchModel::clear() {
    beginResetModel();
    results_.clear();
    endResetModel();
}

void ArchiveSearchModel::add(const std::vector<ArchiveHit>& hits) {
    if (hits.empty()) return;
    const int first = rowCount();
    // For example, with 10 rows and 3 hits, rows 10 to 12 are announced and then appended. Empty
    // hits return early because they would announce an invalid range (last row below the first).
    beginInsertRows({}, first, first + static_cast<int>(hits.size()) - 1);
    results_.add(hits);
    endInsertRows();
}

}  // namespace shelvo
