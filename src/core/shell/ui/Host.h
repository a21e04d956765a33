#pragma once

#include <memory>
#include <string>

namespace shelvo {

// Buttons of a message box; the values are the button sets the messages use. The first
// button is the default (Enter), except in YesNoDefaultNo: a question whose Yes loses what
// someone else wrote is answered Yes only by a person who chose it.
enum class MsgButtons { Ok, YesNo, YesNoCancel, YesNoDefaultNo };
enum class MsgIcon { Exclamation, Question, Information };

// Button ids a message box returns.
constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;
constexpr int kIdYes = 6;
constexpr int kIdNo = 7;

enum class ProgressLine { Top, Middle, Bottom };

// The small modeless dialog of every long operation. While it exists the main window takes
// no input; closing it (or destroying it) enables the main window again.
class ProgressDialog {
public:
    virtual ~ProgressDialog() = default;
    virtual void setCaption(const std::string& text) = 0;
    virtual void setLine(ProgressLine line, const std::string& text) = 0;
    virtual void disableCancel() = 0;
    // Set once by Cancel or Enter, never cleared again.
    virtual bool cancelRequested() const = 0;
    // Idempotent; the destructor closes too, so every path re-enables the owner.
    virtual void close() = 0;
};

// Everything core needs from the desktop. The Qt layer implements it; tests use FakeHost.
// Texts are the program's bytes: "\r" is a line break, catalog bytes are Windows-1252.
class Host {
public:
    virtual ~Host() = default;

    // Modal box over the main window; returns kIdOk, kIdCancel, kIdYes or kIdNo.
    virtual int messageBox(const std::string& text, const std::string& caption, MsgButtons buttons,
                           MsgIcon icon) = 0;
    // The system sound of the icon's kind.
    virtual void beep(MsgIcon kind) = 0;

    // Null when the dialog cannot be created.
    virtual std::unique_ptr<ProgressDialog> createProgress() = 0;
    // Processes waiting input and painting without ever blocking.
    virtual void pumpMessages() = 0;

    // Ends the program when control returns to the event loop (fatal messages).
    virtual void requestQuit() = 0;

    // Opens the help book at a topic; false when the help book is missing.
    virtual bool openHelp(int topic) = 0;
    virtual void closeHelp() = 0;

    virtual void setClipboardText(const std::string& text) = 0;
};

}  // namespace shelvo
