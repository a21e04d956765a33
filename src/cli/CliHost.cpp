#include "CliHost.h"

#include "catfile/CatalogExport.h"
#include "shell/ui/SilentProgress.h"

namespace shelvo {

std::string FormatCliMessage(const std::string& text, const std::string& caption) {
    const std::size_t hash = caption.rfind('#');
    std::string body = text;
    const std::size_t tail = body.rfind("\r\r");
    if (tail != std::string::npos) body.erase(tail);
    while (!body.empty() && body.back() == '\r') body.pop_back();

    std::string out = hash == std::string::npos ? std::string("#?") : caption.substr(hash);
    out += ' ';
    std::string joined;
    for (std::size_t i = 0; i < body.size(); ++i) {
        if (body[i] != '\r') {
            joined += body[i];
        } else if (i == 0 || body[i - 1] != '\r') {
            joined += " / ";
        }
    }
    // File names come as the file system has them: a line feed or an escape sequence in one
    // must not forge a line or drive the terminal.
    return out + VisibleText(joined);
}

std::string CliMessageLine(const std::string& text, const std::string& caption,
                           const std::string& subject) {
    std::string body = text;
    const std::size_t tail = body.rfind("\r\r");
    if (tail != std::string::npos) body.erase(tail);
    while (!body.empty() && body.back() == '\r') body.pop_back();
    // The file a message is about stands quoted on its last line; it goes in front instead,
    // where grep and the shell put it, and is not said twice.
    std::string path = subject;
    bool quoted = false;
    const std::size_t lastLine = body.rfind('\r');
    if (lastLine != std::string::npos && body.size() - lastLine >= 3 &&
        body[lastLine + 1] == '\'' && body.back() == '\'') {
        path = body.substr(lastLine + 2, body.size() - lastLine - 3);
        body.erase(lastLine);
        quoted = true;
    }
    std::string line = "shelvo-cli: ";
    // A name typed empty ("info ''") is still the file the message is about: shown as ''.
    if (!path.empty()) {
        line += VisibleText(path) + ": ";
    } else if (quoted) {
        line += "'': ";
    }
    return line + FormatCliMessage(body, caption);
}

int CliHost::messageBox(const std::string& text, const std::string& caption, MsgButtons buttons,
                        MsgIcon) {
    ++reported_;
    err_ << CliMessageLine(text, caption, subject_) << '\n';
    err_.flush();
    return buttons == MsgButtons::Ok ? kIdOk : kIdCancel;
}

std::unique_ptr<ProgressDialog> CliHost::createProgress() {
    return std::make_unique<SilentProgress>();
}

}  // namespace shelvo
