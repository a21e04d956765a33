#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "shell/ui/Host.h"

namespace shelvo {

// The one way failures, warnings and questions reach the user: the code picks the text and
// the kind of box, the answer is kept in LastAnswer (2 OK/Cancel, 3 fatal, 6 Yes, 7 No).
// Fatal codes (1, 7, 703) ask the host to end the program once control returns to the loop.
class MessageReporter {
public:
    explicit MessageReporter(Host& host) : host_(host) {}

    // Returns the button that closed the box and stores LastAnswer.
    int ReportMessage(int code, const std::string& argument);

    std::int16_t LastAnswer = 0;
    Host& host() { return host_; }

private:
    Host& host_;
};

// The numbered text id, with the "!" continuation rule applied; empty when there is none.
std::string LoadText(int id);
// The numbered text id with the arguments in place of its successive "%s"; an argument is
// never read as a format, and a "%s" beyond the last argument stays as it is.
std::string FormatText(int id, std::initializer_list<std::string_view> arguments);
// The program's name as a caption of its own (a dialog's, a message box's): text 1 without
// the blanks that part it from a file name in the main window's caption.
std::string CaptionText();

// Opens the progress dialog of a long operation with its caption, and pumps once so that it
// paints. When the dialog cannot be created, reports the memory shortage (679) and gives null.
std::unique_ptr<ProgressDialog> OpenProgress(Host& host, MessageReporter& reporter,
                                             const std::string& caption);

}  // namespace shelvo
