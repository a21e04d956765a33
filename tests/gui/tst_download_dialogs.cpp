// The Configuration dialog and the Download File Selections dialog as a person meets them:
// what they show from their records, and what each control hands to core.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <deque>
#include <vector>

#include "dialogs/TOptDialog.h"
#include "dialogs/TWriteDLDialog.h"

using namespace shelvo;

namespace {

// Remembers what the dialog handed over; OK answers as told.
struct FakeOpt : OptDialogActions {
    // Ok copies the record at each press, so every press's values are kept even after the dialog
    // writes the record again.
    std::vector<TSettings> oks;
    // Ok returns these answers in order, then 0 once the queue is empty. A control id keeps the
    // dialog open with that control's text selected; 0 lets it close.
    std::deque<int> answers;
    int helps = 0;
    // Points at the same TSettings the dialog was given, so Ok sees what the dialog wrote into it
    // before the call.
    TSettings* record = nullptr;
    int Ok() override {
        oks.push_back(*record);
        if (answers.empty()) return 0;
        int a = answers.front();
        answers.pop_front();
        return a;
    }
    void Help() override { ++helps; }
};

// Moves as core would, without the estimate: enough to see the dialog show the record again.
struct FakeWriteDL : WriteDLActions {
    DownloadRecord* record = nullptr;
    bool mslEnabled = true;
    bool okAnswer = true;
    int oks = 0;
    std::vector<std::vector<std::size_t>> movedSelections;
    bool MslFormatEnabled() const override { return mslEnabled; }
    // Logoff can be used only in the MSL format.
    bool LogoffEnabled() const override { return record->MslFormat == 1; }
    void MoveToRejected() override {
        movedSelections.push_back(record->DownloadLines.selected);
        auto& from = record->DownloadLines;
        for (auto it = from.selected.rbegin(); it != from.selected.rend(); ++it) {
            record->RejectedLines.lines.push_back(from.lines[*it]);
            from.lines.erase(from.lines.begin() + static_cast<long>(*it));
        }
        from.selected.clear();
        record->MinutesText = "9";
    }
    void MoveToDownload() override {}
    // The script name follows the format, and leaving MSL clears Logoff, as the dialog then has to
    // show.
    void MslFormatClicked() override {
        record->ScriptNameText = record->MslFormat ? "/t/ibmnet.scr" : "/s/ibmnet.dow";
        if (!record->MslFormat) record->Logoff = 0;
    }
    // Each press is counted; a false answer keeps the dialog open.
    bool Ok() override {
        ++oks;
        return okAnswer;
    }
};

// The item texts in list order.
QStringList itemsOf(QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
}

template <class T>
T* child(QWidget& w, const char* name) {
    // qFatal stops the whole run when the name is missing, so the tests use the pointer with no
    // null check.
    T* found = w.findChild<T*>(QLatin1String(name));
    if (!found) qFatal("no child %s", name);
    return found;
}

}  // namespace

// Each test builds a dialog over a record of its own and a fake from above, then checks the
// controls against the record and what the fake received.
class TestDownloadDialogs : public QObject {
    Q_OBJECT
private slots:
    // The radio buttons, edits and check box must mirror the record; the directory edits take at
    // most 66 characters and the rate edits 39.
    void configurationShowsTheRecordAndLimitsTheTexts() {
        TSettings r;
        r.TapCIS = 0;
        r.WinCIS = 1;
        r.CatalogDir = "/home/me/store";
        r.SectionDir = "/home/me/tapcis";
        r.RetainBackups = 0;
        r.CharPerSec = "960";
        r.CostPerHour = "16";
        FakeOpt actions;
        actions.record = &r;
        TOptDialog d(nullptr, r, actions);
        QCOMPARE(d.windowTitle(), QString("-- Configuration --"));
        QVERIFY(child<QRadioButton>(d, "wincisRadio")->isChecked());
        QVERIFY(!child<QRadioButton>(d, "tapcisRadio")->isChecked());
        QCOMPARE(child<QLineEdit>(d, "catalogDirEdit")->text(), QString("/home/me/store"));
        QCOMPARE(child<QLineEdit>(d, "sectionDirEdit")->text(), QString("/home/me/tapcis"));
        QCOMPARE(child<QLineEdit>(d, "charPerSecEdit")->text(), QString("960"));
        QCOMPARE(child<QLineEdit>(d, "costPerHourEdit")->text(), QString("16"));
        QVERIFY(!child<QCheckBox>(d, "retainBackupsCheck")->isChecked());
        QCOMPARE(child<QLineEdit>(d, "catalogDirEdit")->maxLength(), 66);
        QCOMPARE(child<QLineEdit>(d, "sectionDirEdit")->maxLength(), 66);
        QCOMPARE(child<QLineEdit>(d, "charPerSecEdit")->maxLength(), 39);
        QCOMPARE(child<QLineEdit>(d, "costPerHourEdit")->maxLength(), 39);
    }

    // The answers make the first OK keep the dialog open with the catalog directory selected, the
    // second with the section directory selected, and the third close it as Accepted. The first
    // copy shows the record already holds the edited values, "abc" included, when Ok is asked.
    void configurationOkHandsTheControlsToCoreAndSelectsTheRefusedBox() {
        TSettings r;
        r.CatalogDir = "/a";
        r.SectionDir = "/b";
        FakeOpt actions;
        actions.record = &r;
        actions.answers = {kCtlCatalogDir, kCtlSectionDir, 0};
        TOptDialog d(nullptr, r, actions);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        child<QRadioButton>(d, "wincisRadio")->click();
        child<QLineEdit>(d, "catalogDirEdit")->setText("/nowhere");
        child<QCheckBox>(d, "retainBackupsCheck")->setChecked(false);
        child<QLineEdit>(d, "charPerSecEdit")->setText("abc");
        QPushButton* ok = child<QPushButton>(d, "okButton");
        ok->click();
        QCOMPARE(actions.oks.size(), std::size_t(1));
        QCOMPARE(actions.oks[0].CatalogDir, std::string("/nowhere"));
        QCOMPARE(actions.oks[0].TapCIS, std::int16_t(0));
        QCOMPARE(actions.oks[0].WinCIS, std::int16_t(1));
        QCOMPARE(actions.oks[0].RetainBackups, std::int16_t(0));
        QCOMPARE(actions.oks[0].CharPerSec, std::string("abc"));
        QVERIFY(d.isVisible());
        QCOMPARE(child<QLineEdit>(d, "catalogDirEdit")->selectedText(), QString("/nowhere"));
        ok->click();
        QVERIFY(d.isVisible());
        QCOMPARE(child<QLineEdit>(d, "sectionDirEdit")->selectedText(), QString("/b"));
        // Help calls the fake once and leaves the dialog open.
        child<QPushButton>(d, "helpButton")->click();
        QCOMPARE(actions.helps, 1);
        QVERIFY(d.isVisible());
        ok->click();
        QVERIFY(!d.isVisible());
        QCOMPARE(d.result(), int(QDialog::Accepted));
    }

    void writeDLShowsTheRecordAndForwardsMovesAndTheMslBox() {
        DownloadRecord r;
        r.ScriptNameText = "/s/ibmnet.dow";
        // Each line holds a name, a time, a size and a number, separated by tabs.
        r.DownloadLines.lines = {"a.zip\t00:50\t48000\t0", "b.zip\t01:40\t96000\t1",
                                 "c.zip\t00:01\t1000\t2"};
        r.CharPerSecText = "960";
        r.CostPerHourText = "16";
        r.MinutesText = "3";
        r.CostText = "0.80";
        FakeWriteDL actions;
        actions.record = &r;
        TWriteDLDialog d(nullptr, r, actions);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QCOMPARE(d.windowTitle(), QString("Download File Selections"));
        auto* download = child<QListWidget>(d, "downloadList");
        auto* reject = child<QListWidget>(d, "rejectList");
        QCOMPARE(download->count(), 3);
        QCOMPARE(download->selectionMode(), QAbstractItemView::ExtendedSelection);
        QCOMPARE(download->selectedItems().size(), 0);
        QCOMPARE(child<QLabel>(d, "scriptName")->text(), QString("/s/ibmnet.dow"));
        QCOMPARE(child<QLabel>(d, "minutes")->text(), QString("3"));
        QCOMPARE(child<QLabel>(d, "cost")->text(), QString("0.80"));
        QCOMPARE(child<QLabel>(d, "charPerSec")->text(), QString("960"));
        QCOMPARE(child<QLabel>(d, "costPerHour")->text(), QString("16"));
        QVERIFY(child<QCheckBox>(d, "mslCheck")->isEnabled());
        // Logoff is off because the record's MslFormat starts at 0.
        QVERIFY(!child<QCheckBox>(d, "logoffCheck")->isEnabled());
        QVERIFY(d.findChild<QWidget*>("downloadFrame"));

        download->item(0)->setSelected(true);
        download->item(2)->setSelected(true);
        // Rows 0 and 2 are selected; the fake receives {0, 2}, and the lists and the minutes label
        // are then shown again from the changed record.
        child<QPushButton>(d, "rejectButton")->click();
        QCOMPARE(actions.movedSelections.size(), std::size_t(1));
        QCOMPARE(actions.movedSelections[0], (std::vector<std::size_t>{0, 2}));
        QCOMPARE(itemsOf(download), QStringList({"b.zip\t01:40\t96000\t1"}));
        QCOMPARE(reject->count(), 2);
        QCOMPARE(child<QLabel>(d, "minutes")->text(), QString("9"));

        // The click sets MslFormat to 1, and the label and the Logoff box follow what
        // MslFormatClicked wrote.
        child<QCheckBox>(d, "mslCheck")->click();
        QCOMPARE(r.MslFormat, std::int16_t(1));
        QCOMPARE(child<QLabel>(d, "scriptName")->text(), QString("/t/ibmnet.scr"));
        QVERIFY(child<QCheckBox>(d, "logoffCheck")->isEnabled());
        child<QCheckBox>(d, "logoffCheck")->click();
        // Leaving MSL makes the fake clear Logoff, so the box ends up both disabled and unchecked.
        child<QCheckBox>(d, "mslCheck")->click();
        QVERIFY(!child<QCheckBox>(d, "logoffCheck")->isEnabled());
        QVERIFY(!child<QCheckBox>(d, "logoffCheck")->isChecked());
        QCOMPARE(child<QLabel>(d, "scriptName")->text(), QString("/s/ibmnet.dow"));

        actions.okAnswer = false;
        // A refused OK keeps the dialog and its lists as they were; an accepted one hides it, and
        // both presses count in oks.
        child<QPushButton>(d, "okButton")->click();
        QVERIFY(d.isVisible());
        QCOMPARE(download->count(), 1);
        actions.okAnswer = true;
        child<QPushButton>(d, "okButton")->click();
        QVERIFY(!d.isVisible());
        QCOMPARE(actions.oks, 2);
    }

    // When the fake reports the MSL format unavailable, both boxes start disabled.
    void writeDLForWinCisHasTheMslBoxDisabled() {
        DownloadRecord r;
        FakeWriteDL actions;
        actions.record = &r;
        actions.mslEnabled = false;
        TWriteDLDialog d(nullptr, r, actions);
        QVERIFY(!child<QCheckBox>(d, "mslCheck")->isEnabled());
        QVERIFY(!child<QCheckBox>(d, "logoffCheck")->isEnabled());
    }

    // The dialog is given WA_ShowModal and shown rather than run with exec, so the test can keep
    // sending events while it waits.
    void configurationHelpStaysUsableWhileTheDialogWaits() {
        // The main window behind the dialog, and a window of its own as the help window is.
        QWidget main;
        auto* behind = new QPushButton("behind", &main);
        main.show();
        QPushButton help("help window");
        help.move(400, 0);
        help.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QVERIFY(QTest::qWaitForWindowExposed(&help));
        TSettings r;
        FakeOpt actions;
        actions.record = &r;
        TOptDialog d(&main, r, actions);
        d.move(0, 300);
        d.setAttribute(Qt::WA_ShowModal, true);  // as exec() shows it
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        int helpClicks = 0, behindClicks = 0;
        connect(&help, &QPushButton::clicked, [&] { ++helpClicks; });
        connect(behind, &QPushButton::clicked, [&] { ++behindClicks; });
        // Through the windows, as the window system delivers clicks, so modality applies.
        QTest::mouseClick(help.windowHandle(), Qt::LeftButton, {}, help.rect().center());
        QTest::mouseClick(main.windowHandle(), Qt::LeftButton, {}, behind->geometry().center());
        QCOMPARE(helpClicks, 1);    // the help window takes the mouse (scrolling, closing)
        QCOMPARE(behindClicks, 0);  // the main window waits for the dialog

        // Help leaves the keyboard in the dialog, and Enter is OK rather than Help again.
        auto* helpButton = child<QPushButton>(d, "helpButton");
        // Help is not autoDefault, so clicking it does not make it the button that Return presses.
        QVERIFY(!helpButton->autoDefault());
        QTest::mouseClick(helpButton, Qt::LeftButton);
        QCOMPARE(actions.helps, 1);
        QVERIFY(d.isVisible());
        QVERIFY(d.focusWidget() != helpButton);
        // Return must reach OK: help stays at 1 and Ok is called once.
        QTest::keyClick(d.focusWidget() ? d.focusWidget() : &d, Qt::Key_Return);
        QCOMPARE(actions.helps, 1);
        QCOMPARE(actions.oks.size(), std::size_t(1));
    }

    void writeDLShowsNamesTimesRatesAndTheWholeScriptName() {
        DownloadRecord r;
        const QString longName =
            "/home/someone/with/a/long/path/to/the/navigator/tapcis/store/"
            "ibmnet.dow";
        r.ScriptNameText = longName.toStdString();
        // As wide a DOS name as there is, and a time of more than 99 minutes.
        r.DownloadLines.lines = {"wwwwwwww.zip\t106:20\t9999999\t105810", "b.zip\t01:40\t96000\t1"};
        r.RejectedLines.lines = {"c.zip\t00:01\t1000\t2"};
        r.CostPerHourText = "12.50";
        r.MinutesText = "107";
        r.CostText = "22.29";
        FakeWriteDL actions;
        actions.record = &r;
        // For each rate from 300 to 115200, the rate label must be wide enough for its text, and
        // both rate labels must lie inside the estimate frame.
        for (const char* rate : {"300", "2400", "14400", "115200"}) {
            r.CharPerSecText = rate;
            TWriteDLDialog d(nullptr, r, actions);
            d.show();
            QVERIFY(QTest::qWaitForWindowExposed(&d));
            auto* rateLabel = child<QLabel>(d, "charPerSec");
            QCOMPARE(rateLabel->text(), QString(rate));
            QVERIFY2(rateLabel->width() >= rateLabel->fontMetrics().horizontalAdvance(rate), rate);
            auto* frame = child<QWidget>(d, "estimateFrame");
            QVERIFY2(frame->geometry().contains(rateLabel->geometry()), rate);
            QVERIFY2(frame->geometry().contains(child<QLabel>(d, "costPerHour")->geometry()), rate);
        }

        TWriteDLDialog d(nullptr, r, actions);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        auto* script = child<QLabel>(d, "scriptName");
        // The tool tip keeps the whole name, while the label shows a text that fits its width yet
        // keeps both the start and the end of the path.
        QCOMPARE(script->toolTip(), longName);
        QVERIFY(script->fontMetrics().horizontalAdvance(script->text()) <= script->width());
        QVERIFY(script->text().startsWith("/home/"));
        QVERIFY(script->text().endsWith("ibmnet.dow"));

        for (const char* name : {"downloadList", "rejectList"}) {
            auto* list = child<QListWidget>(d, name);
            const QFontMetrics fm(list->font());
            // columnStop gives the x in the list where the time column starts; each name must end
            // before it, and each time must end inside the viewport after the list's 2-pixel
            // margin.
            const int stop = TWriteDLDialog::columnStop(list);
            const int visible = list->viewport()->width();
            for (int i = 0; i < list->count(); ++i) {
                const QStringList columns = list->item(i)->text().split('\t');
                QVERIFY2(fm.horizontalAdvance(columns[0]) < stop, qPrintable(columns[0]));
                QVERIFY2(2 + stop + fm.horizontalAdvance(columns[1]) <= visible,
                         qPrintable(QString("%1 is under the scroll bar: stop %2, visible %3, "
                                            "name %4, time %5")
                                        .arg(columns[1])
                                        .arg(stop)
                                        .arg(visible)
                                        .arg(fm.horizontalAdvance(columns[0]))
                                        .arg(fm.horizontalAdvance(columns[1]))));
                QVERIFY2(2 + 2 * stop >= visible, "the size column is in view");
            }
        }
        // "Time" stands over its column.
        auto* list = child<QListWidget>(d, "downloadList");
        auto* heading = child<QLabel>(d, "timeHeading");
        // The time column's x in the dialog is the list's x plus its frame, the 2-pixel margin and
        // the stop; the heading may lie up to 2 pixels from it.
        const int column = list->x() + list->frameWidth() + 2 + TWriteDLDialog::columnStop(list);
        QVERIFY2(qAbs(heading->x() - column) <= 2,
                 qPrintable(QString("heading at %1, column at %2").arg(heading->x()).arg(column)));
        QCOMPARE(heading->text(), QString("Time"));
    }
};

// QTEST_MAIN creates the QApplication the dialogs need and runs each private slot as a test.
QTEST_MAIN(TestDownloadDialogs)
#include "tst_download_dialogs.moc"
