// The File Open and File Save As dialogs: listing by mask, the Append box, refreshing on a
// mask or directory, and what OK does with names that exist or do not.
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "ModalHelper.h"
#include "QtHost.h"
#include "dialogs/QtDialogs.h"
#include "dialogs/TFileOpenDialog.h"
#include "dialogs/TFileSaveAsDialog.h"
#include "shell/platform/FileSystem.h"
#include "shell/text/Messages.h"

using namespace shelvo;

namespace {
// Made anew in init and deleted in cleanup, so each test hands its own guard object to
// answerNextBox and onNextModal, and no guard outlives the test that made it.
QObject* modalGuard = nullptr;

// Keeps the list's display order, so a comparison against a QStringList checks the order as well
// as the names, e.g. "B.CAT" before "ibmnet.cat".
QStringList itemsOf(QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
}
}  // namespace

class TestFileDialogs : public QObject {
    Q_OBJECT
private slots:
    // Each test starts from a fresh directory holding two .cat files spelt in different cases, one
    // .lbr, one .txt and a "sub" directory. The reporter is built on the host, so the host must
    // exist first.
    void init() {
        modalGuard = new QObject;
        dir = std::make_unique<QTemporaryDir>();
        for (const char* name : {"ibmnet.cat", "B.CAT", "winfor.lbr", "notes.txt"}) touch(name);
        QDir(dir->path()).mkdir("sub");
        host = std::make_unique<QtHost>();
        reporter = std::make_unique<MessageReporter>(*host);
    }
    // Teardown runs in reverse order of use: the guard first, then the reporter before the host it
    // was built on, and the directory last, once nothing refers to its files.
    void cleanup() {
        delete modalGuard;
        reporter.reset();
        host.reset();
        dir.reset();
    }

    // The mask "*.cat" matches "B.CAT" as well as "ibmnet.cat", and leaves out "winfor.lbr" and
    // "notes.txt". The mask stays in the name box, selected, so that typing replaces it.
    void openListsFilesByMaskWithoutRegardToCase() {
        auto d = openDialog("*.cat", "", false);
        QCOMPARE(itemsOf(files(*d)), QStringList({"B.CAT", "ibmnet.cat"}));
        QVERIFY(itemsOf(d->findChild<QListWidget*>("directoryList")).contains("[sub]"));
        QCOMPARE(d->findChild<QLabel*>("directoryText")->text(), dir->path());
        QCOMPARE(d->nameBox()->text(), QString("*.cat"));
        QCOMPARE(d->nameBox()->selectedText(), QString("*.cat"));
    }

    void appendIsDisabledWithoutACatalogAndAlwaysStartsClear_data() {
        QTest::addColumn<bool>("allowed");
        QTest::newRow("no catalog with entries") << false;
        QTest::newRow("catalog with entries") << true;
    }
    void appendIsDisabledWithoutACatalogAndAlwaysStartsClear() {
        QFETCH(bool, allowed);
        auto d = openDialog("*.cat", "", allowed);
        QCOMPARE(d->appendBox()->isEnabled(), allowed);
        QVERIFY(!d->appendBox()->isChecked());
    }

    // The loaded file is given as "b.cat" while the disk holds "B.CAT". The list selects the entry
    // despite the case, and the name box keeps the spelling it was given.
    void loadedCatalogIsSelectedAndOffered() {
        auto d = openDialog("*.cat", (dir->path() + "/b.cat").toStdString(), true);
        QCOMPARE(files(*d)->currentItem()->text(), QString("B.CAT"));
        QCOMPARE(d->nameBox()->text(), QString("b.cat"));
        QCOMPARE(d->nameBox()->selectedText(), QString("b.cat"));
    }

    // OK on a mask neither accepts nor closes. It relists the files and keeps the new mask.
    void typedMaskRefreshesTheListsAndKeepsTheDialogOpen() {
        auto d = openDialog("*.cat", "", false);
        d->show();
        d->nameBox()->setText("*.lbr");
        ok(*d);
        QVERIFY(d->isVisible());
        QCOMPARE(itemsOf(files(*d)), QStringList({"winfor.lbr"}));
        QCOMPARE(d->mask(), std::string("*.lbr"));
    }

    // A directory name typed in the box moves the dialog into that directory, and the label shows
    // the full path.
    void typedDirectoryIsListed() {
        touch("sub/inner.cat");
        auto d = openDialog("*.cat", "", false);
        d->show();
        d->nameBox()->setText("sub");
        ok(*d);
        QVERIFY(d->isVisible());
        QCOMPARE(itemsOf(files(*d)), QStringList({"inner.cat"}));
        QCOMPARE(d->findChild<QLabel*>("directoryText")->text(), dir->path() + "/sub");
    }

    // answerNextBox is armed before the click because the message box is modal and would otherwise
    // block ok(). The name stays selected so it can be retyped, and the dialog is not accepted.
    void missingFileGivesCodeTwoAndStaysOpen() {
        auto d = openDialog("*.cat", "", true);
        d->show();
        d->appendBox()->setChecked(true);
        d->nameBox()->setText("Missing.cat");
        QString text;
        answerNextBox(QMessageBox::Ok, &text, modalGuard);
        ok(*d);
        QVERIFY(d->isVisible());
        QVERIFY2(text.startsWith("File or Path not found\n'" + dir->path() + "/Missing.cat'"),
                 qPrintable(text));
        QCOMPARE(d->nameBox()->selectedText(), QString("Missing.cat"));
        QVERIFY(d->result() != QDialog::Accepted);
    }

    // An existing name with Append ticked is accepted. The chosen path is the full path in the
    // listed directory.
    void existingFileWithAppendIsChosen() {
        auto d = openDialog("*.cat", "", true);
        d->show();
        d->appendBox()->setChecked(true);
        d->nameBox()->setText("ibmnet.cat");
        ok(*d);
        QCOMPARE(d->result(), int(QDialog::Accepted));
        QCOMPARE(d->chosenPath(), (dir->path() + "/ibmnet.cat").toStdString());
        QVERIFY(d->appendTicked());
    }

    // The test emits itemActivated directly, which is the signal a double-click raises, instead of
    // aiming a real double-click at the row.
    void doubleClickOnAFileChoosesIt() {
        auto d = openDialog("*.cat", "", false);
        d->show();
        QListWidget* list = files(*d);
        QListWidgetItem* item = list->findItems("B.CAT", Qt::MatchExactly).value(0);
        QVERIFY(item);
        emit list->itemActivated(item);
        QCOMPARE(d->result(), int(QDialog::Accepted));
        QCOMPARE(d->chosenPath(), (dir->path() + "/B.CAT").toStdString());
    }

    void okIsDisabledWhileTheBoxIsEmpty() {
        auto d = openDialog("*.cat", "", false);
        d->nameBox()->clear();
        QVERIFY(!d->findChild<QPushButton*>("okButton")->isEnabled());
        d->nameBox()->setText("x");
        QVERIFY(d->findChild<QPushButton*>("okButton")->isEnabled());
    }

    // The Save As dialog has no file list. A name that does not exist yet is accepted without any
    // question.
    void saveAsToANewNameClosesAtOnce() {
        TFileSaveAsDialog d(nullptr, "*.cat", dir->path().toStdString(), realFileSystem(), *host);
        QVERIFY(!d.findChild<QListWidget*>("fileList"));
        d.show();
        d.nameBox()->setText("new.cat");
        ok(d);
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(d.chosenPath(), (dir->path() + "/new.cat").toStdString());
    }

    // The first answer is No, so the dialog stays open with the name selected. The second answer
    // is Yes, so the same OK now accepts.
    void saveAsOverAnExistingFileAsksFirst() {
        TFileSaveAsDialog d(nullptr, "*.cat", dir->path().toStdString(), realFileSystem(), *host);
        d.show();
        d.nameBox()->setText("ibmnet.cat");
        QString text;
        answerNextBox(QMessageBox::No, &text, modalGuard);
        ok(d);
        QVERIFY(d.isVisible());
        QVERIFY2(text.endsWith("Ok to OVERWRITE?"), qPrintable(text));
        QCOMPARE(d.nameBox()->selectedText(), QString("ibmnet.cat"));
        answerNextBox(QMessageBox::Yes, &text, modalGuard);
        ok(d);
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(reporter->LastAnswer, 0);  // these boxes leave LastAnswer alone
    }

    // Each box stands right after its label, in both dialogs, however wide the lists are.
    void nameBoxStandsRightAfterItsLabel() {
        auto open = openDialog("*.cat", "", false);
        TFileSaveAsDialog save(nullptr, "*.cat", dir->path().toStdString(), realFileSystem(),
                               *host);
        for (QDialog* d : {static_cast<QDialog*>(open.get()), static_cast<QDialog*>(&save)}) {
            d->show();
            QVERIFY(QTest::qWaitForWindowExposed(d));
            auto* label = d->findChild<QLabel*>("fileNameLabel");
            auto* box = d->findChild<QLineEdit*>("fileName");
            QVERIFY(label && box);
            // QRect::right() is left + width - 1, so a gap of 1 means the box begins on the next
            // pixel. With an average character 7 pixels wide, room is 21, and any gap from 1 to 21
            // passes.
            const int gap = box->geometry().left() - label->geometry().right();
            const int room = label->fontMetrics().averageCharWidth() * 3;
            QVERIFY2(gap > 0 && gap <= room,
                     qPrintable(d->objectName() + QString(": gap %1").arg(gap)));
        }
    }

    void nameBoxTakesALongPath() {
        TFileSaveAsDialog d(nullptr, "*.cat", dir->path().toStdString(), realFileSystem(), *host);
        d.show();
        // The name is typed key by key and holds over 300 characters. It must reach the box and
        // chosenPath whole, with nothing cut off.
        const QString longName = dir->path() + "/" + QString(300, QLatin1Char('n')) + ".cat";
        d.nameBox()->clear();
        QTest::keyClicks(d.nameBox(), longName);
        QCOMPARE(d.nameBox()->text(), longName);
        ok(d);
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(d.chosenPath(), longName.toStdString());
    }

    // Hidden files and hidden directories alike are not listed; a typed name still reaches
    // either.
    void hiddenFilesAndDirectoriesAreNotListed() {
        touch(".hidden.cat");
        QDir(dir->path()).mkdir(".hiddendir");
        touch(".hiddendir/inner.cat");
        auto d = openDialog("*.cat", "", false);
        d->show();
        QCOMPARE(itemsOf(files(*d)), QStringList({"B.CAT", "ibmnet.cat"}));
        const QStringList dirs = itemsOf(d->findChild<QListWidget*>("directoryList"));
        QVERIFY2(dirs.contains("[sub]") && dirs.contains("[..]"), qPrintable(dirs.join(',')));
        QVERIFY2(!dirs.contains("[.hiddendir]"), qPrintable(dirs.join(',')));
        // A hidden directory is still entered when its name is typed, even though it is not
        // listed.
        d->nameBox()->setText(".hiddendir");
        ok(*d);
        QCOMPARE(itemsOf(files(*d)), QStringList({"inner.cat"}));
        // From inside ".hiddendir", the "../" leads back to the test directory. chosenPath comes
        // out without the "..", e.g. "<dir>/.hidden.cat".
        d->nameBox()->setText("../.hidden.cat");
        ok(*d);
        QCOMPARE(d->result(), int(QDialog::Accepted));
        QCOMPARE(d->chosenPath(), (dir->path() + "/.hidden.cat").toStdString());
    }

    void tildeListsTheHomeDirectory() {
        // HOME points at "sub" for this test only, so "~" resolves there. The saved value is put
        // back before the last checks, which return early on failure.
        const QByteArray saved = qgetenv("HOME");
        qputenv("HOME", (dir->path() + "/sub").toLocal8Bit());
        touch("sub/home.cat");
        auto d = openDialog("*.cat", "", false);
        d->show();
        d->nameBox()->setText("~");
        ok(*d);
        QVERIFY(d->isVisible());
        QCOMPARE(d->findChild<QLabel*>("directoryText")->text(), dir->path() + "/sub");
        QCOMPARE(itemsOf(files(*d)), QStringList({"home.cat"}));
        d->nameBox()->setText("~/home.cat");
        ok(*d);
        qputenv("HOME", saved);
        QCOMPARE(d->result(), int(QDialog::Accepted));
        QCOMPARE(d->chosenPath(), (dir->path() + "/sub/home.cat").toStdString());
    }

    // The dialogs layer runs each dialog modally over its owner and writes the answer back
    // into the exchange record.
    void dialogsLayerFillsTheRecords() {
        QWidget owner;
        QtDialogs dialogs(&owner, realFileSystem(), *host);
        FileOpenRecord unwired;
        // A dialogs layer with no reporter set refuses to run File Open and answers CannotCreate.
        QCOMPARE(dialogs.runFileOpen(unwired), DialogResult::CannotCreate);
        dialogs.setReporter(*reporter);
        const std::string startDir = realFileSystem().currentDirectory();
        // No directory is passed to runFileOpen, so the process's current directory is moved into
        // the test directory. It is restored from startDir at the end.
        QCOMPARE(realFileSystem().changeDirectory(dir->path().toStdString()), 0);

        FileOpenRecord open;
        open.fileName = "*.cat";
        open.appendAllowed = true;
        // The handler must be queued before the run, because the dialog's modal loop blocks until
        // the handler closes it.
        onNextModal(
            [](QWidget* w) {
                auto* d = qobject_cast<TFileOpenDialog*>(w);
                QVERIFY(d);
                d->appendBox()->setChecked(true);
                d->nameBox()->setText("B.CAT");
                ok(*d);
            },
            modalGuard);
        QCOMPARE(dialogs.runFileOpen(open), DialogResult::Ok);
        QCOMPARE(open.fileName, (dir->path() + "/B.CAT").toStdString());
        QVERIFY(open.append);

        FileSaveAsRecord save;
        save.fileName = "*.cat";
        // Cancel leaves the record's fileName as it was, still holding the mask.
        onNextModal([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); }, modalGuard);
        QCOMPARE(dialogs.runFileSaveAs(save), DialogResult::Cancel);
        QCOMPARE(save.fileName, std::string("*.cat"));

        // The About dialog must be parented to the owner that was given to QtDialogs.
        onNextModal(
            [&owner](QWidget* w) {
                QCOMPARE(w->objectName(), QString("aboutDialog"));
                QCOMPARE(w->parentWidget(), &owner);
                qobject_cast<QDialog*>(w)->accept();
            },
            modalGuard);
        QCOMPARE(dialogs.runAbout(), DialogResult::Ok);
        realFileSystem().changeDirectory(startDir);
    }

private:
    // Writes one byte so the file exists and is not empty. A name with a directory part needs that
    // directory made first.
    void touch(const QString& name) {
        QFile f(dir->path() + "/" + name);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    // Every dialog built here starts in the test directory. The mask goes in through the record's
    // fileName, just as the dialogs layer passes it.
    std::unique_ptr<TFileOpenDialog> openDialog(const std::string& mask, const std::string& current,
                                                bool appendAllowed) {
        FileOpenRecord r;
        r.fileName = mask;
        r.currentFile = current;
        r.appendAllowed = appendAllowed;
        return std::make_unique<TFileOpenDialog>(nullptr, r, dir->path().toStdString(),
                                                 realFileSystem(), *reporter, *host);
    }
    static QListWidget* files(QDialog& d) { return d.findChild<QListWidget*>("fileList"); }
    // Clicks the real button, so a disabled OK ignores the click, as it would for a user.
    static void ok(QDialog& d) {
        QTest::mouseClick(d.findChild<QPushButton*>("okButton"), Qt::LeftButton);
    }

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<QtHost> host;
    std::unique_ptr<MessageReporter> reporter;
};

QTEST_MAIN(TestFileDialogs)
#include "tst_filedialogs.moc"
