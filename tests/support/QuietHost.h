#pragma once

#include <memory>
#include <string>

#include "shell/ui/Host.h"
#include "shell/ui/SilentProgress.h"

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
    std::unique_ptr<ProgressDialog> createProgress() override {
        return std::make_unique<SilentProgress>();
    }
    void pumpMessages() override {}
    void requestQuit() override {}
    bool openHelp(int) override { return false; }
    void closeHelp() override {}
    void setClipboardText(const std::string&) override {}

    int reported = 0;
};

}  // namespace shelvo::test
