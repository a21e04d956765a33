// The Find dialog: its controls with their texts and mnemonics, the values it starts from,
// the two checks of "&Search" with their boxes and focus, Cancel, and "S&ave Default".
#include <QCheckBox>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "FakeHost.h"
#include "ModalHelper.h"
#include "QtHost.h"
#include "dialogs/TSearchDialog.h"
#include "search/FindDialog.h"
#include "shell/settings/ProfileFile.h"

using namespace shelvo;

namespace {
// Returns the caption of any button or the content of a line edit, so the tables below can compare
// radios, check boxes, push buttons and the edit in one way; any other widget gives an empty
// string, which then fails the comparison.
QString textOf(QWidget* w) {
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    return {};
}
// Both helpers use the cast result directly, so callers must pass a button; every id they are
// given below is a radio, check box or push button.
bool checked(QWidget* w) { return qobject_cast<QAbstractButton*>(w)->isChecked(); }
void click(QWidget* w) { qobject_cast<QAbstractButton*>(w)->click(); }
}  // namespace

// QtTest runs init before each slot and cleanup after it, so every slot gets a new temporary
// profile, new settings, a new fake host and a newly shown dialog.
class TestFindDialog : public QObject {
    Q_OBJECT
private slots:
    // Construction order matters: the logic is given the fixture's settings and host, and the
    // dialog is given the logic, so each must exist before the next one is built.
    void init() {
        dir = std::make_unique<QTemporaryDir>();
        iniPath = (dir->path() + "/shelvo.ini").toStdString();
        settings = SearchSettings{};
        host = std::make_unique<FakeHost>();
        // The tests change and read this fixture's settings object and expect the dialog to see
        // those changes, so the logic works on that object itself; the profile file points into
        // the temporary directory.
        logic = std::make_unique<FindDialogLogic>(settings, *host, ProfileFile(iniPath));
        dialog = std::make_unique<TSearchDialog>(nullptr, *logic);
        dialog->show();
        // Geometry and pixel checks need a laid-out window on screen, so the slot waits until the
        // dialog has been exposed.
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    }
    // Teardown runs in reverse order of construction: the dialog goes before the logic it uses,
    // and the logic before the host, and the directory is removed last.
    void cleanup() {
        dialog.reset();
        logic.reset();
        host.reset();
        dir.reset();
    }

    void framesShowEveryEdgeAndTheirControlsStayInside() {
        // One grab is taken for all groups; each frame's geometry, which is in its parent's
        // coordinates, is then used directly as coordinates in this image.
        const QImage shot = dialog->grab().toImage();
        // Each row pairs a frame's object name with a control that must fit inside it;
        // directionFrame appears twice, once for each direction button.
        const struct {
            const char* frame;
            int control;
        } groups[] = {{"directionFrame", kIdFindUp},
                      {"directionFrame", kIdFindDown},
                      {"caseFrame", kIdFindCase},
                      {"highlightFrame", kIdFindHighlight}};
        for (const auto& g : groups) {
            auto* frame = dialog->findChild<QFrame*>(g.frame);
            QVERIFY2(frame, g.frame);
            const QRect r = frame->geometry();
            // The left edge at mid-height gives the reference line colour that the right edge must
            // repeat.
            const QRgb left = shot.pixel(r.left(), r.center().y());
            // The right edge carries the same dark line as the left one.
            bool rightLine = false;
            // The last three columns are scanned, so a right border drawn up to two pixels inside
            // the geometry still counts.
            for (int x = r.right() - 2; x <= r.right(); ++x) {
                rightLine = rightLine || shot.pixel(x, r.center().y()) == left;
            }
            QVERIFY2(rightLine, g.frame);
            // Without this check a frame with no visible border would pass, because both edges
            // would just show the window background.
            QVERIFY2(left != dialog->palette().color(QPalette::Window).rgb(), g.frame);
            QWidget* control = dialog->control(g.control);
            // The control must stop short of the frame's inner edge; for example, with the frame's
            // right at 200 and a frame width of 2, the control's right must be at most 197.
            QVERIFY2(control->geometry().right() < r.right() - frame->frameWidth(),
                     qPrintable(
                         QString("%1 reaches the right edge of %2").arg(textOf(control), g.frame)));
            // A control narrower than its size hint would clip its caption.
            QVERIFY2(control->width() >= control->sizeHint().width(),
                     qPrintable(textOf(control) + " is cut"));
        }
        // Up must end before Down begins, so the two buttons stand side by side without
        // overlapping.
        QVERIFY(dialog->control(kIdFindUp)->geometry().right() < dialog->control(kIdFindDown)->x());
    }

    void everyControlWithItsTextAndMnemonic() {
        QCOMPARE(dialog->windowTitle(), QString("Find"));
        // The texts include the & mnemonic markers, so a changed access key fails here; ids 1 and
        // 2 are the Search and Cancel buttons.
        const struct {
            int id;
            const char* text;
        } controls[] = {{kIdFindId, "CIS &Id"},
                        {kIdFindFile, "&File Line"},
                        {kIdFindTitle, "&Title Line"},
                        {kIdFindKeys, "&Keywords"},
                        {kIdFindDescription, "&Description"},
                        {kIdFindUp, "&Up"},
                        {kIdFindDown, "Dow&n"},
                        {kIdFindCase, "&Match Case"},
                        {kIdFindHighlight, "&Highlight Hits"},
                        {1, "&Search"},
                        {2, "Cancel"},
                        {kIdFindSaveDefault, "S&ave Default"}};
        for (const auto& c : controls) {
            QWidget* w = dialog->control(c.id);
            // This is checked before textOf is called, so a missing control reports its id instead
            // of failing on an empty text.
            QVERIFY2(w, qPrintable(QString::number(c.id)));
            QCOMPARE(textOf(w), QString(c.text));
            QVERIFY(w->isVisible());
        }
        auto* edit = qobject_cast<QLineEdit*>(dialog->control(kIdFindString));
        QVERIFY(edit);
        // The edit accepts at most 31 characters.
        QCOMPARE(edit->maxLength(), 31);
        // As the default button, Search runs when Enter is pressed in the edit.
        QVERIFY(qobject_cast<QPushButton*>(dialog->control(1))->isDefault());
        QStringList labels;
        // Labels have no control ids, so they are looked up by text among all the dialog's QLabel
        // children.
        for (QLabel* l : dialog->findChildren<QLabel*>()) labels << l->text();
        for (const char* label : {"Find &What:", "Search What:", "Direction:"}) {
            QVERIFY2(labels.contains(label), label);
        }
        // The mnemonic of "Find &What:" reaches the edit.
        for (QLabel* l : dialog->findChildren<QLabel*>()) {
            // The buddy is what lets the label's Alt mnemonic move the focus to the edit.
            if (l->text() == "Find &What:") QCOMPARE(l->buddy(), static_cast<QWidget*>(edit));
        }
    }

    void controlsStartFromTheSettings() {
        // The logic is kept and only the dialog is rebuilt, so the new dialog reads the changed
        // settings when it is constructed; fields left unset keep the values of a default
        // SearchSettings.
        dialog.reset();
        settings.SearchString = "PKZIP";
        settings.ID = 0;
        settings.Keys = 0;
        settings.Down = 0;
        settings.Up = 1;
        settings.Case = 0;
        dialog = std::make_unique<TSearchDialog>(nullptr, *logic);
        QCOMPARE(textOf(dialog->control(kIdFindString)), QString("PKZIP"));
        QVERIFY(!checked(dialog->control(kIdFindId)));
        QVERIFY(checked(dialog->control(kIdFindFile)));
        QVERIFY(!checked(dialog->control(kIdFindKeys)));
        QVERIFY(checked(dialog->control(kIdFindUp)));
        QVERIFY(!checked(dialog->control(kIdFindDown)));
        QVERIFY(!checked(dialog->control(kIdFindCase)));
        QVERIFY(checked(dialog->control(kIdFindHighlight)));
    }

    // Tab from the box before it enters the direction pair on the checked button, whichever
    // it is; Left and Right then move the choice.
    void tabEntersTheDirectionOnTheCheckedButton() {
        // Each pass first checks one direction by clicking it, so tab entry is tested once with
        // Down checked and once with Up checked.
        for (const bool down : {true, false}) {
            QWidget* checkedOne = dialog->control(down ? kIdFindDown : kIdFindUp);
            QWidget* other = dialog->control(down ? kIdFindUp : kIdFindDown);
            click(checkedOne);
            // Key clicks only move the focus within an active window, so the dialog is activated
            // again on each pass.
            dialog->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
            dialog->control(kIdFindDescription)->setFocus(Qt::TabFocusReason);
            QWidget* reached = nullptr;
            // At most 12 Tab presses are made; the loop stops at the first direction button to get
            // focus, and if none does, reached stays null and the comparison below fails.
            for (int tabs = 0; tabs < 12 && !reached; ++tabs) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                QWidget* f = QApplication::focusWidget();
                if (f == checkedOne || f == other) reached = f;
            }
            QCOMPARE(reached, checkedOne);
            // From Down the Left arrow is pressed, and from Up the Right arrow, each moving the
            // check to the other button.
            QTest::keyClick(checkedOne, down ? Qt::Key_Left : Qt::Key_Right);
            QVERIFY2(checked(other), "the arrow moves the choice");
        }
    }

    void anEmptyStringKeepsTheDialogOpenWithTheFocusOnTheEdit() {
        click(dialog->control(kIdFindCase));  // typed before the failed check, kept after it
        click(dialog->control(1));
        // The refused check leaves the dialog open without setting a result.
        QCOMPARE(dialog->result(), 0);
        QVERIFY(dialog->isVisible());
        // FakeHost records message boxes instead of showing them, so the text, caption and icon
        // can be compared directly.
        QCOMPARE(host->boxes.size(), std::size_t{1});
        QCOMPARE(host->boxes[0].text, std::string("Cannot search zero length Search String."));
        QCOMPARE(host->boxes[0].caption, std::string("-- Shelvo --"));
        QVERIFY(host->boxes[0].icon == MsgIcon::Exclamation);
        QCOMPARE(dialog->focusWidget(), dialog->control(kIdFindString));
        QCOMPARE(settings.Case, 0);
        // Cancel is what finally closes the dialog, with the Rejected result.
        click(dialog->control(2));
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
        QCOMPARE(settings.Case, 0);
    }

    void noLineChosenKeepsTheDialogOpenWithTheFocusOnTheFirstBox() {
        qobject_cast<QLineEdit*>(dialog->control(kIdFindString))->setText("zip");
        // The five boxes start checked, so one click on each clears them all before Search is
        // pressed.
        for (int id : {kIdFindId, kIdFindFile, kIdFindTitle, kIdFindKeys, kIdFindDescription}) {
            click(dialog->control(id));
        }
        click(dialog->control(1));
        QVERIFY(dialog->isVisible());
        QCOMPARE(host->boxes.size(), std::size_t{1});
        QCOMPARE(host->boxes[0].text,
                 std::string("You must select at least one of the Search What items."));
        // After this check fails, the focus goes to the first of the five boxes, not to the edit.
        QCOMPARE(dialog->focusWidget(), dialog->control(kIdFindId));
        // Turning Title back on is enough for the check to pass; the accepted dialog then copies
        // the edit and the boxes into the settings.
        click(dialog->control(kIdFindTitle));
        click(dialog->control(1));
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QCOMPARE(settings.SearchString, std::string("zip"));
        QCOMPARE(settings.Title, 1);
        QCOMPARE(settings.ID, 0);
    }

    void theCheckShowsAWarningBoxOnTheDesktop() {
        // A local logic with the desktop host shows real message boxes; the fixture's FakeHost is
        // not used here.
        QtHost qtHost;
        FindDialogLogic real(settings, qtHost, ProfileFile(iniPath));
        TSearchDialog d(nullptr, real);
        d.show();
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        // The guard owns the waiting handler, so a handler that never fires is dropped when the
        // slot returns.
        QObject guard;
        // The box is modal, so the click on Search does not return until this handler has read the
        // box and pressed Ok.
        onNextModalOf<QMessageBox>(
            [&](QMessageBox* box) {
                text = box->text();
                icon = box->icon();
                box->button(QMessageBox::Ok)->click();
            },
            &guard);
        click(d.control(1));
        QCOMPARE(text, QString("Cannot search zero length Search String."));
        // The desktop shows the Exclamation icon that the fake-host test records as
        // QMessageBox::Warning.
        QCOMPARE(icon, QMessageBox::Warning);
        QVERIFY(d.isVisible());
    }

    void cancelCopiesNothing() {
        qobject_cast<QLineEdit*>(dialog->control(kIdFindString))->setText("typed");
        click(dialog->control(kIdFindUp));
        click(dialog->control(2));
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
        // Neither the typed text nor the Up choice reaches the settings: SearchString stays empty
        // and Down stays 1.
        QCOMPARE(settings.SearchString, std::string(""));
        QCOMPARE(settings.Down, 1);
    }

    void saveDefaultWritesWhatTheControlsHoldUnchecked() {
        // Save Default skips both checks: the empty search string passes without a box, and the
        // dialog stays open.
        click(dialog->control(kIdFindDescription));
        click(dialog->control(kIdFindUp));
        click(dialog->control(kIdFindSaveDefault));
        QVERIFY(dialog->isVisible());
        QVERIFY(host->boxes.empty());
        QFile file(QString::fromStdString(iniPath));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The expected block fixes both the key order and the values: Description=0 comes from the
        // click, and Direction=0 is written with Up chosen.
        const QString ini = QString::fromLatin1(file.readAll());
        QVERIFY2(ini.contains("[Search]\nSearchString=\nID=1\nFile=1\nTitle=1\nKeys=1\n"
                              "Description=0\nDirection=0\nCase=1\nHighlight=1\n"),
                 qPrintable(ini));
        // Besides the file, Save Default also copies the controls into the settings.
        QCOMPARE(settings.Description, 0);
        QCOMPARE(settings.Up, 1);
    }

private:
    std::unique_ptr<QTemporaryDir> dir;
    std::string iniPath;
    SearchSettings settings;
    std::unique_ptr<FakeHost> host;
    std::unique_ptr<FindDialogLogic> logic;
    std::unique_ptr<TSearchDialog> dialog;
};

QTEST_MAIN(TestFindDialog)
#include "tst_finddialog.moc"
