#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shell/ui/Host.h"

namespace shelvo {

// Replays scripted answers and records everything the program showed, so a test reads like
// the user's session: which boxes appeared, which beeps sounded, what the progress dialog said.
class FakeHost : public Host {
public:
    struct Box {
        std::string text;
        std::string caption;
        MsgButtons buttons;
        MsgIcon icon;
        int answer;
        // Whether a progress dialog stood open behind the box.
        bool overProgress = false;
    };
    struct Progress {
        std::string caption;
        std::string top, middle, bottom;
        bool cancelDisabled = false;
        bool closed = false;
        // Every line text set, in order, as "top:...", "middle:...", "bottom:...".
        std::vector<std::string> history;
    };

    // Answers for the next boxes, in order; when none is left, a box answers OK for an OK
    // box, Cancel otherwise.
    void answerNext(int button) { answers_.push_back(button); }
    // The n-th call of pumpMessages (1-based, counted from now) requests cancel on the open
    // progress dialog.
    void cancelAtPump(long n) { cancelAt_ = pumps + n; }
    // The next createProgress calls fail.
    void failProgressCreation(int times = 1) { failProgress_ = times; }

    int messageBox(const std::string& text, const std::string& caption, MsgButtons buttons,
                   MsgIcon icon) override;
    void beep(MsgIcon kind) override { beeps.push_back(kind); }
    std::unique_ptr<ProgressDialog> createProgress() override;
    void pumpMessages() override;
    void requestQuit() override { quitRequested = true; }
    bool openHelp(int topic) override {
        helpTopics.push_back(topic);
        helpOpen = true;
        return helpAvailable;
    }
    void closeHelp() override { helpOpen = false; }
    void setClipboardText(const std::string& text) override { clipboard = text; }

    // The message code of every box shown, in order, as its caption ends ("... #715" gives
    // "#715"); a box without a code (the caption holds no '#') gives "plain".
    std::vector<std::string> codes() const;

    // The progress dialog created last, or null.
    Progress* lastProgress() { return progresses.empty() ? nullptr : progresses.back().get(); }
    bool progressOpen() const;

    std::vector<Box> boxes;
    std::vector<MsgIcon> beeps;
    std::vector<std::shared_ptr<Progress>> progresses;
    std::vector<int> helpTopics;
    std::string clipboard;
    long pumps = 0;
    // Runs at every pump, as input that arrives during a long operation would.
    std::function<void()> onPump;
    bool quitRequested = false;
    bool helpOpen = false;
    bool helpAvailable = true;

private:
    class FakeProgress;
    std::deque<int> answers_;
    long cancelAt_ = -1;
    int failProgress_ = 0;
    std::vector<FakeProgress*> open_;
    friend class FakeProgress;
};

}  // namespace shelvo
