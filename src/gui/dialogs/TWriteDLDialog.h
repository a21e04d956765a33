#pragma once

#include <QDialog>
#include <vector>

#include "shell/ui/Dialogs.h"

class QCheckBox;
class QLabel;
class QListWidget;

namespace shelvo {

// The Download File Selections dialog (32514). It shows the download record: the files to
// request and the rejected ones, each line in its columns, the output file, the rates and
// the estimate. Every control writes its state into the record, calls core, and shows the
// record again; core decides what a move, the MSL box and OK do.
class TWriteDLDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 32514;

    TWriteDLDialog(QWidget* parent, DownloadRecord& record, WriteDLActions& actions);

    // Where a list's second column (the time) starts, in pixels from its text's left edge;
    // later columns follow at multiples of it.
    static int columnStop(const QListWidget* list);

    // The lists' selections and the boxes' ticks into the record, and the record out to the
    // controls.
    void exchangeFromControls();
    void exchangeToControls();

private:
    void okPressed();
    void placeColumns();
    void placeRates();
    void showScriptName();

    DownloadRecord& record_;
    WriteDLActions& actions_;
    QListWidget* download_;
    QListWidget* rejected_;
    QCheckBox* msl_;
    QCheckBox* logoff_;
    QLabel* scriptName_;
    QLabel* charPerSec_;
    QLabel* costPerHour_;
    QLabel* minutes_;
    QLabel* cost_;
    QLabel* cps_;
    QLabel* dollar_;
    QLabel* perHour_;
    QLabel* timeHeading_;
    QWidget* estimateFrame_;
    // A widget of the list row with its place in dialog units; grows: it widens by the
    // extra width, shifts: it moves right by it.
    struct Widening {
        QWidget* widget;
        QRect base;
        int grows;
        int shifts;
    };
    std::vector<Widening> widening_;
    QSize baseSize_;
};

}  // namespace shelvo
