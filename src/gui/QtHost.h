#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTextBrowser>
#include <chrono>
#include <functional>
#include <vector>

#include "HelpWindow.h"
#include "shell/ui/Host.h"

class QWidget;
class QSessionManager;
class QMessageBox;

namespace shelvo {

// The width a window needs so that a window manager shows its whole title.
int TitleRoomWidth(const QWidget& window);

// The desktop as core sees it: message boxes, beeps, the progress dialog, the event pump, the
// help window and the clipboard, all over one owner window (the main window).
class QtHost : public QObject, public Host {
    Q_OBJECT
public:
    static constexpr const char* kHelpBookName = "shelvo-help.html";

    explicit QtHost(QWidget* owner = nullptr);
    ~QtHost() override;

    int messageBox(const std::string& text, const std::string& caption, MsgButtons buttons,
                   MsgIcon icon) override;
    void beep(MsgIcon kind) override;
    std::unique_ptr<ProgressDialog> createProgress() override;
    void pumpMessages() override;
    void requestQuit() override;
    bool openHelp(int topic) override;
    void closeHelp() override;
    void setClipboardText(const std::string& text) override;

    // Every beep so far, in order: the sound itself cannot be heard by a test.
    const std::vector<MsgIcon>& beeps() const { return beeps_; }
    int openProgressCount() const { return openProgress_; }
    // The help window's page view, and the window itself; null while no help is open.
    QTextBrowser* helpWindow() const { return help_ ? help_->browser() : nullptr; }
    HelpWindow* helpFrame() const { return help_; }

    // Where the help book is looked for: beside the program, then in the installed data
    // directory, then in the source tree the program was built from. An explicit path
    // (tests) replaces the search.
    QString findHelpBook() const;
    void setHelpBook(const QString& path) { helpOverride_ = path; }

    // Runs before every event pump and when the last progress dialog closes: the owner shows
    // what it held back while a long operation ran.
    void setBeforePump(std::function<void()> hook) { beforePump_ = std::move(hook); }

private slots:
    void refuseShutdown(QSessionManager& manager);

private:
    static void keepTitleWhole(QMessageBox& box);

    QPointer<QWidget> owner_;
    QPointer<HelpWindow> help_;
    QString helpOverride_;
    std::vector<MsgIcon> beeps_;
    int openProgress_ = 0;
    std::function<void()> beforePump_;
    std::chrono::steady_clock::time_point lastPump_{};
};

}  // namespace shelvo
