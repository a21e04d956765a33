// The Qt host: the progress dialog, message boxes, the pump, help and the clipboard.
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include "HelpWindow.h"
#include "ModalHelper.h"
#include "ProgressWindow.h"
#include "QtHost.h"
#include "QtProgressDialog.h"
#include "browser/TCatWindow.h"
#include "catfile/CatalogReader.h"
#include "catfile/CatalogWriter.h"
#include "shell/text/MessageCodes.h"
#include "shell/text/Messages.h"

using namespace shelvo;

namespace {

// Reaches the Qt window behind a dialog by an unchecked static_cast to QtProgressDialog, so it may
// only be given dialogs made by QtHost::createProgress, as every caller here does.
ProgressWindow* windowOf(const std::unique_ptr<ProgressDialog>& d) {
    return static_cast<QtProgressDialog*>(d.get())->window();
}
}  // namespace

// QtTest runs each private slot as a test, in declaration order, wrapping every one in init and
// cleanup. Each test therefore starts with a fresh shown main window and a host built on it, so
// beeps, open progress counts and help windows never carry over between tests.
class TestProgress : public QObject {
    Q_OBJECT
private slots:
    // The owner is shown before the host is built on it, so the host has a live, enabled window
    // that createProgress can disable (checked in ownerIsDisabledWhileOpenAndEnabledOnEveryPath).
    void init() {
        owner = std::make_unique<QMainWindow>();
        owner->resize(400, 300);
        owner->show();
        host = std::make_unique<QtHost>(owner.get());
    }
    // Teardown runs in the reverse of init's order: the host goes before the window that was
    // passed to its constructor.
    void cleanup() {
        host.reset();
        owner.reset();
    }

    // A key code of 0 means "click the Cancel button" rather than press a key; no real Qt key used
    // here has the value 0.
    void cancelKeysAndButtonRecordARequest_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
        QTest::newRow("Escape") << int(Qt::Key_Escape);
        QTest::newRow("Cancel button") << 0;
    }
    // A single dialog instance is driven by either one key or the button, chosen by the row.
    void cancelKeysAndButtonRecordARequest() {
        QFETCH(int, key);
        auto dialog = host->createProgress();
        QVERIFY(dialog);
        ProgressWindow* w = windowOf(dialog);
        QVERIFY(!dialog->cancelRequested());
        if (key == 0) {
            QTest::mouseClick(w->findChild<QPushButton*>("cancelButton"), Qt::LeftButton);
        } else {
            QTest::keyClick(w, Qt::Key(key));
        }
        QVERIFY(dialog->cancelRequested());
        // The request is only recorded: the window stays until the operation closes it.
        QVERIFY(w->isVisible());
        // A second Escape after the request must leave the flag set, so repeated requests do not
        // toggle it back off.
        QTest::keyClick(w, Qt::Key_Escape);
        QVERIFY(dialog->cancelRequested());
    }

    // After disableCancel, both keys and a button click are all ignored, so the request flag stays
    // false.
    void disabledCancelIgnoresEveryKey() {
        auto dialog = host->createProgress();
        dialog->disableCancel();
        ProgressWindow* w = windowOf(dialog);
        QTest::keyClick(w, Qt::Key_Return);
        QTest::keyClick(w, Qt::Key_Escape);
        QTest::mouseClick(w->findChild<QPushButton*>("cancelButton"), Qt::LeftButton);
        QVERIFY(!dialog->cancelRequested());
    }

    // close() stands for the window manager's close request. It must return false and keep the
    // window up. The host records exactly one beep with the Exclamation icon, and the refusal does
    // not count as a cancel request.
    void closeRequestIsRefusedWithAWarningBeep() {
        auto dialog = host->createProgress();
        ProgressWindow* w = windowOf(dialog);
        QVERIFY(!w->close());
        QVERIFY(w->isVisible());
        QCOMPARE(host->beeps().size(), std::size_t(1));
        QCOMPARE(host->beeps().back(), MsgIcon::Exclamation);
        QVERIFY(!dialog->cancelRequested());
    }

    // Each path is a way the dialog can end. The owner must end up enabled and the host's
    // open-progress count back at 0 whichever way it goes.
    void ownerIsDisabledWhileOpenAndEnabledOnEveryPath_data() {
        QTest::addColumn<int>("path");
        QTest::newRow("close") << 0;
        QTest::newRow("destroyed without close") << 1;
        QTest::newRow("cancelled, then closed") << 2;
        QTest::newRow("closed twice") << 3;
    }
    // While the dialog is open, only the owner is disabled; the progress window itself stays
    // enabled so its keys and button still work.
    void ownerIsDisabledWhileOpenAndEnabledOnEveryPath() {
        QFETCH(int, path);
        auto dialog = host->createProgress();
        QVERIFY(!owner->isEnabled());
        QVERIFY(windowOf(dialog)->isEnabled());
        QCOMPARE(host->openProgressCount(), 1);
        switch (path) {
            case 0:
                dialog->close();
                break;
            case 1:
                dialog.reset();
                break;
            case 2:
                QTest::keyClick(windowOf(dialog), Qt::Key_Escape);
                dialog->close();
                break;
            // Closing twice must still leave the count at 0, not -1, and must not disable anything
            // again.
            case 3:
                dialog->close();
                dialog->close();
                break;
        }
        QVERIFY(owner->isEnabled());
        QCOMPARE(host->openProgressCount(), 0);
        // This destroys a dialog that was already closed (a no-op for path 1, where it is already
        // gone); destruction after close must not change the owner's state.
        dialog.reset();
        QVERIFY(owner->isEnabled());
    }

    // The three lines are located by object name: Top, Middle and Bottom land in the labels named
    // line3712, line3711 and line3710 respectively.
    void captionAndLinesAreShownCentred() {
        auto dialog = host->createProgress();
        dialog->setCaption("-- Reading --");
        dialog->setLine(ProgressLine::Top, "Sections...");
        dialog->setLine(ProgressLine::Middle, "Catalog...");
        dialog->setLine(ProgressLine::Bottom, "12");
        ProgressWindow* w = windowOf(dialog);
        QCOMPARE(w->windowTitle(), QString("-- Reading --"));
        QCOMPARE(w->findChild<QLabel*>("line3712")->text(), QString("Sections..."));
        QCOMPARE(w->findChild<QLabel*>("line3711")->text(), QString("Catalog..."));
        QCOMPARE(w->findChild<QLabel*>("line3710")->text(), QString("12"));
        QVERIFY(w->findChild<QLabel*>("line3711")->alignment() & Qt::AlignHCenter);
        // Three lines stacked inside the dialog, above the button.
        auto* top = w->findChild<QLabel*>("line3712");
        auto* bottom = w->findChild<QLabel*>("line3710");
        auto* cancel = w->findChild<QPushButton*>("cancelButton");
        // These checks stack the labels strictly top to bottom, put the Cancel button below the
        // last line, and keep the button wholly inside the window's client rect.
        QVERIFY(top->geometry().bottom() < bottom->geometry().top());
        QVERIFY(bottom->geometry().bottom() < cancel->geometry().top());
        QVERIFY(w->rect().contains(cancel->geometry()));
    }

    // Every middle line the program sets is shown whole: a centred label cuts a text that is
    // too wide at both ends.
    void everyMiddleLineFitsItsLabel_data() {
        // Rows come from the fixed catalog texts and the texts loaded by message code. The running
        // row number prefixes each name, so two equal texts would still give distinct row names.
        QTest::addColumn<QString>("text");
        int row = 0;
        for (const std::string& text :
             {std::string(kCatalogReading), std::string(kCatalogWriting),
              LoadText(kTxtDuplicatesSearching), LoadText(kTxtSupersededSearching),
              std::string(kSectionsNone)})
            QTest::addRow("%d %s", row++, text.c_str()) << QString::fromStdString(text);
    }
    void everyMiddleLineFitsItsLabel() {
        QFETCH(QString, text);
        auto dialog = host->createProgress();
        dialog->setLine(ProgressLine::Middle, text.toStdString());
        auto* label = windowOf(dialog)->findChild<QLabel*>("line3711");
        // Compares the text's pixel width in the label's own font with the label's contents rect,
        // which leaves out the frame and margins.
        QVERIFY(label->fontMetrics().horizontalAdvance(text) <= label->contentsRect().width());
    }

    // A call is queued to the owner before the pump. pumpMessages must run it before returning, so
    // events waiting when the dialog opens are not left unhandled.
    void firstPumpAfterCreatingTheDialogProcessesWaitingEvents() {
        auto dialog = host->createProgress();
        bool ran = false;
        QMetaObject::invokeMethod(
            owner.get(), [&ran] { ran = true; }, Qt::QueuedConnection);
        host->pumpMessages();
        QVERIFY(ran);
    }

    // Each row gives the MsgButtons set to show, the QMessageBox button to press and the id
    // messageBox must return for it.
    void messageBoxShowsCaptionTextAndReturnsTheButton_data() {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("press");
        QTest::addColumn<int>("expected");
        QTest::newRow("OK") << int(MsgButtons::Ok) << int(QMessageBox::Ok) << kIdOk;
        QTest::newRow("Yes") << int(MsgButtons::YesNo) << int(QMessageBox::Yes) << kIdYes;
        QTest::newRow("No") << int(MsgButtons::YesNo) << int(QMessageBox::No) << kIdNo;
        QTest::newRow("Cancel") << int(MsgButtons::YesNoCancel) << int(QMessageBox::Cancel)
                                << kIdCancel;
    }
    void messageBoxShowsCaptionTextAndReturnsTheButton() {
        QFETCH(int, buttons);
        QFETCH(int, press);
        QFETCH(int, expected);
        QString seenText, seenCaption;
        // The callback runs on the next modal widget that appears, while messageBox is blocked in
        // it. A failing QVERIFY inside the lambda returns only from the lambda, not from the test.
        onNextModal([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            QVERIFY(box);
            seenText = box->text();
            seenCaption = box->windowTitle();
            // Pressing a button is what ends the modal loop so that messageBox returns.
            box->button(QMessageBox::StandardButton(press))->click();
        });
        // The message uses \r as its line break; each \r must become \n in the box, and "\r\r"
        // must become an empty line.
        int got = host->messageBox("File or Path not found\r'x.cat'\r\rCanceling operation.",
                                   "-- Shelvo --  #2", MsgButtons(buttons), MsgIcon::Question);
        QCOMPARE(got, expected);
        QCOMPARE(seenCaption, QString("-- Shelvo --  #2"));
        QCOMPARE(seenText, QString("File or Path not found\n'x.cat'\n\nCanceling operation."));
    }

    // A short message under a long caption: the box is wide enough for the window manager
    // to show the whole title, message number included, in the desktop's font and in a large
    // one.
    void messageBoxIsWideEnoughForItsTitle_data() {
        QTest::addColumn<int>("pointSize");
        QTest::newRow("desktop font") << 0;
        QTest::newRow("15 pt") << 15;
    }
    // The font is set application-wide before the box is built so the box uses it. It is restored
    // before any check, because a failing QVERIFY returns early and would leave the large font for
    // later tests.
    void messageBoxIsWideEnoughForItsTitle() {
        QFETCH(int, pointSize);
        const QFont before = QApplication::font();
        if (pointSize > 0) {
            QFont large = before;
            large.setPointSize(pointSize);
            QApplication::setFont(large);
        }
        int width = 0, needed = 0;
        onNextModal([&](QWidget* w) {
            width = w->width();
            // The room the title needs, as computed by TitleRoomWidth, is measured on the live box
            // and compared with its real width after it closes.
            needed = TitleRoomWidth(*w);
            static_cast<QMessageBox*>(w)->button(QMessageBox::Ok)->click();
        });
        host->messageBox("Out of memory.", "-- Shelvo --    #689", MsgButtons::Ok,
                         MsgIcon::Exclamation);
        QApplication::setFont(before);
        QVERIFY2(width >= needed, qPrintable(QString("%1 < %2").arg(width).arg(needed)));
        // The required room must exceed the bare title text in the restored application font, so
        // the helper counts more than the caption's characters alone.
        QFont bold = QApplication::font();
        QVERIFY(needed > QFontMetrics(bold).horizontalAdvance("-- Shelvo --    #689"));
    }

    // Enter answers with the default button: Yes for an ordinary question, No where Yes
    // writes someone else's file away.
    void enterAnswersWithTheDefaultButton_data() {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("expected");
        QTest::newRow("Yes/No") << int(MsgButtons::YesNo) << kIdYes;
        QTest::newRow("Yes/No, No by default") << int(MsgButtons::YesNoDefaultNo) << kIdNo;
    }
    // Return is sent to the box itself, so the answer comes from its default button: Yes for
    // YesNo, No for YesNoDefaultNo.
    void enterAnswersWithTheDefaultButton() {
        QFETCH(int, buttons);
        QFETCH(int, expected);
        onNextModal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Return); });
        const int got =
            host->messageBox("File changed on disk since it was read\r'x.cat'",
                             "-- Shelvo --  #741", MsgButtons(buttons), MsgIcon::Question);
        QCOMPARE(got, expected);
    }

    // A missing book makes openHelp return false without creating a help window and without
    // leaving any modal box up.
    void missingHelpBookOpensNothing() {
        host->setHelpBook("/nonexistent/shelvo-help.html");
        QVERIFY(!host->openHelp(266));
        QVERIFY(!host->helpWindow());
        QVERIFY(!QApplication::activeModalWidget());
    }

    // The book must be found for this test to mean anything. The second openHelp reuses the same
    // QTextBrowser and only moves its source to the fragment "topic-N". closeHelp leaves
    // helpWindow() null.
    void helpOpensOneReusableWindowAtTheTopic() {
        QVERIFY2(!host->findHelpBook().isEmpty(), "help book not found");
        QVERIFY(host->openHelp(266));
        QTextBrowser* first = host->helpWindow();
        QVERIFY(first && first->isVisible());
        QCOMPARE(first->source().fragment(), QString("topic-266"));
        QVERIFY(host->openHelp(277));
        QCOMPARE(host->helpWindow(), first);
        QCOMPARE(first->source().fragment(), QString("topic-277"));
        host->closeHelp();
        QVERIFY(!host->helpWindow());
    }

    // Help asked for from a waiting dialog: shown beside it, not over it, in front and with
    // the keyboard (a window shown without it is put below the active one by window managers,
    // out of the keyboard's reach); closing it hands the keyboard back to the dialog.
    void helpFromADialogComesToTheFrontBesideItAndGivesTheKeyboardBack() {
        // The dialog is window-modal and shown as modal, so activeModalWidget returns it at the
        // moment help is asked for.
        QDialog dialog;
        dialog.resize(240, 280);
        dialog.move(20, 40);
        dialog.setWindowModality(Qt::WindowModal);
        dialog.setAttribute(Qt::WA_ShowModal, true);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QCOMPARE(QApplication::activeModalWidget(), &dialog);
        QVERIFY(host->openHelp(276));
        HelpWindow* frame = host->helpFrame();
        QVERIFY(frame && frame->isVisible());
        QVERIFY(!frame->testAttribute(Qt::WA_ShowWithoutActivating));
        QVERIFY2(QTest::qWaitForWindowActive(frame), "the help did not get the keyboard");
        // The failure message prints both frame geometries, so a failure shows exactly where the
        // help sits over the dialog.
        QVERIFY2(!frame->frameGeometry().intersects(dialog.frameGeometry()),
                 qPrintable(QString("the help covers the dialog: %1,%2 %3x%4 over %5,%6 %7x%8")
                                .arg(frame->frameGeometry().x())
                                .arg(frame->frameGeometry().y())
                                .arg(frame->frameGeometry().width())
                                .arg(frame->frameGeometry().height())
                                .arg(dialog.frameGeometry().x())
                                .arg(dialog.frameGeometry().y())
                                .arg(dialog.frameGeometry().width())
                                .arg(dialog.frameGeometry().height())));
        // Escape only hides the frame; the pointer stays valid for the isVisible check until
        // closeHelp.
        QTest::keyClick(frame, Qt::Key_Escape);
        QVERIFY(!frame->isVisible());
        QVERIFY2(QTest::qWaitForWindowActive(&dialog), "the dialog did not get the keyboard back");
        QVERIFY(dialog.isVisible());
        host->closeHelp();
        dialog.close();
    }

    // Back and Forward go over the topics seen; Escape closes the window.
    void helpWindowHasBackForwardAndClosesWithEscape() {
        // Opening 266 and then 277 leaves one step of history behind, so Back is enabled and
        // Forward is not. Back then Forward must land on each topic's fragment in turn.
        QVERIFY(host->openHelp(266));
        QVERIFY(host->openHelp(277));
        HelpWindow* frame = host->helpFrame();
        QVERIFY(frame);
        QVERIFY(frame->backButton()->isEnabled());
        QVERIFY(!frame->forwardButton()->isEnabled());
        QTest::mouseClick(frame->backButton(), Qt::LeftButton);
        QCOMPARE(host->helpWindow()->source().fragment(), QString("topic-266"));
        QVERIFY(frame->forwardButton()->isEnabled());
        QTest::mouseClick(frame->forwardButton(), Qt::LeftButton);
        QCOMPARE(host->helpWindow()->source().fragment(), QString("topic-277"));
        // The frame is made active before Escape is sent, as in the modal-dialog test.
        frame->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(frame));
        // Escape is sent to the browser inside the frame, yet it must hide the whole frame.
        QTest::keyClick(host->helpWindow(), Qt::Key_Escape);
        QVERIFY(!frame->isVisible());
        host->closeHelp();
    }

    // The whole book is read as raw bytes, and each topic's id attribute is searched for as a
    // Latin-1 byte string. No decoding takes place, and a missing topic names its number in the
    // failure message.
    void helpBookHasEveryTopic() {
        QFile f(host->findHelpBook());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray html = f.readAll();
        for (int topic : {256, 266, 267, 268, 269, 270, 271, 272, 273, 274, 275, 276, 277, 283, 288,
                          291, 292}) {
            QVERIFY2(html.contains(QString("id=\"topic-%1\"").arg(topic).toLatin1()),
                     qPrintable(QString("topic %1 missing").arg(topic)));
        }
    }

    // The text has CRLF line ends and a single non-UTF-8 byte. The clipboard must receive LF line
    // ends, with that byte shown as é.
    void clipboardGetsPlainTextWithLineFeeds() {
        host->setClipboardText("[72000,1] Caf\xe9\r\nLINE 2\r\n");
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QString::fromUtf8("[72000,1] Café\nLINE 2\n"));
    }

    // Last: it runs and ends the application's own loop.
    void requestQuitEndsTheLoopOnceControlReturns() {
        // requestQuit must only schedule the quit: aboutToQuit fires once exec runs the loop, and
        // exec then returns 0.
        bool quitSeen = false;
        connect(qApp, &QCoreApplication::aboutToQuit, [&] { quitSeen = true; });
        host->requestQuit();
        QVERIFY(!quitSeen);  // not before control returns to the loop
        // If the quit never arrives, this timer ends the loop with 1 after 5000 ms, so the
        // comparison fails instead of the run hanging.
        QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(1); });
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(quitSeen);
    }

private:
    // The window every host is built on; it is the window that is disabled while a progress dialog
    // is open.
    std::unique_ptr<QMainWindow> owner;
    std::unique_ptr<QtHost> host;
};

// QTEST_MAIN creates the QApplication and runs the slots. The moc include is needed because the
// Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TestProgress)
#include "tst_progress.moc"
