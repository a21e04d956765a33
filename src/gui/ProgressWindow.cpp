/*
 * Builds the progress dialog from dialog units, disables its owner while it is open, and turns the
 * Cancel button, Enter, Escape, accept and reject into one recorded cancel request. Closing is
 * refused with a beep until finish() runs; the destructor calls finish(), so the owner is enabled
 * again even without an explicit call.
 */
#include "ProgressWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QWindow>

#include "dialogs/DialogUnits.h"

namespace shelvo {

namespace {
// A value outside the three enumerators falls through to index 0, the top line.
int lineIndex(ProgressLine line) {
    switch (line) {
        case ProgressLine::Top:
            return 0;
        case ProgressLine::Middle:
            return 1;
        case ProgressLine::Bottom:
            return 2;
    }
    return 0;
}
}  // namespace

ProgressWindow::ProgressWindow(QWidget* owner, Host& host)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::MSWindowsFixedSizeDialogHint),
      host_(host),
      owner_(owner) {
    // Not a child of the owner: a child window would be disabled together with it.
    setObjectName(QStringLiteral("progress%1").arg(kDialogId));
    setModal(false);
    // Closing only hides the window; the object lives until its owner destroys it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    DialogUnits du(font());

    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::Panel);
    frame->setFrameShadow(QFrame::Sunken);
    frame->setGeometry(du.rect(5, 5, 80, 30));

    static const int ids[3] = {kTopLineId, kMiddleLineId, kBottomLineId};
    for (int i = 0; i < 3; ++i) {
        lines_[i] = new QLabel(this);
        lines_[i]->setObjectName(QStringLiteral("line%1").arg(ids[i]));
        lines_[i]->setAlignment(Qt::AlignCenter);
        lines_[i]->setTextFormat(Qt::PlainText);
        // Rows start at 8, 16 and 24 dialog units, each 8 high, so all three lie inside the sunken
        // frame's 5 to 35.
        lines_[i]->setGeometry(du.rect(8, 8 + 8 * i, 74, 8));
    }
    cancel_ = new QPushButton(tr("Cancel"), this);
    cancel_->setObjectName(QStringLiteral("cancelButton"));
    cancel_->setGeometry(du.rect(29, 40, 32, 20));
    cancel_->setDefault(true);
    connect(cancel_, &QPushButton::clicked, this, &ProgressWindow::requestCancel);
    setFixedSize(du.size(90, 65));

    if (owner_) {
        // An owner that was already disabled is left disabled by finish().
        ownerWasEnabled_ = owner_->isEnabled();
        QRect og = owner_->frameGeometry();
        move(og.center() - rect().center());
        if (owner_->windowHandle()) {
            // winId() creates the native window, so windowHandle() is not null when the transient
            // parent is set.
            winId();
            windowHandle()->setTransientParent(owner_->windowHandle());
        }
        owner_->setEnabled(false);
    }
}

ProgressWindow::~ProgressWindow() { finish(); }

void ProgressWindow::setLine(ProgressLine line, const QString& text) {
    lines_[lineIndex(line)]->setText(text);
}

void ProgressWindow::disableCancel() { cancel_->setEnabled(false); }

void ProgressWindow::finish() {
    if (finished_) return;
    finished_ = true;
    // The owner first, so that it is usable again before this window goes away; it also
    // takes the keyboard back, which would otherwise stay with no window at all.
    const bool wasActive = isActiveWindow();
    if (owner_ && ownerWasEnabled_) owner_->setEnabled(true);
    hide();
    // The owner takes the focus only from this window or from no window, never from another active
    // one.
    if (owner_ && ownerWasEnabled_ && (wasActive || !QApplication::activeWindow())) {
        owner_->activateWindow();
    }
}

void ProgressWindow::requestCancel() {
    // A disabled Cancel means the operation cannot stop halfway; Enter and Escape must not
    // get around that.
    if (cancel_->isEnabled()) cancelRequested_ = true;
}

// Accept and reject would close the dialog, so both only record the request.
void ProgressWindow::accept() { requestCancel(); }

void ProgressWindow::reject() { requestCancel(); }

void ProgressWindow::closeEvent(QCloseEvent* event) {
    if (finished_) {
        event->accept();
        return;
    }
    // While running, a close from the title bar or the desktop is refused.
    event->ignore();
    host_.beep(MsgIcon::Exclamation);
}

void ProgressWindow::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            requestCancel();
            event->accept();
            return;
        default:
            QDialog::keyPressEvent(event);
    }
}

}  // namespace shelvo
