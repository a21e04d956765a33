/*
 * Builds the help window, a text browser under Back and Forward buttons whose enabled state
 * follows the browser's history, with Escape bound to close it. On close, the keyboard goes back
 * to the dialog given by setReturnTo, if that dialog still exists and is visible.
 */
#include "HelpWindow.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QShortcut>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

namespace shelvo {

HelpWindow::HelpWindow() {
    setObjectName(QStringLiteral("helpWindow"));
    setWindowTitle(QStringLiteral("Shelvo Help"));
    // Closing only hides the window, so it and its browsing history are kept and can be shown
    // again.
    setAttribute(Qt::WA_DeleteOnClose, false);

    back_ = new QToolButton(this);
    back_->setObjectName(QStringLiteral("helpBack"));
    back_->setText(tr("&Back"));
    back_->setToolTip(tr("Back (Alt+Left)"));
    back_->setShortcut(QKeySequence::Back);
    back_->setEnabled(false);
    forward_ = new QToolButton(this);
    forward_->setObjectName(QStringLiteral("helpForward"));
    forward_->setText(tr("&Forward"));
    forward_->setToolTip(tr("Forward (Alt+Right)"));
    forward_->setShortcut(QKeySequence::Forward);
    forward_->setEnabled(false);

    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("helpBrowser"));
    browser_->setOpenExternalLinks(true);
    connect(back_, &QToolButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward_, &QToolButton::clicked, browser_, &QTextBrowser::forward);
    // Both buttons start disabled; these signals enable each one once the browser has pages to go
    // back or forward to.
    connect(browser_, &QTextBrowser::backwardAvailable, back_, &QToolButton::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QToolButton::setEnabled);

    auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Escape acts only while this window is the active one.
    close->setContext(Qt::WindowShortcut);
    connect(close, &QShortcut::activated, this, &QWidget::close);

    auto* bar = new QHBoxLayout;
    bar->addWidget(back_);
    bar->addWidget(forward_);
    bar->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(bar);
    layout->addWidget(browser_, 1);
    resize(560, 480);
}

void HelpWindow::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    // Otherwise the window manager hands the keyboard to whatever lies below, often the main
    // window, which the waiting dialog blocks: the person would be left with no window that
    // takes keys.
    if (returnTo_ && returnTo_->isVisible()) {
        returnTo_->raise();
        returnTo_->activateWindow();
    }
    // Dropped after each close, so a later close gives the keyboard back only if setReturnTo is
    // called again.
    returnTo_ = nullptr;
}

}  // namespace shelvo
