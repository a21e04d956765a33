#pragma once

#include <QDialog>

#include "shell/ui/Dialogs.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace shelvo {

// The Configuration dialog (32560): the catalog type, the two directories, the download
// rates and whether backups are kept. It shows the settings record and writes the controls
// back into it before OK; core decides whether OK may close it.
class TOptDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 32560;
    // The longest texts the settings keep: directories and rates.
    static constexpr int kDirLength = 66;
    static constexpr int kRateLength = 39;

    TOptDialog(QWidget* parent, TSettings& record, OptDialogActions& actions);

    // The controls' values into the record, in the record's order.
    void exchangeFromControls();

private:
    void okPressed();
    QLineEdit* edit(int id, int left, int top, int width, int maxLength, const char* name);

    TSettings& record_;
    OptDialogActions& actions_;
    QRadioButton* tapcis_;
    QRadioButton* wincis_;
    QLineEdit* catalogDir_;
    QLineEdit* sectionDir_;
    QLineEdit* charPerSec_;
    QLineEdit* costPerHour_;
    QCheckBox* retain_;
};

}  // namespace shelvo
