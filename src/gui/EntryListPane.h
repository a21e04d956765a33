#pragma once

#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "browser/EntryList.h"

class QLineEdit;
class QTableView;
class QToolButton;
class QKeyEvent;
class QLabel;
class QModelIndex;

namespace shelvo {

class EntryListModel;

// The entry list on screen: a filter box over a table of every entry. The table's current
// row is the catalog window's current entry both ways; Del and Ins (through the main
// window) and the context menu mark the selected rows. The filter runs in slices between
// events, each keystroke abandoning the slice run of the one before. While the catalog
// window is busy the pane paints nothing new and takes no input.
class EntryListPane : public QWidget {
    Q_OBJECT
public:
    // dispatch runs a command as the menu does (the Sort commands of the headers).
    EntryListPane(TCatWindow& window, std::function<void(int)> dispatch, QColor deleteColor,
                  QColor downloadColor, QWidget* parent = nullptr);
    ~EntryListPane() override;

    QLineEdit* filterBox() const { return filter_; }
    // The list's Match Case toggle beside the filter box (off: smart case).
    QToolButton* caseButton() const { return case_; }
    // "n of m shown" under the rows while a filter is set.
    QLabel* countLabel() const { return count_; }
    QTableView* table() const { return table_; }
    EntryList& list() { return *list_; }
    EntryListModel* model() const { return model_; }

    // Puts the focus in the filter box with its text selected.
    void focusFilter();
    // Empties the filter: every entry is shown again.
    void clearFilter();
    // Runs what is left of a filter run now.
    void finishFilter();
    // Toggles the mark on the selected rows (the current row when none is selected); false
    // when the window is busy or there is no row to mark.
    bool markSelected(MarkKind kind);
    // Whether the keyboard focus is in the table.
    bool tableHasFocus() const;
    // The "n of m shown" text, empty without a filter.
    QString shownText() const;

    std::vector<int> columnWidths() const;
    void setColumnWidths(const std::vector<int>& widths);
    void setMarkColors(QColor deleteColor, QColor downloadColor);

signals:
    void shownTextChanged(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void filterEdited(const QString& text);
    void runFilterSlice();
    void filterReturn();
    void showFirstRow();
    void rowsWereReset();
    void selectRow(int row);
    void tableCurrentChanged(const QModelIndex& current);
    void headerClicked(int section);
    void updateSortIndicator();
    void showContextMenu(const QPoint& at);
    void setBusy(bool busy);
    std::vector<std::int32_t> selectedRows() const;
    bool extendToEnd(const QKeyEvent* key);

    TCatWindow& window_;
    std::function<void(int)> dispatch_;
    std::unique_ptr<EntryList> list_;
    EntryListModel* model_ = nullptr;
    QLineEdit* filter_ = nullptr;
    QToolButton* case_ = nullptr;
    QLabel* count_ = nullptr;
    QTableView* table_ = nullptr;
    QTimer filterTimer_;
    bool syncing_ = false;
    bool busy_ = false;
    // Return was pressed while a run went on: its first row becomes current when it ends.
    bool returnPending_ = false;
};

}  // namespace shelvo
