// The entry list beside the entry view: shown and hidden from the View menu with its layout
// kept, the selection and the current entry in step both ways, the filter box with its keys
// and its count in the status bar, marks on selected rows, and sorting by the headers.
#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <memory>

#include "CatalogText.h"
#include "CatalogView.h"
#include "EntryListModel.h"
#include "EntryListPane.h"
#include "MainWindow.h"
#include "TSBBar.h"
#include "shell/settings/ProfileFile.h"
#include "shell/ui/CommandIds.h"

using namespace shelvo;

class TestEntryList : public QObject {
    Q_OBJECT
private slots:
    void init() {
        dir = std::make_unique<QTemporaryDir>();
        qputenv("SHELVO_INI", iniPath().toLocal8Bit());
        makeWindow();
    }
    void cleanup() {
        window.reset();
        dir.reset();
    }

    void hiddenAtFirstAndShownFromTheViewMenuWithItsLayoutKept() {
        QAction* item = window->findChild<QAction*>("actionEntryList");
        QVERIFY(item);
        QVERIFY(item->isCheckable());
        QVERIFY(!item->isChecked());
        QVERIFY(!pane()->isVisible());
        // Hidden, the entry view has the splitter to itself.
        QCOMPARE(window->catalogView()->width(), window->splitter()->width());
        item->trigger();
        QVERIFY(pane()->isVisible());
        QVERIFY(item->isChecked());
        window->splitter()->setSizes({150, 300});
        pane()->table()->horizontalHeader()->resizeSection(0, 77);
        QVERIFY(window->close());
        const QList<int> sizes = window->splitter()->sizes();
        makeWindow();
        QVERIFY(pane()->isVisible());
        QVERIFY(window->findChild<QAction*>("actionEntryList")->isChecked());
        QCOMPARE(pane()->table()->horizontalHeader()->sectionSize(0), 77);
        QCOMPARE(window->splitter()->sizes(), sizes);
        window->findChild<QAction*>("actionEntryList")->trigger();
        QVERIFY(!pane()->isVisible());
        QCOMPARE(ProfileFile(iniPath().toStdString()).readInt("EntryList", "Shown", 1), 0);
    }

    void selectionAndCurrentEntryFollowEachOther() {
        showList();
        open(7);
        QCOMPARE(model()->rowCount(), 7);
        QCOMPARE(tableRow(), current());
        window->dispatch(kCmdLastEntry);
        QCOMPARE(current(), 6);
        QCOMPARE(tableRow(), 6);
        window->dispatch(kCmdFirstEntry);
        QCOMPARE(tableRow(), 0);
        // A click on a row makes its entry current, shown in the entry view and the status bar.
        clickRow(3);
        QCOMPARE(current(), 3);
        QCOMPARE(window->StatusBar->itemText(0, 1), QString("4"));
        // Arrow keys in the list move among the rows, not the entry view's text.
        pane()->table()->setFocus();
        QTest::keyClick(pane()->table(), Qt::Key_Down);
        QCOMPARE(current(), 4);
        QTest::keyClick(pane()->table(), Qt::Key_Up);
        QCOMPARE(current(), 3);
    }

    void filterNarrowsCountsAndItsKeysWork() {
        showList();
        open(12);
        QTest::keyClick(window.get(), Qt::Key_L, Qt::ControlModifier);
        QVERIFY(pane()->filterBox()->hasFocus());
        QTest::keyClicks(pane()->filterBox(), "F11.");
        QTRY_COMPARE(model()->rowCount(), 1);
        QCOMPARE(window->StatusBar->itemText(3, 1), QString("1 of 12 shown"));
        QVERIFY(current() != 10);
        // Return: the first shown row is current and the list has the focus.
        QTest::keyClick(pane()->filterBox(), Qt::Key_Return);
        QCOMPARE(current(), 10);
        QVERIFY(pane()->table()->hasFocus());
        // Page keys of the entry view walk the shown rows only.
        // Ctrl+L selects the text, so that typing replaces it.
        QTest::keyClick(window.get(), Qt::Key_L, Qt::ControlModifier);
        QCOMPARE(pane()->filterBox()->selectedText(), QString("F11."));
        QTest::keyClick(pane()->filterBox(), Qt::Key_End);
        QTest::keyClick(pane()->filterBox(), Qt::Key_Backspace);
        QTest::keyClick(pane()->filterBox(), Qt::Key_Backspace);  // "F1": F1, F10, F11, F12
        QTRY_COMPARE(model()->rowCount(), 4);
        window->dispatch(kCmdFirstEntry);
        QCOMPARE(current(), 0);
        window->dispatch(kCmdPageDown);
        QCOMPARE(current(), 9);
        // Escape empties the box and gives the focus back to the list.
        QTest::keyClick(pane()->filterBox(), Qt::Key_Escape);
        QVERIFY(pane()->filterBox()->text().isEmpty());
        QCOMPARE(model()->rowCount(), 12);
        QVERIFY(pane()->table()->hasFocus());
        QCOMPARE(window->StatusBar->itemText(3, 1), QString());
        // Hiding the list takes its filter with it: the window works as without it.
        QTest::keyClick(window.get(), Qt::Key_L, Qt::ControlModifier);
        QTest::keyClicks(pane()->filterBox(), "F12");
        QTRY_COMPARE(model()->rowCount(), 1);
        window->setEntryListShown(false);
        window->dispatch(kCmdFirstEntry);
        window->dispatch(kCmdPageDown);
        QCOMPARE(current(), 1);
    }

    void delAndInsMarkTheSelectedRows() {
        showList();
        open(5);
        clickRow(1);
        QTest::mouseClick(pane()->table()->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                          rowPoint(3));
        QCOMPARE(pane()->table()->selectionModel()->selectedRows().size(), 3);
        QTest::keyClick(pane()->table(), Qt::Key_Delete);
        for (int row = 0; row < 5; ++row) {
            const bool marked = row >= 1 && row <= 3;
            QCOMPARE(catalogEntry(row)->DeleteMark, marked ? 1 : 0);
            QCOMPARE(model()->index(row, 5).data().toString().isEmpty(), !marked);
        }
        QCOMPARE(window->core().catWindow().state().DeleteCount, 3);
        // The current entry is among them: its menu item and button show the mark.
        QVERIFY(window->findChild<QAction*>("actionMarkDelete")->isChecked());
        QTest::keyClick(pane()->table(), Qt::Key_Insert);
        QCOMPARE(window->core().catWindow().state().DownloadCount, 3);
        QVERIFY(window->findChild<QAction*>("actionWriteDL")->isEnabled());
        // Again: all were marked, so all are cleared.
        QTest::keyClick(pane()->table(), Qt::Key_Delete);
        QCOMPARE(window->core().catWindow().state().DeleteCount, 0);
        // Ctrl+click adds a row; a mixed selection becomes all marked.
        QTest::mouseClick(pane()->table()->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          rowPoint(0));
        QTest::keyClick(pane()->table(), Qt::Key_Insert);
        QCOMPARE(window->core().catWindow().state().DownloadCount, 4);
        // Outside the list, Del marks the current entry alone, as always.
        window->focusMainWindow();
        window->dispatch(kCmdFirstEntry);
        window->dispatch(kCmdMarkDelete);
        QCOMPARE(window->core().catWindow().state().DeleteCount, 1);
    }

    void headersSortAsTheSortCommandsDo() {
        showList();
        open(4);
        QHeaderView* header = pane()->table()->horizontalHeader();
        header->sectionClicked(0);  // File
        QVERIFY(window->findChild<QAction*>("actionSortFilename")->isChecked());
        QVERIFY(header->isSortIndicatorShown());
        QCOMPARE(header->sortIndicatorSection(), 0);
        header->sectionClicked(2);  // Size: the list's own order; the catalog keeps its own
        QCOMPARE(header->sortIndicatorSection(), 2);
        QVERIFY(window->findChild<QAction*>("actionSortFilename")->isChecked());
        window->dispatch(kCmdSortStandard);
        QVERIFY(!header->isSortIndicatorShown());
        QCOMPARE(model()->index(0, 0).data().toString(), QString("F1.ZIP"));
    }

    // Ctrl+click adds rows to the selection and Ctrl+Shift+End extends it to the last row: the
    // current entry following the table leaves the selection as the person made it.
    void ctrlClickAndCtrlShiftEndSelectSeveralRows() {
        showList();
        open(6);
        clickRow(1);
        ctrlClickRow(3);
        ctrlClickRow(4);
        QCOMPARE(current(), 4);
        QCOMPARE(selectedRows(), (QList<int>{1, 3, 4}));
        QTest::keyClick(pane()->table(), Qt::Key_Delete);
        for (int row = 0; row < 6; ++row) {
            QCOMPARE(catalogEntry(row)->DeleteMark, row == 1 || row == 3 || row == 4 ? 1 : 0);
        }
        clickRow(2);
        QTest::keyClick(pane()->table(), Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(current(), 5);
        QCOMPARE(selectedRows(), (QList<int>{2, 3, 4, 5}));
        // Shift alone too; without it, Home and End go to the first and last row.
        QTest::keyClick(pane()->table(), Qt::Key_Home);
        QCOMPARE(current(), 0);
        QCOMPARE(selectedRows(), (QList<int>{0}));
        QTest::keyClick(pane()->table(), Qt::Key_End, Qt::ShiftModifier);
        QCOMPARE(selectedRows(), (QList<int>{0, 1, 2, 3, 4, 5}));
        // A move from the entry view selects its row alone again.
        window->dispatch(kCmdFirstEntry);
        QCOMPARE(selectedRows(), (QList<int>{0}));
    }

    void tabLeavesTheTableAndInsInTheFilterBoxMarksNothing() {
        showList();
        open(4);
        clickRow(2);
        pane()->table()->setFocus();
        QVERIFY(pane()->table()->hasFocus());
        QTest::keyClick(pane()->table(), Qt::Key_Tab);
        QVERIFY(!pane()->table()->hasFocus());
        QCOMPARE(current(), 2);
        QTest::keyClick(window.get(), Qt::Key_L, Qt::ControlModifier);
        QVERIFY(pane()->filterBox()->hasFocus());
        QTest::keyClick(pane()->filterBox(), Qt::Key_Insert);
        QCOMPARE(window->core().catWindow().state().DownloadCount, 0);
    }

    // Shown at start, the list leaves the focus where the window's keys work.
    void theWindowsKeysWorkAtStartWithTheListShown() {
        showList();
        QVERIFY(window->close());
        makeWindow();
        QVERIFY(pane()->isVisible());
        open(5);
        QVERIFY(!pane()->filterBox()->hasFocus());
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus);
        const int start = current();
        QTest::keyClick(focus, Qt::Key_Delete);
        QCOMPARE(catalogEntry(start)->DeleteMark, 1);
        QTest::keyClick(focus, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(current(), 4);
    }

    void theDividerIsKeptWhenTheProgramStartsWithTheListHidden() {
        showList();
        window->splitter()->setSizes({100, 400});
        const QList<int> sizes = window->splitter()->sizes();
        window->setEntryListShown(false);
        QVERIFY(window->close());
        makeWindow();
        QVERIFY(!pane()->isVisible());
        window->setEntryListShown(true);
        QCOMPARE(window->splitter()->sizes(), sizes);
    }

    // The filter ignores case unless the text holds a capital, or the toggle beside the box
    // says Match Case.
    void smartCaseWithAToggleBesideTheBox() {
        showList();
        open(12);
        QToolButton* toggle = pane()->caseButton();
        QVERIFY(toggle->isVisible());
        QVERIFY(!toggle->isChecked());
        QTest::keyClick(window.get(), Qt::Key_L, Qt::ControlModifier);
        QTest::keyClicks(pane()->filterBox(), "f11.");
        QTRY_COMPARE(model()->rowCount(), 1);
        toggle->click();
        QTRY_COMPARE(model()->rowCount(), 0);
        QCOMPARE(window->StatusBar->itemText(3, 1), QString("0 of 12 shown"));
        // The pane shows the count too, whole, whatever the status bar has room for.
        QVERIFY(pane()->countLabel()->isVisible());
        QCOMPARE(pane()->countLabel()->text(), QString("0 of 12 shown"));
        toggle->click();
        QTRY_COMPARE(model()->rowCount(), 1);
    }

    // Return during a run does not wait for it on the window's thread: the run goes on in
    // its slices, and its first row becomes current when it ends.
    void returnDuringARunTakesTheFirstRowWhenItEnds() {
        showList();
        open(12);
        QTest::keyClick(window.get(), Qt::Key_L, Qt::ControlModifier);
        pane()->filterBox()->setText(QStringLiteral("F12"));
        QVERIFY(pane()->list().filtering());
        QTest::keyClick(pane()->filterBox(), Qt::Key_Return);
        QVERIFY(pane()->list().filtering());
        QTRY_COMPARE(current(), 11);
        QVERIFY(pane()->table()->hasFocus());
    }

    void theMarksColumnIsInSightAtTheDefaultWidth() {
        showList();
        open(3);
        QHeaderView* header = pane()->table()->horizontalHeader();
        const int marks = static_cast<int>(EntryColumn::Marks);
        QVERIFY(header->sectionViewportPosition(marks) >= 0);
        QVERIFY(header->sectionViewportPosition(marks) + header->sectionSize(marks) <=
                pane()->table()->viewport()->width());
    }

private:
    QList<int> selectedRows() const {
        QList<int> rows;
        for (const QModelIndex& index : pane()->table()->selectionModel()->selectedRows()) {
            rows << index.row();
        }
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    void ctrlClickRow(int row) {
        QTest::mouseClick(pane()->table()->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          rowPoint(row));
    }
    QString iniPath() const { return dir->path() + "/shelvo.ini"; }
    void makeWindow() {
        window.reset();
        window = std::make_unique<MainWindow>(realFileSystem());
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }
    EntryListPane* pane() const { return window->entryList(); }
    QAbstractItemModel* model() const { return pane()->table()->model(); }
    void showList() {
        window->setEntryListShown(true);
        QVERIFY(pane()->isVisible());
    }
    void open(int entries) {
        const QString path = dir->path() + "/list.cat";
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(test::tapcisCatalog({entries})));
        file.close();
        window->core().catWindow().OpenCatalog(path.toStdString());
        QCOMPARE(window->core().catWindow().catalog().entries.count(), entries);
        // The read's progress dialog took the activation away.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }
    int current() const { return window->core().catWindow().state().CurIndex; }
    int tableRow() const { return pane()->table()->currentIndex().row(); }
    const TCatObject* catalogEntry(int index) const {
        return window->core().catWindow().catalog().entries.at(index);
    }
    QPoint rowPoint(int row) const {
        return pane()->table()->visualRect(model()->index(row, 0)).center();
    }
    void clickRow(int row) {
        pane()->table()->scrollTo(model()->index(row, 0));
        QTest::mouseClick(pane()->table()->viewport(), Qt::LeftButton, {}, rowPoint(row));
    }

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<MainWindow> window;
};

QTEST_MAIN(TestEntryList)
#include "tst_entrylist.moc"
