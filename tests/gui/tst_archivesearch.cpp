// Search, Search Archive: the window that searches every catalog under the chosen folders as
// the text is typed, lists what cannot be read, and hands a result to the main window.
#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "ArchiveSearchWindow.h"
#include "CatalogText.h"
#include "MainWindow.h"
#include "shell/settings/ProfileFile.h"

using namespace shelvo;

// Each test works in a fresh temporary folder, with three catalogs and a settings file that names
// the store folder, and with a shown, active MainWindow built over it.
class TestArchiveSearch : public QObject {
    Q_OBJECT
private slots:
    void init() {
        dir = std::make_unique<QTemporaryDir>();
        // The variable points the program at the ini file inside the temporary folder, so no test
        // reads or writes real settings.
        qputenv("SHELVO_INI", iniPath().toLocal8Bit());
        // The configured catalog directory is the archive until folders are chosen.
        QVERIFY(QDir(dir->path()).mkpath("store/2024"));
        // The ini holds only CatPath, so by default the archive is the store folder and, through
        // its subfolder, 2024.
        writeIni("[Startup]\r\nCatPath=" + (dir->path() + "/store").toStdString() + "\r\n");
        write("store/a.cat", test::tapcisCatalog({3}, 1));        // Title 1 to 3
        write("store/2024/b.cat", test::tapcisCatalog({3}, 20));  // Title 20 to 22
        write("store/c.cat", test::tapcisCatalog({2}, 30));       // Title 30, 31
        // The files are written before the window is made, so it starts with these settings.
        makeWindow();
    }
    void cleanup() {
        // The window is destroyed while the temporary folder still exists, then the folder is
        // removed.
        window.reset();
        dir.reset();
    }

    // The menu item must carry Ctrl+Shift+F and be usable with no catalog loaded; pressing the
    // keys on the main window creates the search window as its child.
    void ctrlShiftFOpensTheWindowWithTheFocusInItsSearchBox() {
        QAction* item = window->findChild<QAction*>("actionSearchArchive");
        QVERIFY(item);
        QCOMPARE(item->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
        QVERIFY(item->isEnabled());  // with no catalog loaded too
        QTest::keyClick(window.get(), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
        ArchiveSearchWindow* archive = window->findChild<ArchiveSearchWindow*>();
        QVERIFY(archive);
        QVERIFY(archive->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(archive));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(box(archive)));
        // Unless folders are chosen, the folders are the CatPath from init.
        QCOMPARE(archive->folders(), std::vector<std::string>{store()});
    }

    // "title 2" finds Title 2, 20, 21 and 22: 4 hits in 3 catalogs. The Catalog column gives each
    // path relative to the store folder.
    void typingSearchesEveryCatalogAndTheResultsAppearWithTheProgress() {
        ArchiveSearchWindow* archive = window->showArchiveSearch();
        QTest::keyClicks(box(archive), "title 2");
        QTRY_VERIFY(!archive->searching());
        QCOMPARE(archive->progressText(), QString("3 catalogs read, 4 hits"));
        QAbstractItemModel* model = table(archive)->model();
        QCOMPARE(model->rowCount(), 4);
        QCOMPARE(model->columnCount(), 6);
        const QStringList headers = {"Catalog", "Library", "File", "Date", "Size", "Title"};
        for (int c = 0; c < 6; ++c)
            QCOMPARE(model->headerData(c, Qt::Horizontal).toString(), headers[c]);
        // In the order walked: 2024/b.cat before a.cat.
        const QStringList first = {"2024/b.cat", "1", "F20.ZIP", "1993-02-01", "1000", "Title 20"};
        for (int c = 0; c < 6; ++c) QCOMPARE(model->index(0, c).data().toString(), first[c]);
        QCOMPARE(model->index(3, 0).data().toString(), QString("a.cat"));
        QCOMPARE(model->index(3, 5).data().toString(), QString("Title 2"));

        // Typing again restarts: only what the whole text finds stays.
        QTest::keyClicks(box(archive), "1");
        QTRY_VERIFY(!archive->searching());
        QCOMPARE(model->rowCount(), 1);
        QCOMPARE(model->index(0, 2).data().toString(), QString("F21.ZIP"));
        // Smart case: a capital asks for the case to match.
        box(archive)->setText("TITLE 2");
        QTRY_VERIFY(!archive->searching());
        QCOMPARE(model->rowCount(), 0);
        // With both case options off, the capitals match again, giving the same 4 hits.
        findCheck(archive, "archiveSmartCase")->setChecked(false);
        findCheck(archive, "archiveMatchCase")->setChecked(false);
        QTRY_VERIFY(!archive->searching());
        QCOMPARE(model->rowCount(), 4);
        // The Find dialog's lines: the title alone, then the description alone.
        box(archive)->setText("Description 3");
        QTRY_VERIFY(!archive->searching());
        // "Description 3" is a substring of the descriptions of entries 3, 30 and 31.
        QCOMPARE(model->rowCount(), 3);  // entries 3, 30 and 31
        findCheck(archive, "archiveLineDescription")->setChecked(false);
        QTRY_VERIFY(!archive->searching());
        // With the description line unchecked, only titles are searched, and no title contains
        // "Description 3".
        QCOMPARE(model->rowCount(), 0);
    }

    void aCatalogThatCannotBeReadIsListedWithItsMessageAndTheSearchGoesOn() {
        // The bytes appended after a valid three-entry catalog make the loader refuse the file,
        // which sorts between 2024/b.cat and c.cat.
        write("store/b-refused.cat", test::tapcisCatalog({3}) + "LIB 1\r\n!SHORT!\r\n\r\n" +
                                         test::entryRecord(4) + "LIB 1 !\b\r\n\r\n");
        ArchiveSearchWindow* archive = window->showArchiveSearch();
        QTest::keyClicks(box(archive), "title 3");
        QTRY_VERIFY(!archive->searching());
        auto* problems = archive->findChild<QListWidget*>("archiveProblems");
        QVERIFY(problems->isVisible());
        QCOMPARE(problems->count(), 1);
        // Each problem line is the file's name, a colon, and the loader's messages joined by " /
        // ".
        QCOMPARE(problems->item(0)->text(),
                 QString("b-refused.cat: #699 Short descriptions found. / Cannot load catalog "
                         "file."));
        // The refused file's own Title 3 is not counted; only the readable catalogs give hits, yet
        // the refused one is still counted among the 4 catalogs read.
        QCOMPARE(archive->results().size(), 3u);  // Title 3, 30, 31
        QCOMPARE(archive->progressText(),
                 QString("4 catalogs read, 3 hits, 1 catalog not readable"));
    }

    // Return in the search box opens the first result; the main window then holds 2024/b.cat, with
    // entry 21 current.
    void returnOpensTheFirstResultInTheMainWindowWithThatEntryCurrent() {
        ArchiveSearchWindow* archive = window->showArchiveSearch();
        QTest::keyClicks(box(archive), "F21.ZIP");
        QTRY_COMPARE(archive->results().size(), 1u);
        QTest::keyClick(box(archive), Qt::Key_Return);
        QCOMPARE(window->core().CurrentFile, store() + "/2024/b.cat");
        QCOMPARE(currentNumber(), 21);
        // The catalog loaded already: a row of it only moves there.
        box(archive)->setText("title 2");
        QTRY_VERIFY(!archive->searching());
        table(archive)->setFocus();
        table(archive)->setCurrentIndex(table(archive)->model()->index(0, 0));
        // Row 0 is F20 in 2024/b.cat, which is already loaded, so Return only moves the current
        // entry to 20.
        QTest::keyClick(table(archive), Qt::Key_Return);
        QCOMPARE(currentNumber(), 20);
        // Another catalog's row opens that catalog.
        table(archive)->setCurrentIndex(table(archive)->model()->index(3, 0));
        // Row 3 is Title 2 in a.cat, so Return loads a.cat and makes entry 2 current.
        QTest::keyClick(table(archive), Qt::Key_Return);
        QCOMPARE(window->core().CurrentFile, store() + "/a.cat");
        QCOMPARE(currentNumber(), 2);
    }

    // "title 3" gives a.cat Title 3, then c.cat Title 30 and 31. Rows 0 and 2 are selected, so
    // Ctrl+C copies two tab-separated lines, each ending in a newline.
    void ctrlCCopiesTheSelectedResultsAndTheResultsSaveAsCsv() {
        ArchiveSearchWindow* archive = window->showArchiveSearch();
        QTest::keyClicks(box(archive), "title 3");
        QTRY_VERIFY(!archive->searching());
        QTableView* view = table(archive);
        view->setFocus();
        view->selectRow(0);
        view->selectionModel()->select(view->model()->index(2, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(),
                 QString("a.cat\t1\tF3.ZIP\t1993-02-01\t1000\tTitle 3\n"
                         "c.cat\t1\tF31.ZIP\t1993-02-01\t1000\tTitle 31\n"));
        const QString csv = dir->path() + "/results.csv";
        QVERIFY(archive->saveCsv(csv));
        QFile file(csv);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The saved file must hold exactly the text that results().csv() returns.
        QCOMPARE(file.readAll().toStdString(), archive->results().csv());
    }

    // Searching 2024 alone gives its 3 titles. The new window made afterwards reads the ini again,
    // so the chosen folder has to come back from the settings.
    void theFoldersChosenAreKeptInTheSettings() {
        ArchiveSearchWindow* archive = window->showArchiveSearch();
        const std::string only = dir->path().toStdString() + "/store/2024";
        archive->setFolders({only});
        QTest::keyClicks(box(archive), "title");
        QTRY_VERIFY(!archive->searching());
        QCOMPARE(archive->results().size(), 3u);
        auto* list = archive->findChild<QListWidget*>("archiveFolders");
        QCOMPARE(list->count(), 1);
        QCOMPARE(list->item(0)->text(), QString::fromStdString(only));
        makeWindow();
        QCOMPARE(window->showArchiveSearch()->folders(), std::vector<std::string>{only});
    }

    void stopEndsTheSearchAndTheButtonFollowsIt() {
        for (int i = 0; i < 40; ++i) {
            // Forty extra catalogs of 200 entries each make the search long enough to still be
            // running when Stop is clicked.
            write("store/many" + std::to_string(100 + i) + ".cat", test::tapcisCatalog({200}, 1));
        }
        ArchiveSearchWindow* archive = window->showArchiveSearch();
        auto* stop = archive->findChild<QPushButton*>("archiveStop");
        box(archive)->setText("Title 1");
        QVERIFY(stop->isEnabled());
        stop->click();
        QVERIFY(!archive->searching());
        QVERIFY(!stop->isEnabled());
        // Either the stop is reported, or the search had already finished over all 43 catalogs (3
        // + 40) before the click took effect.
        QTRY_VERIFY(archive->progressText().startsWith("Stopped") ||
                    archive->progressText().startsWith("43 catalogs read"));
    }

private:
    // The same path that init puts into SHELVO_INI.
    QString iniPath() const { return dir->path() + "/shelvo.ini"; }
    std::string store() const { return dir->path().toStdString() + "/store"; }
    void write(const std::string& name, const std::string& bytes) {
        QFile file(dir->path() + "/" + QString::fromStdString(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(bytes));
    }
    void writeIni(const std::string& text) { write("shelvo.ini", text); }
    // The old window is destroyed before the new one is built and waited on until it is active, so
    // only one MainWindow exists at a time.
    void makeWindow() {
        window.reset();
        window = std::make_unique<MainWindow>(realFileSystem());
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }
    // The lookups go by object name and give null when no such child exists.
    static QLineEdit* box(ArchiveSearchWindow* w) {
        return w->findChild<QLineEdit*>("archiveSearchText");
    }
    static QTableView* table(ArchiveSearchWindow* w) {
        return w->findChild<QTableView*>("archiveResults");
    }
    static QCheckBox* findCheck(ArchiveSearchWindow* w, const char* name) {
        return w->findChild<QCheckBox*>(name);
    }
    // Gives -1 when the main window has no current entry; otherwise the entry number is read from
    // its first line.
    int currentNumber() {
        const TCatObject* entry = window->core().catWindow().CurrentEntry();
        return entry ? test::entryNumber(entry->Lines[0]) : -1;
    }

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<MainWindow> window;
};

QTEST_MAIN(TestArchiveSearch)
#include "tst_archivesearch.moc"
