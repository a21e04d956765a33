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

int CliHost::messageBox(const std::string& text, const std::string& caption, MsgButtons buttons,
                        MsgIcon) {
    ++reported_;
    if (!subject_.empty()) err_ << VisibleText(subject_) << ": ";
    err_ << FormatCliMessage(text, caption) << '\n';
    err_.flush();
    return buttons == MsgButtons::Ok ? kIdOk : kIdCancel;
}

std::unique_ptr<ProgressDialog> CliHost::createProgress() {
    return std::make_unique<SilentProgress>();
}

}  // namespace shelvo
