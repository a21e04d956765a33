#pragma once

#include <QAbstractTableModel>
#include <vector>

#include "archive/ArchiveResults.h"

namespace shelvo {

// The archive search's results for a Qt view: each cell is read from the packed results when
// the view asks for it, so a search with a million hits holds no million strings.
class ArchiveSearchModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Catalog, Library, File, Date, Size, Title, ColumnCount };

    explicit ArchiveSearchModel(ArchiveResults& results, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // Empties the results, for a new search.
    void clear();
    // Appends one catalog's hits.
    void add(const std::vector<ArchiveHit>& hits);

private:
    ArchiveResults& results_;
};

}  // namespace shelvo
