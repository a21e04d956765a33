#pragma once

#include <memory>
#include <string>

#include "shell/ui/Host.h"

namespace shelvo::test {

// A host that shows nothing: every box is answered at once (OK, or Cancel for a question),
// progress and pumping do nothing. For fuzz targets and benchmarks, which only need the
// program to run through.
class QuietHost : public Host {
public:
    int messageBox(const std::string&, const std::string&, MsgButtons buttons, MsgIcon) override {
        ++reported;
        return buttons == MsgButtons::Ok ? kIdOk : kIdCancel;
    }
    void beep(MsgIcon) override {}
    std::unique_ptr<ProgressDialog> createProgress() override { return std::make_unique<Silent>(); }
    void pumpMessages() override {}
    void requestQuit() override {}
    bool openHelp(int) override { return false; }
    void closeHelp() override {}
    void setClipboardText(const std::string&) override {}

    int reported = 0;

private:
    class Silent : public ProgressDialog {
    public:
        void setCaption(const std::string&) override {}
        void setLine(ProgressLine, const std::string&) override {}
        void disableCancel() override {}
        bool cancelRequested() const override { return false; }
        void close() override {}
    };
};

}  // namespace shelvo::test
