#pragma once

#include <QPointer>
#include <functional>

#include "ProgressWindow.h"
#include "shell/ui/Host.h"

namespace shelvo {

// The progress dialog as core sees it. Core owns this object; the window it shows is deleted
// with it, and closing or destroying it always enables the owner again.
class QtProgressDialog : public ProgressDialog {
public:
    // onClosed runs once, when the dialog closes (the host counts open dialogs with it).
    QtProgressDialog(ProgressWindow* window, std::function<void()> onClosed);
    ~QtProgressDialog() override;

    void setCaption(const std::string& text) override;
    void setLine(ProgressLine line, const std::string& text) override;
    void disableCancel() override;
    bool cancelRequested() const override;
    void close() override;

    ProgressWindow* window() const { return window_; }

private:
    QPointer<ProgressWindow> window_;
    std::function<void()> onClosed_;
    bool closed_ = false;
};

}  // namespace shelvo
