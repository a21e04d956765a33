// The main window on screen: menu, keys, action bar, recent files, help mode, Copy, closing,
// the entry display and the mark buttons, driven through the widgets a person uses.
#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <limits>

#include "CatalogView.h"
#include "MainWindow.h"
#include "ModalHelper.h"
#include "TActBar.h"
#include "TMarkButton.h"
#include "TSBBar.h"
#include "WelcomePanel.h"
#include "browser/TCatWindow.h"
#include "dialogs/TAboutDialog.h"
#include "shell/settings/Settings.h"
#include "shell/ui/CommandIds.h"

using namespace shelvo;

namespace {

// Owns the waiting handlers of one test, so none outlives the test it was made for.
QObject* modalGuard = nullptr;

// Both wrappers tie the waiting handler to the current test's guard, so cleanup drops any handler
// that has not fired.
void onNextModalGuarded(std::function<void(QWidget*)> action) { onNextModal(action, modalGuard); }
void answerNextBoxGuarded(QMessageBox::StandardButton button, QString* text = nullptr) {
    answerNextBox(button, text, modalGuard);
}

const char* const kCatalog =
    "LIB 3\r\n!LONG!\r\n\r\n"
    "[72241,1234]  Lib: 3\r\n"
    "PKZ204G.EXE/Bin  Bytes: 202574, Count: 4512, 01-Feb-93(05-Mar-93)\r\n\r\n"
    "   Title   : PKZIP 2.04g file compression utility\r\n"
    "   Keywords: PKZIP ZIP COMPRESSION ARCHIVE\r\n\r\n"
    "   The shareware release & more.\r\n   Second line of the description.\r\n\r\n"
    "[76703,4354]  Lib: 3\r\n"
    "LIST90H.ZIP/Bin  Bytes: 98304, Count: 1210, 12-Jan-93\r\n\r\n"
    "   Title   : LIST 9.0h file viewer\r\n"
    "   Keywords: LIST VIEWER BROWSE TEXT\r\n\r\n"
    "   Vernon Buerg's LIST, the text file viewer.\r\n\r\n"
    "LIB 3 !\b\r\n";

}  // namespace

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    // A new guard is created for each test. SHELVO_INI points the settings file into the temporary
    // directory, so each window starts from no stored settings; activating the window lets key
    // clicks sent to it take effect.
    void init() {
        modalGuard = new QObject;
        dir = std::make_unique<QTemporaryDir>();
        qputenv("SHELVO_INI", (dir->path() + "/shelvo.ini").toLocal8Bit());
        window = std::make_unique<MainWindow>(realFileSystem());
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }
    void cleanup() {
        // The guard is deleted first so that no leftover handler can answer a box in a later test;
        // the window is destroyed while its settings directory still exists, and the clipboard is
        // cleared so that copied text does not carry over into other tests.
        delete modalGuard;
        modalGuard = nullptr;
        window.reset();
        dir.reset();
        QGuiApplication::clipboard()->clear();
    }

    void menuHasEveryItemWithItsTextAndName_data() {
        // Each row gives an action's object name, its full text with the key shown after a tab,
        // and the command id it must be reachable by.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("command");
        const struct {
            const char* name;
            const char* text;
            int command;
        } items[] = {
            {"actionOpen", "&Open...\tCtrl+O", kCmdOpen},
            {"actionSave", "&Save\tCtrl+S", kCmdSave},
            {"actionSaveAs", "Save &As...", kCmdSaveAs},
            {"actionWriteDL", "&Write D/L File\tAlt+W", kCmdWriteDL},
            {"actionFileList", "File List", kCmdFileList},
            {"actionExit", "E&xit\tCtrl+Q", kCmdExit},
            {"actionCopy", "&Copy\tCtrl+C", kCmdCopy},
            {"actionFind", "&Find...\tCtrl+F", kCmdFind},
            {"actionSearchAgain", "S&earch again\tF3", kCmdSearchAgain},
            {"actionMarkDownload", "&Download\tIns", kCmdMarkDownload},
            {"actionMarkDelete", "D&elete\tDel", kCmdMarkDelete},
            {"actionMarkDuplicates", "D&uplicates for Deletion", kCmdMarkDuplicates},
            {"actionMarkSuperseded", "&Superseded for Deletion", kCmdMarkSuperseded},
            {"actionClearDeleteMarks", "&Clear Delete Marks", kCmdClearDeleteMarks},
            {"actionSortStandard", "&Standard", kCmdSortStandard},
            {"actionSortDate", "&Date", kCmdSortDate},
            {"actionSortFilename", "&Filename", kCmdSortFilename},
            {"actionSortLibrary", "&Library", kCmdSortLibrary},
            {"actionConfigure", "&Configure...", kCmdConfigure},
            {"actionHelpIndex", "&Index\tF1", kCmdHelpIndex},
            {"actionHelpKeyboard", "&Keyboard", kCmdHelpKeyboard},
            {"actionHelpCommands", "&Commands", kCmdHelpCommands},
            {"actionHelpProcedures", "&Procedures", kCmdHelpProcedures},
            {"actionAbout", "&About...", kCmdAbout},
        };
        // The row is named after the object name, so a failure report names the action.
        for (const auto& i : items) QTest::newRow(i.name) << i.name << i.text << i.command;
    }
    void menuHasEveryItemWithItsTextAndName() {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(int, command);
        auto* a = window->findChild<QAction*>(name);
        QVERIFY(a);
        QCOMPARE(a->text(), text);
        // The command lookup must return the same QAction that the menu holds, so the menu item
        // and the command are a single object.
        QCOMPARE(window->action(command), a);
    }

    void acceleratorTableMapsEveryKey() {
        const struct {
            const char* key;
            int command;
        } keys[] = {
            {"Del", kCmdMarkDelete},
            {"Ctrl+X", kCmdMarkDelete},
            {"Alt+L", kCmdMarkDelete},
            {"Ins", kCmdMarkDownload},
            {"Alt+D", kCmdMarkDownload},
            {"F3", kCmdSearchAgain},
            {"Alt+W", kCmdWriteDL},
            {"Ctrl+C", kCmdCopy},
            {"Ctrl+Ins", kCmdCopy},
            {"Home", kCmdScrollHome},
            {"Ctrl+Home", kCmdFirstEntry},
            {"End", kCmdScrollEnd},
            {"Ctrl+End", kCmdLastEntry},
            {"Down", kCmdLineDown},
            {"Up", kCmdLineUp},
            {"PgUp", kCmdPageUp},
            {"PgDown", kCmdPageDown},
            {"Shift+PgUp", kCmdPrevSession},
            {"Shift+PgDown", kCmdNextSession},
            {"Left", kCmdScrollLeft},
            {"Right", kCmdScrollRight},
            // The Help menu announces F1 for its index; outside a menu the key opens it.
            {"F1", kCmdHelpIndex},
            // The desktop's habits.
            {"Ctrl+O", kCmdOpen},
            {"Ctrl+S", kCmdSave},
            {"Ctrl+F", kCmdFind},
            {"Ctrl+Q", kCmdExit},
        };
        // The map is built from the actions added to the window itself, keyed by
        // QKeySequence::toString text, so the table must spell keys in Qt's portable form such as
        // "Del", "Ins" and "PgDown".
        QMap<QString, int> found;
        for (QAction* a : window->actions()) {
            if (!a->shortcut().isEmpty()) {
                // A key bound to two actions would be ambiguous, so a repeat fails at once.
                QVERIFY2(!found.contains(a->shortcut().toString()),
                         qPrintable("two actions for " + a->shortcut().toString()));
                // The command id travels on each action as the dynamic property shelvoCommand.
                found[a->shortcut().toString()] = a->property("shelvoCommand").toInt();
            }
        }
        for (const auto& k : keys) {
            QVERIFY2(found.contains(k.key), k.key);
            QCOMPARE(found.value(k.key), k.command);
        }
        // Matching counts mean the 26 rows are the only bound keys; Delete is reached by three
        // keys and Download and Copy by two each.
        QCOMPARE(found.size(), int(std::size(keys)));
    }

    // A key a menu item shows after its text is a key that runs the item's command.
    void menuItemsShowKeysThatWork() {
        // This maps key text to command over the window's own actions, the ones whose shortcuts
        // are actually active.
        QMap<QString, int> bound;
        for (QAction* a : window->actions()) {
            if (!a->shortcut().isEmpty()) {
                bound[a->shortcut().toString()] = a->property("shelvoCommand").toInt();
            }
        }
        int shown = 0;
        // Menu actions are found among all child actions; only those with a tab in their text and
        // a shelvoCommand property are checked, so for "&Find...\tCtrl+F" the key "Ctrl+F" must
        // run kCmdFind.
        for (QAction* a : window->findChildren<QAction*>()) {
            const int tab = a->text().indexOf(QLatin1Char('\t'));
            if (tab < 0 || !a->property("shelvoCommand").isValid()) continue;
            const QString key = a->text().mid(tab + 1);
            QVERIFY2(bound.contains(key), qPrintable(a->objectName() + " shows " + key));
            QCOMPARE(bound.value(key), a->property("shelvoCommand").toInt());
            ++shown;
        }
        // Ten items in the menu table show a key after a tab, so fewer than ten checks means the
        // loop missed some of them.
        QVERIFY(shown >= 10);
    }

    void menuBarHasTheSevenMenus() {
        QStringList titles;
        // The menu titles are the texts of the menu bar's own actions, in the order they appear.
        for (QAction* a : window->menuBar()->actions()) titles << a->text();
        QCOMPARE(titles,
                 QStringList({"&File", "&Edit", "&Search", "&Mark", "&View", "&Options", "&Help"}));
    }

    void startsWithCatalogCommandsGrayedAndOnlyOpenButton() {
        // The title is the program name, two spaces and the current file name, which is still
        // empty here; opening a catalog appends its path.
        QCOMPARE(window->windowTitle(), QString("-- Shelvo --  "));
        for (const char* name : {"actionSave", "actionSaveAs", "actionCopy", "actionFind",
                                 "actionSearchAgain", "actionMarkDownload", "actionMarkDelete",
                                 "actionSortStandard", "actionWriteDL", "actionFileList"}) {
            QVERIFY2(!window->findChild<QAction*>(name)->isEnabled(), name);
        }
        QVERIFY(window->findChild<QAction*>("actionOpen")->isEnabled());
        // File List stays visible until the first recent file takes its place.
        QVERIFY(window->findChild<QAction*>("actionFileList")->isVisible());
        QVERIFY(window->actionBar()->button(kCmdOpen)->isEnabled());
        for (int b : {kCmdWriteDL, kCmdCopy, kCmdFind, kCmdSearchAgain, kCmdFirstEntry,
                      kCmdPrevSession, kCmdPageUp, kCmdPageDown, kCmdNextSession, kCmdLastEntry,
                      kCmdMarkDelete, kCmdMarkDownload}) {
            QVERIFY2(!window->actionBar()->button(b)->isEnabled(), qPrintable(QString::number(b)));
        }
        // The status bar's initial texts.
        QCOMPARE(window->StatusBar->itemText(0, 0), QString("Count:"));
        QCOMPARE(window->StatusBar->itemText(0, 1), QString("0"));
        QCOMPARE(window->StatusBar->itemText(2, 0), QString("Session:"));
        QCOMPARE(window->StatusBar->itemText(3, 1), QString(""));
    }

    void openingACatalogEnablesItsCommandsAndShowsItsState() {
        const QString path = writeCatalog("one.cat");
        open(path);
        // The title now ends with the path just opened.
        QCOMPARE(window->windowTitle(), "-- Shelvo --  " + path);
        for (const char* name : {"actionSave", "actionSaveAs", "actionCopy", "actionMarkDownload",
                                 "actionMarkDelete", "actionSortDate"}) {
            QVERIFY2(window->findChild<QAction*>(name)->isEnabled(), name);
        }
        // Write D/L stays grayed because no entry is marked for download yet.
        QVERIFY(!window->findChild<QAction*>("actionWriteDL")->isEnabled());
        QVERIFY(window->findChild<QAction*>("actionSortStandard")->isChecked());
        QVERIFY(window->actionBar()->button(kCmdPageDown)->isEnabled());
        QVERIFY(!window->actionBar()->button(kCmdWriteDL)->isEnabled());
        // Box 0, item 3 shows 2, the number of entries in the test catalog.
        QCOMPARE(window->StatusBar->itemText(0, 3), QString("2"));
    }

    void grayedCommandsKeyDoesNothing() {
        open(writeCatalog("one.cat"));
        QString seen;
        // The armed answer records the text of any box that appears, so an empty text afterwards
        // means Alt+W, whose command is grayed, showed nothing.
        answerNextBoxGuarded(QMessageBox::Ok,
                             &seen);  // would catch a box the command must not show
        QTest::keyClick(window.get(), Qt::Key_W, Qt::AltModifier);
        // The short wait lets any queued command run before the result is checked.
        QTest::qWait(50);
        QVERIFY2(seen.isEmpty(), qPrintable(seen));
        QVERIFY(!QApplication::activeModalWidget());
    }

    void insertMarksAndEnablesWriteDl() {
        open(writeCatalog("one.cat"));
        // Insert toggles the download mark of the current entry; the first press turns on the menu
        // tick, the Write D/L action and its button, and sets the mark button's state to 1.
        QTest::keyClick(window.get(), Qt::Key_Insert);
        QVERIFY(window->findChild<QAction*>("actionMarkDownload")->isChecked());
        QVERIFY(window->findChild<QAction*>("actionWriteDL")->isEnabled());
        QVERIFY(window->actionBar()->button(kCmdWriteDL)->isEnabled());
        QCOMPARE(window->actionBar()->markButton(kCmdMarkDownload)->state(), 1);
        QTest::keyClick(window.get(), Qt::Key_Insert);
        // The second press removes the only mark, so Write D/L is grayed again and the button
        // returns to 0.
        QVERIFY(!window->findChild<QAction*>("actionWriteDL")->isEnabled());
        QCOMPARE(window->actionBar()->markButton(kCmdMarkDownload)->state(), 0);
    }

    void markButtonPressTogglesAndDoubleClickTogglesTwice() {
        open(writeCatalog("one.cat"));
        TMarkButton* del = window->actionBar()->markButton(kCmdMarkDelete);
        // A single click sets the delete mark on the current entry, sets the menu tick, and raises
        // DeleteCount to 1.
        QTest::mouseClick(del, Qt::LeftButton);
        QCOMPARE(del->state(), 1);
        QVERIFY(window->findChild<QAction*>("actionMarkDelete")->isChecked());
        QCOMPARE(window->core().catWindow().state().DeleteCount, 1);
        // A double click as the display delivers it: a click, then the second click as a
        // double-click event alone. Each click toggles.
        QTest::mouseClick(del, Qt::LeftButton);
        QTest::mouseDClick(del, Qt::LeftButton);
        // The sequence goes 1, then 0 after the click, then back to 1 after the double click, so
        // the button, the count and the entry's own DeleteMark all end at 1.
        QCOMPARE(del->state(), 1);
        QCOMPARE(window->core().catWindow().state().DeleteCount, 1);
        QCOMPARE(window->core()
                     .catWindow()
                     .catalog()
                     .entries.at(window->core().catWindow().state().CurIndex)
                     ->DeleteMark,
                 1);
        // The focus never stays on the bar.
        QVERIFY(!window->actionBar()->isAncestorOf(QApplication::focusWidget()));
    }

    void disabledMarkButtonKeepsItsDrawingAndIgnoresClicks() {
        TMarkButton* dl = window->actionBar()->markButton(kCmdMarkDownload);
        // With no catalog open, the button's state stays 0 throughout.
        dl->setEnabled(true);
        QImage enabledLook = dl->grab().toImage();
        dl->setEnabled(false);
        // Disabling the button must not change its drawing at all: the two grabs are compared
        // pixel for pixel.
        QCOMPARE(dl->grab().toImage(), enabledLook);
        QTest::mouseClick(dl, Qt::LeftButton);
        QCOMPARE(dl->state(), 0);
    }

    void markButtonDownDrawsCaptionInMarkColour() {
        TMarkButton* dl = window->actionBar()->markButton(kCmdMarkDownload);
        dl->setEnabled(true);  // down and disabled is a mark that can no longer change
        // Pure red is set as the mark colour, so the scan below can look for it.
        dl->setMarkColor(QColor(255, 0, 0));
        dl->SetState(1);
        QImage down = dl->grab().toImage();
        bool red = false;
        // Any pixel with red above 200 and green and blue below 60 counts as the caption in the
        // mark colour; the scan stops at the first one found.
        for (int y = 0; y < down.height() && !red; ++y) {
            for (int x = 0; x < down.width() && !red; ++x) {
                QColor c = down.pixelColor(x, y);
                red = c.red() > 200 && c.green() < 60 && c.blue() < 60;
            }
        }
        QVERIFY(red);
        dl->SetState(0);
        QImage up = dl->grab().toImage();
        // Raising the button again must change its drawing.
        QVERIFY(up != down);
    }

    void pictureButtonSendsItsCommand() {
        open(writeCatalog("one.cat"));
        // Ctrl+End goes to the last entry, index 1 of the two.
        QTest::keyClick(window.get(), Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(window->core().catWindow().state().CurIndex, 1);
        auto* first = qobject_cast<QAbstractButton*>(window->actionBar()->button(kCmdFirstEntry));
        QTest::mouseClick(first, Qt::LeftButton);
        QCOMPARE(window->core().catWindow().state().CurIndex, 0);
        // Clicking the button must not take the keyboard focus, so the keys keep going to the
        // display.
        QVERIFY(!window->actionBar()->isAncestorOf(QApplication::focusWidget()));
    }

    void recentFilesFollowOpensAndReopens() {
        QStringList paths;
        for (int i = 1; i <= 5; ++i) paths << writeCatalog(QString("c%1.cat").arg(i));
        // A fresh settings file holds no recent files.
        QVERIFY(window->recentActions().empty());
        open(paths[0]);
        QCOMPARE(recentTexts(), QStringList({"&1 " + paths[0]}));
        // Once a recent file exists, its item takes the place of File List.
        QVERIFY(!window->findChild<QAction*>("actionFileList")->isVisible());
        for (int i = 1; i < 5; ++i) open(paths[i]);
        // The fifth catalog dropped the first.
        QCOMPARE(recentTexts(), QStringList({"&1 " + paths[4], "&2 " + paths[3], "&3 " + paths[2],
                                             "&4 " + paths[1]}));
        // Reopening the third place moves it first; place 4 stays.
        window->findChild<QAction*>("actionRecent3")->trigger();
        // Before the reopen the list is c5, c4, c3, c2; triggering place 3 moves c3 to the front,
        // giving c3, c5, c4, c2.
        QCOMPARE(recentTexts(), QStringList({"&1 " + paths[2], "&2 " + paths[4], "&3 " + paths[3],
                                             "&4 " + paths[1]}));
        QCOMPARE(window->windowTitle(), "-- Shelvo --  " + paths[2]);
        // The items sit between the File menu's separators, in place of "File List".
        QMenu* file = window->findChild<QMenu*>("menuFile");
        QList<QAction*> acts = file->actions();
        int at = acts.indexOf(window->findChild<QAction*>("actionRecent1"));
        // Requiring at > 0 also ensures that the first recent item is not the first item of the
        // menu.
        QVERIFY(at > 0 && acts[at - 1]->isSeparator());
    }

    void namesWithAmpersandAndUtf8ShowAsTheyAre() {
        const QString path = writeCatalog(QString::fromUtf8("r&d caf\u00e9.cat"));
        open(path);
        QCOMPARE(window->windowTitle(), "-- Shelvo --  " + path);
        QString label = path;
        // In a menu text a single & marks a mnemonic, so the recent item must double it to show
        // the name as it is; the title uses the raw path.
        label.replace("&", "&&");
        QCOMPARE(recentTexts(), QStringList({"&1 " + label}));
    }

    void f1OnHighlightedItemShowsItsTopicInstead() {
        open(writeCatalog("one.cat"));
        QMenu* file = window->findChild<QMenu*>("menuFile");
        // The menu is opened and its Save item highlighted without triggering it, so F1 reaches
        // the menu while the item is active.
        file->popup(window->mapToGlobal(QPoint(0, 0)));
        QVERIFY(QTest::qWaitForWindowExposed(file));
        file->setActiveAction(window->findChild<QAction*>("actionSave"));
        QString seen;
        answerNextBoxGuarded(QMessageBox::Ok, &seen);  // Save must not run (it would show a box)
        QTest::keyClick(file, Qt::Key_F1);
        // The help window opens asynchronously, so the check is retried until it is visible.
        QTRY_VERIFY(window->host().helpWindow() && window->host().helpWindow()->isVisible());
        QCOMPARE(window->host().helpWindow()->source().fragment(), QString("topic-267"));
        QVERIFY(!file->isVisible());
        QTest::qWait(30);
        QVERIFY2(seen.isEmpty(), qPrintable(seen));
        // Once the topic has opened, HelpMode is back at 0.
        QCOMPARE(window->core().HelpMode, 0);
    }

    // Without an open catalog Save is grayed, and F1 on it opens no help window.
    void f1OnAGrayedItemOpensNothing() {
        QMenu* file = window->findChild<QMenu*>("menuFile");
        file->popup(window->mapToGlobal(QPoint(0, 0)));
        QVERIFY(QTest::qWaitForWindowExposed(file));
        file->setActiveAction(window->findChild<QAction*>("actionSave"));
        QTest::keyClick(file, Qt::Key_F1);
        QTest::qWait(30);
        QVERIFY(!window->host().helpWindow());
        QCOMPARE(window->core().HelpMode, 0);
    }

    void helpMenuOpensItsTopics() {
        window->findChild<QAction*>("actionHelpKeyboard")->trigger();
        QVERIFY(window->host().helpWindow());
        QCOMPARE(window->host().helpWindow()->source().fragment(), QString("topic-277"));
    }

    void copyPutsTheEntryOnTheClipboard() {
        open(writeCatalog("one.cat"));
        QTest::keyClick(window.get(), Qt::Key_Home, Qt::ControlModifier);
        window->findChild<QAction*>("actionCopy")->trigger();
        const QString text = QGuiApplication::clipboard()->text();
        QVERIFY2(text.startsWith("[72241,1234]  Lib: 3\nPKZ204G.EXE/Bin"), qPrintable(text));
        QVERIFY(text.contains("   Title   : PKZIP 2.04g file compression utility\n"));
        QVERIFY(text.contains("The shareware release & more.\n   Second line"));
        QVERIFY(!text.contains('\r'));
    }

    void closingAsksAboutMarksAndMayBeRefused() {
        open(writeCatalog("one.cat"));
        QTest::keyClick(window.get(), Qt::Key_Delete);
        QCOMPARE(window->core().catWindow().state().DeleteCount, 1);
        QString asked;
        answerNextBoxGuarded(QMessageBox::Cancel, &asked);
        QVERIFY(!window->close());
        QVERIFY(window->isVisible());
        QVERIFY2(asked.contains("Items marked for deletion"), qPrintable(asked));
        answerNextBoxGuarded(QMessageBox::No);
        QVERIFY(window->close());
    }

    void closingWithoutMarksClosesAndClosesHelp() {
        window->findChild<QAction*>("actionHelpIndex")->trigger();
        QVERIFY(window->host().helpWindow());
        QVERIFY(window->close());
        QVERIFY(!window->host().helpWindow());
    }

    void displayDrawsEachLineInItsGroupsColour() {
        // The colour values are laid out as 0xBBGGRR, so 0x0000FF is red and 0x00FFFF is yellow;
        // they are set before the catalog opens, so the first paint already uses them.
        ColorTable& colors = window->core().settings().Colors;
        colors[kColorWorkspace] = 0x00FFFF;  // yellow
        colors[kColorIDLine] = 0x0000FF;     // red
        colors[kColorFileLine] = 0x00FF00;   // green
        colors[kColorTitleLine] = 0xFF0000;  // blue
        colors[kColorKeysLine] = 0xFF00FF;   // magenta
        colors[kColorDescriptionLine] = 0x000000;
        open(writeCatalog("one.cat"));
        QTest::keyClick(window.get(), Qt::Key_Home, Qt::ControlModifier);
        window->resize(700, 400);
        QImage img = window->catalogView()->viewport()->grab().toImage();
        // Display line n occupies the band from (n - 1) * h to n * h.
        const int h = window->catalogMetrics().lineHeight;
        struct Band {
            int line;
            QColor color;
        } bands[] = {{1, Qt::red},     {2, Qt::green}, {4, Qt::blue},
                     {5, Qt::magenta}, {7, Qt::black}, {8, Qt::black}};
        for (const Band& b : bands) {
            QVERIFY2(bandHas(img, (b.line - 1) * h, h, b.color),
                     qPrintable(QString("line %1 lacks %2").arg(b.line).arg(b.color.name())));
        }
        QVERIFY2(!bandHas(img, 0, h, Qt::green), "line 1 drawn in the file colour");
        QVERIFY2(!bandHas(img, 3 * h, h, Qt::red), "the title drawn in the id colour");
        // Lines 3 and 6 are empty; below the description only the workspace shows.
        QVERIFY(!bandHas(img, 2 * h, h, Qt::green));
        QVERIFY(!bandHas(img, 9 * h, img.height() - 9 * h, Qt::black));
        QCOMPARE(img.pixelColor(img.width() - 2, img.height() - 2), QColor(Qt::yellow));
        // The text starts one average character width in.
        const int a = window->catalogMetrics().avgCharWidth;
        QVERIFY(!columnHas(img, 0, a - 1, 0, h, Qt::red));
    }

    // After a search every occurrence in a searched line shows in its group's highlight
    // colours; a line whose group is not searched, or any line after another move, shows none.
    void searchHitsShowInTheirGroupsHighlightColours() {
        // The highlight backgrounds are given in the same 0xBBGGRR layout; the workspace is white,
        // so none of them can appear by chance.
        ColorTable& colors = window->core().settings().Colors;
        colors[kColorWorkspace] = 0xFFFFFF;
        colors[kColorTitleHighlightBackground] = 0xFFFF00;        // cyan
        colors[kColorKeysHighlightBackground] = 0x00A5FF;         // orange
        colors[kColorDescriptionHighlightBackground] = 0x9632C8;  // purple
        open(writeCatalog("one.cat"));
        QTest::keyClick(window.get(), Qt::Key_Home, Qt::ControlModifier);
        window->resize(700, 400);
        SearchSettings& search = window->core().catWindow().SearchSettings;
        // Setting the search fields directly and pressing F3 runs the search again without opening
        // the Find dialog; with case ignored, viewer also matches VIEWER in the keywords.
        search.SearchString = "viewer";
        search.Case = 0;
        QTest::keyClick(window.get(), Qt::Key_F3);
        QCOMPARE(window->core().catWindow().state().SearchHit, std::int16_t(1));
        // The keys reach the main window again once the progress window has gone.
        QTRY_COMPARE(QApplication::activeWindow(), window.get());
        // The first match is in the second entry, index 1.
        QCOMPARE(window->core().catWindow().state().CurIndex, 1);
        const int h = window->catalogMetrics().lineHeight;
        const QColor cyan(0, 255, 255), orange(255, 165, 0), purple(200, 50, 150);
        QImage img = window->catalogView()->viewport()->grab().toImage();
        QVERIFY(bandHas(img, 3 * h, h, cyan));
        QVERIFY(bandHas(img, 4 * h, h, orange));
        QVERIFY(bandHas(img, 6 * h, h, purple));
        QVERIFY(!bandHas(img, 0, 3 * h, cyan));

        // With Keys off, the next paint drops the keyword highlight and keeps the title's; the
        // grab repaints from the current settings.
        search.Keys = 0;
        img = window->catalogView()->viewport()->grab().toImage();
        QVERIFY(!bandHas(img, 4 * h, h, orange));
        QVERIFY(bandHas(img, 3 * h, h, cyan));

        // Moving to another entry clears all highlights, so none of the highlight colours remain
        // anywhere in the viewport.
        QTest::keyClick(window.get(), Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(window.get(), Qt::Key_PageDown);
        img = window->catalogView()->viewport()->grab().toImage();
        QVERIFY(!bandHas(img, 0, img.height(), cyan));
        QVERIFY(!bandHas(img, 0, img.height(), purple));
    }

    // The entry is shown in the fixed-pitch font, so End brings the last character of the
    // longest line into view, and nothing scrolls when every line fits.
    void endShowsTheLastCharactersOfTheLongestLine() {
        QVERIFY(QFontInfo(window->catalogView()->font()).fixedPitch());
        const QString longLine = QString("Wide:") + QString(140, QLatin1Char('w')) + "LASTCHARS";
        QByteArray text(kCatalog);
        text.replace("Second line of the description.", longLine.toLatin1());
        const QString path = dir->path() + "/wide.cat";
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text);
        f.close();
        open(path);
        window->resize(640, 400);
        QTest::keyClick(window.get(), Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(window.get(), Qt::Key_End);
        CatalogView* view = window->catalogView();
        const QFontMetrics fm(view->font());
        const int a = window->catalogMetrics().avgCharWidth;
        QVERIFY(view->horizontalScrollBar()->maximum() > 0);
        // End scrolls to the horizontal maximum.
        QCOMPARE(view->positionX(), view->horizontalScrollBar()->maximum());
        // Where the line ends on screen: right of the left edge, within the viewport.
        const int lineEnd = a + fm.horizontalAdvance("   " + longLine) - view->positionX() * a;
        QVERIFY2(lineEnd > 0 && lineEnd <= view->viewport()->width(),
                 qPrintable(QString("line ends at %1 of %2 (position %3)")
                                .arg(lineEnd)
                                .arg(view->viewport()->width())
                                .arg(view->positionX())));
        // The last characters are painted: the description colour stands just left of the end.
        QImage img = view->viewport()->grab().toImage();
        const QColor ink =
            CatalogView::toQColor(window->core().settings().Colors[kColorDescriptionLine]);
        const int h = window->catalogMetrics().lineHeight;
        QVERIFY(columnHas(img, lineEnd - 3 * a, lineEnd - 1, 7 * h, h, ink));

        // The short entry fits a wide window: no range to scroll.
        window->resize(1000, 400);
        // PageDown shows the second entry, whose lines all fit the wider window.
        QTest::keyClick(window.get(), Qt::Key_PageDown);
        QCOMPARE(view->horizontalScrollBar()->maximum(), 0);
    }

    void countItemsShowTheLargestCountWhole() {
        window->resize(900, 300);
        // 2147483647 is ten digits, the widest value a count item must show.
        const QString largest = QString::number(std::numeric_limits<std::int32_t>::max());
        const QFontMetrics fm(window->StatusBar->font());
        // Boxes 0 and 2 each hold two count items, at item 1 and item 3.
        for (auto [box, item] : {std::pair{0, 1}, {0, 3}, {2, 1}, {2, 3}}) {
            window->setStatusText(box, item, largest.toStdString());
            QCOMPARE(window->StatusBar->itemText(box, item), largest);
            QVERIFY2(
                window->StatusBar->itemRect(box, item).width() >= fm.horizontalAdvance(largest),
                qPrintable(QString("item %1,%2").arg(box).arg(item)));
        }
    }

    // During a long operation a changed status text waits for the next pump (the reader
    // changes the count for every entry); it is on screen after the pump and after the close.
    void statusTextsOfALongOperationShowAtThePump() {
        // 5 is set before the progress window exists, so it is on screen at once.
        window->setStatusText(0, 3, "5");
        auto progress = window->host().createProgress();
        QVERIFY(progress);
        // While a progress window exists, a new text is only stored; the displayed item keeps 5
        // until the next pump.
        window->setStatusText(0, 3, "6");
        window->setStatusText(0, 3, "7");
        QCOMPARE(window->StatusBar->itemText(0, 3), QString("5"));
        // The pump shows only the latest stored value, 7; the 6 was never displayed.
        window->host().pumpMessages();
        QCOMPARE(window->StatusBar->itemText(0, 3), QString("7"));
        window->setStatusText(0, 3, "8");
        // Closing the progress window shows the pending 8 and ends the waiting, so 9 appears at
        // once.
        progress->close();
        QCOMPARE(window->StatusBar->itemText(0, 3), QString("8"));
        window->setStatusText(0, 3, "9");
        QCOMPARE(window->StatusBar->itemText(0, 3), QString("9"));
    }

    // A checkable menu item ticks itself when chosen; core puts the ticks back: a sort this
    // version cannot do leaves Standard ticked, and choosing the order shown keeps it ticked.
    void sortTicksFollowTheOrderShown() {
        open(writeCatalog("one.cat"));
        // Returns one digit per sort item, in the order Standard, Date, Filename, Library; for
        // example "0100" means only Date is ticked.
        auto ticks = [this] {
            QString out;
            for (const char* name : {"actionSortStandard", "actionSortDate", "actionSortFilename",
                                     "actionSortLibrary"}) {
                out += window->findChild<QAction*>(name)->isChecked() ? '1' : '0';
            }
            return out;
        };
        QCOMPARE(ticks(), QString("1000"));
        window->findChild<QAction*>("actionSortDate")->trigger();
        QCOMPARE(ticks(), QString("0100"));
        // Choosing the order shown again leaves its tick on.
        window->findChild<QAction*>("actionSortDate")->trigger();
        QCOMPARE(ticks(), QString("0100"));
        window->findChild<QAction*>("actionSortStandard")->trigger();
        QCOMPARE(ticks(), QString("1000"));
    }

    void f1OutsideAMenuOpensTheHelpIndex() {
        QTest::keyClick(window.get(), Qt::Key_F1);
        QTRY_VERIFY(window->host().helpWindow() && window->host().helpWindow()->isVisible());
        // F1 outside a menu opens the help index topic.
        QCOMPARE(window->host().helpWindow()->source().fragment(), QString("topic-256"));
    }

    // On X the second click of a double click comes as a double-click event with no press
    // before it; it toggles all the same, so the mark ends as it began.
    void markButtonDoubleClickAsXDeliversItTogglesTwice() {
        open(writeCatalog("one.cat"));
        TMarkButton* dl = window->actionBar()->markButton(kCmdMarkDownload);
        // Events are sent directly to the button, so it receives exactly press, release,
        // double-click, release, without a second press.
        const QPointF at(dl->width() / 2.0, dl->height() / 2.0);
        auto send = [&](QEvent::Type type) {
            QMouseEvent e(type, at, dl->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                          Qt::NoModifier);
            QApplication::sendEvent(dl, &e);
        };
        send(QEvent::MouseButtonPress);
        send(QEvent::MouseButtonRelease);
        // Press and release make one toggle, so DownloadCount is 1.
        QCOMPARE(window->core().catWindow().state().DownloadCount, 1);
        send(QEvent::MouseButtonDblClick);
        send(QEvent::MouseButtonRelease);
        QCOMPARE(dl->state(), 0);
        // The double-click event toggles again, so the count, the button state and the menu tick
        // all return to off.
        QCOMPARE(window->core().catWindow().state().DownloadCount, 0);
        QVERIFY(!window->findChild<QAction*>("actionMarkDownload")->isChecked());
    }

    void displayShowsNothingWithoutAnEntry() {
        // The guidance over the empty window is a widget of its own; the display under it
        // paints only the workspace.
        window->welcomePanel()->hide();
        QImage img = window->catalogView()->viewport()->grab().toImage();
        QColor ws = CatalogView::toQColor(window->core().settings().Colors[kColorWorkspace]);
        // Every third pixel in each direction must equal the workspace colour exactly.
        for (int y = 0; y < img.height(); y += 3) {
            for (int x = 0; x < img.width(); x += 3) {
                QVERIFY(img.pixelColor(x, y) == ws);
            }
        }
    }

    // Cancel in the progress window stops the read at its next poll; the main window takes
    // input again afterwards.
    void cancellingAReadLeavesAnEmptyUsableWindow() {
        QFile f(dir->path() + "/big.cat");
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The substring runs from the first entry's id line to the end of the text, so it holds
        // both entries and the closing line.
        const QByteArray entry = QByteArray(kCatalog).mid(QByteArray(kCatalog).indexOf('['));
        f.write("LIB 3\r\n!LONG!\r\n\r\n");
        // Each copy stops before the closing line, so the file holds 8000 entries and a single
        // header, enough for the read to still be running when the timer fires.
        for (int i = 0; i < 4000; ++i) f.write(entry.left(entry.indexOf("LIB 3 !")));
        f.close();
        bool pressed = false;
        QTimer poll;
        // With a zero interval the timer fires each time the read pumps events, so the check runs
        // while OpenCatalog has not yet returned.
        poll.setInterval(0);
        connect(&poll, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* cancel = w->findChild<QPushButton*>("cancelButton");
                // The progress window is recognised by its object name and its cancel button;
                // pressed makes sure Cancel is clicked only once.
                if (w->isVisible() && w->objectName() == "progress32510" && cancel && !pressed) {
                    // During the read the main window is disabled, so the progress window is the
                    // only place that takes input.
                    QVERIFY(!window->isEnabled());
                    cancel->click();
                    pressed = true;
                }
            }
        });
        poll.start();
        QString text;
        // The answer is armed before the read starts, because the cancel box appears while
        // OpenCatalog is still running.
        answerNextBoxGuarded(QMessageBox::Ok, &text);
        // This call blocks until the read stops; the timer's clicks happen inside it.
        window->core().catWindow().OpenCatalog((dir->path() + "/big.cat").toStdString());
        poll.stop();
        QVERIFY(pressed);
        QVERIFY2(text.contains("Operator canceled"), qPrintable(text));
        // A cancelled read leaves no entries.
        QVERIFY(window->core().catWindow().catalog().entries.isEmpty());
        QVERIFY(window->isEnabled());
        QTRY_COMPARE(QApplication::activeWindow(), window.get());
    }

    void placementSurvivesARestartUnchanged() {
        window->placeWindow({40, 50, 640, 360});
        // The resize is applied asynchronously, so the size is polled.
        QTRY_COMPARE(window->size(), QSize(640, 360));
        // Closing stores the placement in the settings file, which SHELVO_INI still points to, and
        // the new window reads it back.
        QVERIFY(window->close());
        window = std::make_unique<MainWindow>(realFileSystem());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        const WindowPlacement p = window->normalPlacement();
        QCOMPARE(QRect(p.left, p.top, p.width, p.height), QRect(40, 50, 640, 360));
        QCOMPARE(window->size(), QSize(640, 360));
    }

    // "Window=0 0 40000 40000" once made a 32767 x 32767 window and gigabytes of memory.
    void storedPlacementIsKeptOnTheAvailableScreen() {
        const QRect area = window->screen()->availableGeometry();
        // An oversized stored size is shrunk to fit the available area of the window's screen.
        window->placeWindow({0, 0, 40000, 40000});
        QTRY_VERIFY(window->width() <= area.width() && window->height() <= area.height());
        // A position far off the screen is moved back, so the whole placed rectangle lies inside
        // the available area.
        window->placeWindow({area.right() + 5000, area.bottom() + 5000, 300, 200});
        const WindowPlacement p = window->normalPlacement();
        QVERIFY2(
            area.contains(QRect(p.left, p.top, p.width, p.height)),
            qPrintable(QString("%1 %2 %3 %4").arg(p.left).arg(p.top).arg(p.width).arg(p.height)));
    }

    void windowCannotShrinkBelowMinimum() {
        // The window refuses to shrink below 300 by 150.
        window->resize(200, 100);
        QVERIFY(window->width() >= 300);
        QVERIFY(window->height() >= 150);
    }

    void aboutBoxIsPlacedByItsRule_data() {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QSize>("box");
        QTest::addColumn<QPoint>("expected");
        // Left: (screen - box) / 2 + 4, cut down to a multiple of 8; top: (screen - box) / 2.
        QTest::newRow("640x480") << QSize(640, 480) << QSize(200, 100) << QPoint(224, 190);
        // Worked by the rule: (1023 - 261) / 2 + 4 = 385, cut to 384; (767 - 121) / 2 = 323. And
        // for 640x480: (640 - 200) / 2 + 4 = 224, already a multiple of 8.
        QTest::newRow("odd sizes") << QSize(1023, 767) << QSize(261, 121) << QPoint(384, 323);
        // (1000 - 300) / 2 + 4 = 354, which is cut to 352; the top is (700 - 200) / 2 = 250.
        QTest::newRow("cut to 8") << QSize(1000, 700) << QSize(300, 200) << QPoint(352, 250);
    }
    void aboutBoxIsPlacedByItsRule() {
        QFETCH(QSize, screen);
        QFETCH(QSize, box);
        QFETCH(QPoint, expected);
        QCOMPARE(TAboutDialog::centredPosition(screen, box), expected);
    }

    void aboutShowsNameAndVersion() {
        QString caption, version;
        // About is modal, so its values are read from inside the handler, which then accepts the
        // dialog so that trigger returns.
        onNextModalGuarded([&](QWidget* w) {
            caption = w->windowTitle();
            if (auto* v = w->findChild<QLabel*>("version")) version = v->text();
            qobject_cast<QDialog*>(w)->accept();
        });
        window->findChild<QAction*>("actionAbout")->trigger();
        QCOMPARE(caption, QString("-- Shelvo --"));
        QCOMPARE(version, QString("Version 1.3B"));
    }

    // The About box opens over the main window, wherever that stands on the screen.
    void aboutOpensOverTheMainWindow() {
        // In the screen's top left corner, so that the screen's middle is elsewhere.
        window->move(0, 0);
        QRect box, main = window->frameGeometry();
        onNextModalGuarded([&](QWidget* w) {
            // The window's frame is read again while the box is open, so both rectangles are
            // measured at the same moment.
            box = w->frameGeometry();
            main = window->frameGeometry();
            qobject_cast<QDialog*>(w)->accept();
        });
        window->findChild<QAction*>("actionAbout")->trigger();
        // The box's centre must lie within 40 pixels, as a Manhattan distance, of the main
        // window's centre.
        QVERIFY2((box.center() - main.center()).manhattanLength() < 40,
                 qPrintable(QString("box centre %1,%2 off the window's middle %3,%4 %5x%6")
                                .arg(box.center().x())
                                .arg(box.center().y())
                                .arg(main.x())
                                .arg(main.y())
                                .arg(main.width())
                                .arg(main.height())));
    }

    // The empty first window says how to open a catalog, opens one from its button, offers
    // the recent files, and gives way to the entry once a catalog is open.
    void theEmptyWindowSaysHowToOpenACatalogAndOffersTheRecentFiles() {
        WelcomePanel* welcome = window->welcomePanel();
        QVERIFY(welcome && welcome->isVisible());
        auto* text = welcome->findChild<QLabel*>("welcomeText");
        QVERIFY(text && text->text().contains("File, Open"));
        // A fresh settings file has no recent files, so no recent button exists.
        QVERIFY(!welcome->findChild<QPushButton*>("welcomeRecent1"));

        bool openAsked = false;
        onNextModalGuarded([&](QWidget* w) {
            openAsked = true;
            // The file dialog is rejected, so clicking the button opens nothing.
            qobject_cast<QDialog*>(w)->reject();
        });
        QTest::mouseClick(welcome->findChild<QPushButton*>("welcomeOpen"), Qt::LeftButton);
        QVERIFY2(openAsked, "the button opened no file dialog");

        const QString path = writeCatalog("ibmnet.cat");
        open(path);
        QVERIFY(!welcome->isVisible());
        // Closing writes the recent list into the temporary settings file, where the next window
        // finds it.
        QVERIFY(window->close());  // the recent file is kept at close
        window.reset();

        window = std::make_unique<MainWindow>(realFileSystem());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        auto* recent = window->welcomePanel()->findChild<QPushButton*>("welcomeRecent1");
        QVERIFY(recent);
        QCOMPARE(recent->text(), path);
        QTest::mouseClick(recent, Qt::LeftButton);
        // Clicking the recent button opens the catalog asynchronously, so CurrentFile is polled.
        QTRY_COMPARE(window->core().CurrentFile, path.toStdString());
        QVERIFY(!window->welcomePanel()->isVisible());
    }

    // With a large desktop font the window reopens no smaller than its bars need: every box
    // of the status bar up to the session, every action-bar button and the menu bar whole.
    void aLargeFontMakesTheWindowAsLargeAsItsBarsNeed() {
        window.reset();
        QFile ini(dir->path() + "/shelvo.ini");
        QVERIFY(ini.open(QIODevice::WriteOnly));
        // The stored window is 600 by 300, too small for the bars once the font is large.
        ini.write("[Position]\r\nWindow=10 10 600 300\r\n");
        ini.close();
        const QFont before = QApplication::font();
        QFont large = before;
        large.setPointSize(15);
        // The font is changed before the window is built, and every size is taken before the font
        // is restored, so the measurements reflect the large font.
        QApplication::setFont(large);
        window = std::make_unique<MainWindow>(realFileSystem());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        const int width = window->width();
        TSBBar* bar = window->StatusBar;
        const QRect session = bar->boxRect(kStatusSessionBox);
        const QRect dl = window->findChild<TActBar*>()->markButton(kCmdMarkDownload)->geometry();
        const int menuWidth = window->menuBar()->sizeHint().width();
        QApplication::setFont(before);
        QVERIFY2(width > 600, qPrintable(QString("still %1 wide").arg(width)));
        // widthThrough gives the total width up to and including a box, so the difference of two
        // neighbouring totals is the session box's own width.
        QCOMPARE(session.width(),
                 bar->widthThrough(kStatusSessionBox) - bar->widthThrough(kStatusSessionBox - 1));
        QVERIFY2(session.right() < width, "the session box is cut");
        QVERIFY2(dl.right() < width, "the Download button is cut");
        QVERIFY(menuWidth <= width);
    }

    // The entry list's "n of m shown" fits at the window's size.
    void theEntryListCountIsShownWhole() {
        open(writeCatalog("ibmnet.cat"));
        window->findChild<QAction*>("actionEntryList")->trigger();
        // Typing into the filter narrows the list; the status item then ends in "shown".
        QTest::keyClicks(window->findChild<QLineEdit*>("entryFilter"), "LIST");
        QTRY_VERIFY(
            window->StatusBar->itemText(kStatusListBox, kStatusCurrentItem).endsWith("shown"));
        const QString text = window->StatusBar->itemText(kStatusListBox, kStatusCurrentItem);
        const QRect item = window->StatusBar->itemRect(kStatusListBox, kStatusCurrentItem);
        QVERIFY2(item.width() >= window->StatusBar->fontMetrics().horizontalAdvance(text),
                 qPrintable(QString("%1 px for %2").arg(item.width()).arg(text)));
        // Triggering the action again closes the entry list.
        window->findChild<QAction*>("actionEntryList")->trigger();
    }

    // Under a dark palette the lines the settings do not colour are readable, and the action
    // bar, which keeps its own grey, keeps dark captions; on a light palette the colours are
    // the classic ones. A requested download shows its mark grayed, a marked one in colour.
    void colorsFollowThePaletteReadably() {
        window.reset();
        const QPalette before = QApplication::palette();
        QPalette dark = before;
        // The window, base and button roles become dark grey, and their text roles become light.
        for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button}) {
            dark.setColor(role, QColor(0x2b, 0x2b, 0x2b));
        }
        for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
            dark.setColor(role, QColor(0xee, 0xee, 0xee));
        }
        QApplication::setPalette(dark);
        // This window is never shown; the colours it chose and the caption colour are read before
        // the palette is restored.
        window = std::make_unique<MainWindow>(realFileSystem());
        const ColorTable colors = window->core().settings().Colors;
        TActBar* bar = window->findChild<TActBar*>();
        const QColor caption = bar->markButton(kCmdMarkDelete)->captionColor();
        QApplication::setPalette(before);
        for (int i : {kColorIDLine, kColorFileLine, kColorTitleLine, kColorKeysLine}) {
            // The line colours that the settings leave unset must reach a contrast ratio of at
            // least 4.5 against the dark background.
            QVERIFY2(ContrastRatio(colors[i], MakeRgb(0x2b, 0x2b, 0x2b)) >= 4.5, ColorKey(i));
        }
        QCOMPARE(caption, QColor(Qt::black));

        // Assigning a new window destroys the dark one; this one is built under the restored light
        // palette.
        window = std::make_unique<MainWindow>(realFileSystem());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QCOMPARE(window->core().settings().Colors[kColorIDLine], MakeRgb(0, 0, 255));
        open(writeCatalog("ibmnet.cat"));
        TMarkButton* download = window->findChild<TActBar*>()->markButton(kCmdMarkDownload);
        QTest::keyClick(window.get(), Qt::Key_Insert);
        QCOMPARE(download->state(), 1);
        QCOMPARE(download->captionColor(),
                 CatalogView::toQColor(window->core().settings().Colors[kColorMarkDownload]));
        // Requested: the mark stays, grayed.
        window->core().catWindow().CurrentEntry()->DownloadMark = 2;
        window->core().catWindow().ShowEntryState();
        QCOMPARE(download->state(), 1);
        QCOMPARE(download->captionColor(),
                 CatalogView::toQColor(window->core().settings().Colors[kColorMarkGray]));
    }

private:
    // The catalog is written verbatim with CRLF line ends; the function returns the full path, or
    // an empty string if the file cannot be created, and the file is closed when f goes out of
    // scope.
    QString writeCatalog(const QString& name) {
        QFile f(dir->path() + "/" + name);
        if (!f.open(QIODevice::WriteOnly)) return {};
        f.write(kCatalog);
        return f.fileName();
    }
    void open(const QString& path) {
        // The path is passed as UTF-8 bytes, so a name like the one with é arrives as the same
        // bytes that CurrentFile is compared with.
        window->core().catWindow().OpenCatalog(path.toUtf8().toStdString());
        QCOMPARE(window->core().CurrentFile, path.toUtf8().toStdString());
        // The keyboard is back with the main window once the progress window has gone.
        QTRY_COMPARE(QApplication::activeWindow(), window.get());
    }
    QStringList recentTexts() const {
        QStringList out;
        // The texts come back in the list's order, place 1 first.
        for (QAction* a : window->recentActions()) out << a->text();
        return out;
    }
    // A tolerance below 40 on each channel lets antialiased glyph pixels count as their colour.
    static bool near(const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40 &&
               std::abs(a.blue() - b.blue()) < 40;
    }
    // The rectangle is clamped to the image; x1 is inclusive and the y range is half-open, so x0 =
    // 0 and x1 = a - 1 cover exactly a columns.
    static bool columnHas(const QImage& img, int x0, int x1, int y0, int height, const QColor& c) {
        for (int y = std::max(0, y0); y < std::min(img.height(), y0 + height); ++y) {
            for (int x = std::max(0, x0); x <= std::min(img.width() - 1, x1); ++x) {
                if (near(img.pixelColor(x, y), c)) return true;
            }
        }
        return false;
    }
    // The band covers the full width, from y0 down through height rows.
    static bool bandHas(const QImage& img, int y0, int height, const QColor& c) {
        return columnHas(img, 0, img.width() - 1, y0, height, c);
    }

    // The directory holds the settings file that SHELVO_INI points to, so it must outlive the
    // window.
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<MainWindow> window;
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
