#pragma once

#include <memory>
#include <ostream>
#include <string>

#include "shell/ui/Host.h"

namespace shelvo {

// "#code text" for the command line: the message's lines joined with " / ", without the
// closing line ("Canceling operation.") that only makes sense beside an OK button.
std::string FormatCliMessage(const std::string& text, const std::string& caption);

// The whole line shelvo-cli writes for a message: "shelvo-cli: PATH: #code text", PATH the
// file the message names (quoted on its last line), else subject (the catalog being worked on);
// "shelvo-cli: #code text" when there is neither. One form for every message, as grep has it.
std::string CliMessageLine(const std::string& text, const std::string& caption,
                           const std::string& subject);

// The host of shelvo-cli: messages go to a stream in the program's own words, every box is
// answered at once (OK, or Cancel/No for a question), progress and pumping do nothing.
class CliHost : public Host {
public:
    explicit CliHost(std::ostream& err) : err_(err) {}

    int messageBox(const std::string& text, const std::string& caption, MsgButtons buttons,
                   MsgIcon icon) override;
    void beep(MsgIcon) override {}
    std::unique_ptr<ProgressDialog> createProgress() override;
    void pumpMessages() override {}
    void requestQuit() override { quitRequested_ = true; }
    bool openHelp(int) override { return false; }
    void closeHelp() override {}
    void setClipboardText(const std::string&) override {}

    // How many messages were reported: any of them makes the command fail.
    int reported() const { return reported_; }
    // The catalog the messages from now on are about: each starts with its path (shown
    // visibly); empty for none.
    void setSubject(const std::string& path) { subject_ = path; }

private:
    std::ostream& err_;
    int reported_ = 0;
    std::string subject_;
    bool quitRequested_ = false;
};

}  // namespace shelvo
