/*
 * Passes core's progress calls to a ProgressWindow through a QPointer, so each call does nothing
 * once that window is gone. close() finishes the window and runs onClosed_ at most once. The
 * destructor closes first, then deletes the window.
 */
#include "QtProgressDialog.h"

#include "QtText.h"

namespace shelvo {

QtProgressDialog::QtProgressDialog(ProgressWindow* window, std::function<void()> onClosed)
    : window_(window), onClosed_(std::move(onClosed)) {}

QtProgressDialog::~QtProgressDialog() {
    close();
    // Closing first means onClosed_ runs even when core destroys the dialog without closing it.
    delete window_.data();
}

void QtProgressDialog::setCaption(const std::string& text) {
    if (window_) window_->setWindowTitle(fromProgramText(text));
}

void QtProgressDialog::setLine(ProgressLine line, const std::string& text) {
    if (window_) window_->setLine(line, fromProgramText(text));
}

void QtProgressDialog::disableCancel() {
    if (window_) window_->disableCancel();
}

bool QtProgressDialog::cancelRequested() const { return window_ && window_->cancelRequested(); }

void QtProgressDialog::close() {
    if (closed_) return;
    closed_ = true;
    if (window_) window_->finish();
    if (onClosed_) onClosed_();
}

}  // namespace shelvo
