#pragma once

#include <QAbstractTableModel>
#include <QColor>

#include "browser/EntryList.h"

namespace shelvo {

// The entry list's rows for a Qt view: every cell is read from core's EntryList when the view
// asks for it, so nothing of the catalog is copied and scrolling to any place costs only the
// rows on screen.
class EntryListModel : public QAbstractTableModel, private EntryListObserver {
    Q_OBJECT
public:
    EntryListModel(EntryList& list, QColor deleteColor, QColor downloadColor,
                   QObject* parent = nullptr);
    ~EntryListModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    EntryList& list() { return list_; }
    void setMarkColors(QColor deleteColor, QColor downloadColor);

signals:
    void currentRowMoved(int row);
    void busyToggled(bool busy);
    void rowsWereReset();

private:
    void rowsReset() override;
    void rowsChanged(std::int32_t first, std::int32_t last) override;
    void currentRowChanged(std::int32_t row) override;
    void busyChanged(bool busy) override;

    EntryList& list_;
    QColor deleteColor_;
    QColor downloadColor_;
};

}  // namespace shelvo
