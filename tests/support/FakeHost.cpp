/*
 * Scripted host for tests. Message boxes take queued answers or a default, and each box is
 * recorded with whether a progress dialog stood open behind it. A progress dialog writes into a
 * shared record that the test keeps after the dialog is gone, and it stays listed in open_ until
 * it is closed or destroyed. pumpMessages counts calls, requests cancel on every open dialog at
 * the chosen count, and then runs onPump.
 */
#include "FakeHost.h"

#include <algorithm>

namespace shelvo {

class FakeHost::FakeProgress : public ProgressDialog {
public:
    FakeProgress(FakeHost& host, std::shared_ptr<Progress> rec)
        : host_(host), rec_(std::move(rec)) {
        host_.open_.push_back(this);
    }
    // Destruction also closes, so a dialog dropped without close still leaves open_.
    ~FakeProgress() override { close(); }
    void setCaption(const std::string& text) override { rec_->caption = text; }
    void setLine(ProgressLine line, const std::string& text) override {
        switch (line) {
            case ProgressLine::Top:
                rec_->top = text;
                rec_->history.push_back("top:" + text);
                break;
            case ProgressLine::Middle:
                rec_->middle = text;
                rec_->history.push_back("middle:" + text);
                break;
            case ProgressLine::Bottom:
                rec_->bottom = text;
                rec_->history.push_back("bottom:" + text);
                break;
        }
    }
    void disableCancel() override { rec_->cancelDisabled = true; }
    bool cancelRequested() const override { return cancel_; }
    void close() override {
        // close can run twice, once by hand and once from the destructor; the closed flag stops
        // the second erase.
        if (rec_->closed) return;
        rec_->closed = true;
        auto& v = host_.open_;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    }
    // A disabled Cancel button cannot be pressed.
    void requestCancel() {
        if (!rec_->cancelDisabled) cancel_ = true;
    }

private:
    FakeHost& host_;
    std::shared_ptr<Progress> rec_;
    bool cancel_ = false;
};

int FakeHost::messageBox(const std::string& text, const std::string& caption, MsgButtons buttons,
                         MsgIcon icon) {
    int answer;
    if (!answers_.empty()) {
        answer = answers_.front();
        answers_.pop_front();
    } else {
        // With no scripted answer left, an OK-only box answers OK and every other box answers
        // Cancel.
        answer = buttons == MsgButtons::Ok ? kIdOk : kIdCancel;
    }
    boxes.push_back({text, caption, buttons, icon, answer, progressOpen()});
    return answer;
}

std::unique_ptr<ProgressDialog> FakeHost::createProgress() {
    // Each failure returns null and uses up one of the counted failures.
    if (failProgress_ > 0) {
        --failProgress_;
        return nullptr;
    }
    auto rec = std::make_shared<Progress>();
    progresses.push_back(rec);
    return std::make_unique<FakeProgress>(*this, rec);
}

void FakeHost::pumpMessages() {
    ++pumps;
    if (pumps == cancelAt_) {
        // The test is for equality, so only that single pump requests cancel, and a dialog whose
        // Cancel is disabled ignores it.
        for (FakeProgress* p : open_) p->requestCancel();
    }
    if (onPump) onPump();
}

bool FakeHost::progressOpen() const { return !open_.empty(); }

std::vector<std::string> FakeHost::codes() const {
    std::vector<std::string> out;
    for (const Box& box : boxes) {
        const auto hash = box.caption.rfind('#');
        // rfind finds the last '#', and the substring keeps it, so "... #715" gives "#715".
        out.push_back(hash == std::string::npos ? "plain" : box.caption.substr(hash));
    }
    return out;
}

}  // namespace shelvo
