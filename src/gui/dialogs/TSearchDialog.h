#pragma once

#include <QDialog>

#include "search/FindDialog.h"
#include "search/SearchSettings.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace shelvo {

// "Find": the search string, the lines to search, the direction, Match Case and Highlight
// Hits, laid out as dialog 32528. Its controls start from the search settings; what its
// buttons do is decided in core (FindDialogActions). Accepted when "&Search" passed the checks.
class TSearchDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = kFindDialogResource;

    TSearchDialog(QWidget* parent, FindDialogActions& logic);

    // The controls' values as a record.
    SearchSettings controls() const;
    // The control with the given id (3700 to 3723, 3805, 3706, 1 "&Search", 2 Cancel).
    QWidget* control(int id) const;

private:
    void pressSearch();
    void pressSaveDefault();

    FindDialogActions& logic_;
    QLineEdit* edit_;
    QCheckBox* id_;
    QCheckBox* file_;
    QCheckBox* title_;
    QCheckBox* keys_;
    QCheckBox* description_;
    QRadioButton* up_;
    QRadioButton* down_;
    QCheckBox* case_;
    QCheckBox* highlight_;
    QPushButton* search_;
    QPushButton* cancel_;
    QPushButton* saveDefault_;
};

}  // namespace shelvo
