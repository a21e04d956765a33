/*
 * Turns a message code into a message box and a stored answer, and reads the numbered texts the
 * rest of the program uses. ReportMessage picks the box's kind from the code, loads the code's own
 * text and a tail text, joins them through the composition text, and maps the pressed button to
 * LastAnswer. Every text comes through JoinTexts, and every argument goes in through
 * substituteAll.
 */
#include "shell/text/Messages.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <new>
#include <string>
#include <string_view>

#include "shell/text/CodePage.h"
#include "shell/text/MessageCodes.h"
#include "shell/text/TextIds.h"

namespace shelvo {

namespace {

// One byte more than the longest table text, for the terminator; a joined text past 99 bytes is
// cut there.
constexpr std::size_t kTextBufferSize = 100;
// ReportMessage shortens its argument to this many characters before it goes into a text.
constexpr std::size_t kArgumentCut = 139;

enum class Kind { Fatal, QuestionWithCancel, Question, Plain };

Kind kindOf(int code) {
    switch (code) {
        case kDosInvalidFunction:
        case kDosMemoryBlockError:
        case kMsgNoMemoryFatal:
            return Kind::Fatal;
        case kMsgDeleteMarked:
        case kMsgDownloadMarked:
        case kMsgSuspectedCorruption:
            return Kind::QuestionWithCancel;
        case kMsgWriteFailed:
        case kMsgFileUnchanged:
        case kMsgChangedOnDisk:
            return Kind::Question;
        default:
            return Kind::Plain;
    }
}

int firstTextOf(int code) {
    if ((code >= 677 && code <= 732) || code == kMsgNotRegularFile || code == kMsgFileTooLarge ||
        code == kMsgOtherOwner || code == kMsgChangedOnDisk || code == kMsgNameTooLong ||
        code == kMsgLinkLoop || code == kMsgOtherBackup || code == kMsgOtherGroup ||
        code == kMsgLibraryNotKept)
        return code;
    // Code 6, for example, gives 499 + 12 = 511, "Invalid handle\r'%s'".
    if (code >= 1 && code <= 88) return kTxtDosErrorBase + 2 * code;
    // An unlisted code such as 800 still gets a box, with the "Unknown error" text.
    return kTxtUnknownError;
}

// Puts the arguments in place of the successive "%s" of format and leaves every other
// character alone (a "%s" beyond the last argument too). The arguments are file names and
// search strings typed by someone: they must never be read as a format themselves, so "%" in a
// file name shows as it is.
std::string substituteAll(const std::string& format,
                          std::initializer_list<std::string_view> arguments) {
    std::string out;
    auto next = arguments.begin();
    for (std::size_t i = 0; i < format.size(); ++i) {
        // A '%' not followed by 's', a final '%', and a "%s" after the arguments run out are
        // copied unchanged: "100%s" with "x" gives "100x".
        if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 's' &&
            next != arguments.end()) {
            out += *next++;
            ++i;
        } else {
            out += format[i];
        }
    }
    return out;
}

// Always passes two arguments, so a second "%s" in format becomes second, or nothing when it is
// omitted, instead of staying.
std::string substitute(const std::string& format, const std::string& first,
                       const std::string& second = {}) {
    return substituteAll(format, {first, second});
}

}  // namespace

void JoinTexts(TextLookup lookup, int id, char* buf, std::size_t size) {
    if (size == 0) return;
    buf[0] = '\0';
    std::size_t len = 0;
    // Stops once size - 1 bytes are filled, keeping the last byte for the terminator. With text 5
    // "!ab" and 6 "cd", id 5 gives "abcd".
    for (int n = id; len < size - 1; ++n) {
        const char* text = lookup(n);
        if (text == nullptr) break;
        bool continued = text[0] == '!';
        if (continued) ++text;
        std::size_t add = std::min(std::strlen(text), size - 1 - len);
        std::memcpy(buf + len, text, add);
        len += add;
        buf[len] = '\0';
        // The INT_MAX test keeps ++n from overflowing.
        if (!continued || n == std::numeric_limits<int>::max()) break;
    }
}

std::string LoadText(int id) {
    char buf[kTextBufferSize];
    JoinTexts(TextTableEntry, id, buf, sizeof buf);
    return buf;
}

std::string FormatText(int id, std::initializer_list<std::string_view> arguments) {
    return substituteAll(LoadText(id), arguments);
}

// "-- Shelvo --  " becomes "-- Shelvo --".
std::string CaptionText() {
    std::string caption = LoadText(kTxtCaption);
    while (!caption.empty() && caption.back() == ' ') caption.pop_back();
    return caption;
}

int MessageReporter::ReportMessage(int code, const std::string& argument) {
    const std::string arg = FirstCharacters(argument, kArgumentCut);
    const Kind kind = kindOf(code);

    // A plain message ends with "Canceling operation." in an OK box with an exclamation icon.
    int secondId = kTxtCancelTail;
    MsgButtons buttons = MsgButtons::Ok;
    MsgIcon icon = MsgIcon::Exclamation;
    switch (kind) {
        case Kind::Fatal:
            secondId = kTxtFatalTail;
            break;
        case Kind::QuestionWithCancel:
            // The question is the next text: 693 is followed by 694, "Write the changes to disk?".
            secondId = code + 1;
            buttons = MsgButtons::YesNoCancel;
            icon = MsgIcon::Question;
            break;
        case Kind::Question:
            secondId = code + 1;
            // Yes to a file changed on disk writes someone else's version away: Enter must not.
            buttons = code == kMsgChangedOnDisk ? MsgButtons::YesNoDefaultNo : MsgButtons::YesNo;
            icon = MsgIcon::Question;
            break;
        case Kind::Plain:
            break;
    }

    // The untrimmed caption keeps its two blanks, so code 695 gives "-- Shelvo --    #695".
    const std::string captionText = LoadText(kTxtCaption);
    const std::string composition = LoadText(kTxtComposition);
    const std::string firstText = LoadText(firstTextOf(code));
    const std::string secondText = LoadText(secondId);

    // Composition "%s\r\r%s" puts a blank line between the code's text and the question or tail.
    const std::string message = substitute(composition, substitute(firstText, arg), secondText);
    // The caption shows the code as the unsigned 16-bit number it is.
    const std::string caption =
        captionText + "  #" + std::to_string(static_cast<unsigned>(code) & 0xFFFFu);

    host_.beep(icon);
    const int button = host_.messageBox(message, caption, buttons, icon);

    // Any button but Yes or No counts as Cancel in a three-button box and as No in a two-button
    // one; a fatal code records 3 whatever was pressed.
    switch (kind) {
        case Kind::Fatal:
            host_.requestQuit();
            LastAnswer = kAnswerFatal;
            break;
        case Kind::QuestionWithCancel:
            LastAnswer = static_cast<std::int16_t>(button == kIdYes  ? kAnswerYes
                                                   : button == kIdNo ? kAnswerNo
                                                                     : kAnswerCancel);
            break;
        case Kind::Question:
            LastAnswer = button == kIdYes ? kAnswerYes : kAnswerNo;
            break;
        case Kind::Plain:
            LastAnswer = kAnswerCancel;
            break;
    }
    return button;
}

std::unique_ptr<ProgressDialog> OpenProgress(Host& host, MessageReporter& reporter,
                                             const std::string& caption) {
    std::unique_ptr<ProgressDialog> progress;
    // A bad_alloc from the host ends the same way as a null dialog.
    try {
        progress = host.createProgress();
    } catch (const std::bad_alloc&) {
        progress.reset();
    }
    if (!progress) {
        // With no argument the box reads the text of 679, then "Canceling operation.".
        reporter.ReportMessage(kMsgNoMemory, "");
        return nullptr;
    }
    host.pumpMessages();
    progress->setCaption(caption);
    return progress;
}

}  // namespace shelvo
