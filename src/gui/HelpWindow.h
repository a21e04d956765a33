#pragma once

#include <QPointer>
#include <QWidget>

class QTextBrowser;
class QToolButton;

namespace shelvo {

// The help book's window: Back and Forward over the pages and topics seen, the book below.
// Escape closes it, as it closes the desktop's other small windows. A window of its own, not
// a child of the main window, so it stays usable while a dialog is open.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    HelpWindow();

    QTextBrowser* browser() const { return browser_; }
    QToolButton* backButton() const { return back_; }
    QToolButton* forwardButton() const { return forward_; }

    // The dialog the help was opened from, which gets the keyboard back when the help closes;
    // null when it was opened from the main window.
    void setReturnTo(QWidget* dialog) { returnTo_ = dialog; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QPointer<QWidget> returnTo_;
    QTextBrowser* browser_;
    QToolButton* back_;
    QToolButton* forward_;
};

}  // namespace shelvo
