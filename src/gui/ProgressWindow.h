#pragma once

#include <QDialog>
#include <QPointer>

#include "shell/ui/Host.h"

class QLabel;
class QPushButton;

namespace shelvo {

// The small window shown during every long operation (dialog 32510): three centred lines and
// a Cancel button. Cancel, Enter and Escape only record a request; the operation polls it and
// closes the window itself. While it is open its owner takes no input.
class ProgressWindow : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 32510;
    static constexpr int kTopLineId = 3712;
    static constexpr int kMiddleLineId = 3711;
    static constexpr int kBottomLineId = 3710;

    // The owner is disabled until finish(); a refused close sounds the host's warning beep.
    ProgressWindow(QWidget* owner, Host& host);
    ~ProgressWindow() override;

    void setLine(ProgressLine line, const QString& text);
    void disableCancel();
    bool cancelRequested() const { return cancelRequested_; }
    // Enables the owner again and lets the window close; idempotent.
    void finish();

public slots:
    void accept() override;
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void requestCancel();

    Host& host_;
    QPointer<QWidget> owner_;
    bool ownerWasEnabled_ = true;
    QLabel* lines_[3];
    QPushButton* cancel_;
    bool cancelRequested_ = false;
    bool finished_ = false;
};

}  // namespace shelvo
