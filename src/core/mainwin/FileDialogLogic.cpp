/*
 * Turns the text typed into a file dialog's box into one of four outcomes, then adds the checks
 * that belong to opening and to saving; two helpers decide which directory entries are listed and
 * which names match the mask. ResolveFileText does the shared work and only asks the file system.
 * FileOpenOk reports through the message reporter, and FileSaveAsOk asks through the host's own
 * boxes.
 */
#include "mainwin/FileDialogLogic.h"

#include <filesystem>

#include "shell/platform/Paths.h"
#include "shell/text/CharCase.h"

namespace shelvo {

namespace {

constexpr const char* kExistsPrefix = "File exists\r'";
constexpr const char* kWriteProtected = "'\r\rWrite protected, cannot overwrite.";
constexpr const char* kOverwrite = "'\r\rOk to OVERWRITE?";

// Lexical only: "." and ".." are folded in the text without asking the file system, and trailing
// slashes are dropped except for the root, so "/a/b/../c/" becomes "/a/c".
std::string normal(const std::string& path) {
    std::string out = std::filesystem::path(path).lexically_normal().string();
    while (out.size() > 1 && out.back() == '/') out.pop_back();
    return out;
}

bool hasWildcard(const std::string& text) { return text.find_first_of("*?") != std::string::npos; }

}  // namespace

FileOkResult ResolveFileText(const std::string& typed, const std::string& currentDir,
                             const std::string& currentMask, FileSystem& fs) {
    FileOkResult result;
    // An empty text, a text holding a NUL byte, or one that ExpandHome turns into nothing stays
    // Invalid.
    if (typed.empty() || typed.find('\0') != std::string::npos) return result;
    const std::string expanded = ExpandHome(typed, fs.homeDirectory());
    if (expanded.empty()) return result;
    std::string full = AbsolutePath(expanded, currentDir);

    // A text like "logs/" lists that directory with the current mask kept, but only if it exists.
    if (full.back() == '/') {
        std::string dir = normal(full);
        if (!fs.isDirectory(dir)) return result;
        result.action = FileOkAction::Refresh;
        result.directory = dir;
        result.mask = currentMask;
        return result;
    }
    std::size_t slash = full.rfind('/');
    // A last slash at position 0 means the name sits in the root, so "/x" splits into "/" and "x".
    std::string dirPart = slash == 0 ? "/" : full.substr(0, slash);
    std::string namePart = full.substr(slash + 1);
    if (hasWildcard(namePart)) {
        std::string dir = normal(dirPart);
        if (hasWildcard(dir) || !fs.isDirectory(dir)) return result;
        result.action = FileOkAction::Refresh;
        result.directory = dir;
        result.mask = namePart;
        return result;
    }
    std::string path = normal(full);
    if (fs.isDirectory(path)) {
        result.action = FileOkAction::Refresh;
        result.directory = path;
        result.mask = currentMask;
        return result;
    }
    // Existence is not checked here; each dialog decides what a missing file means.
    result.action = FileOkAction::Accept;
    result.path = path;
    return result;
}

FileOkResult FileOpenOk(const std::string& typed, const std::string& currentDir,
                        const std::string& currentMask, FileSystem& fs, MessageReporter& reporter) {
    FileOkResult result = ResolveFileText(typed, currentDir, currentMask, fs);
    if (result.action != FileOkAction::Accept) return result;
    if (!fs.exists(result.path)) {
        ReportMissingFile(fs, reporter, result.path);
        result.action = FileOkAction::StayOpen;
    }
    return result;
}

FileOkResult FileSaveAsOk(const std::string& typed, const std::string& currentDir,
                          const std::string& currentMask, FileSystem& fs, Host& host) {
    FileOkResult result = ResolveFileText(typed, currentDir, currentMask, fs);
    if (result.action != FileOkAction::Accept || !fs.exists(result.path)) return result;
    host.beep(MsgIcon::Exclamation);
    if (fs.writable(result.path) != 0) {
        host.messageBox(kExistsPrefix + result.path + kWriteProtected, CaptionText(),
                        MsgButtons::Ok, MsgIcon::Exclamation);
        result.action = FileOkAction::StayOpen;
        return result;
    }
    int answer = host.messageBox(kExistsPrefix + result.path + kOverwrite, CaptionText(),
                                 MsgButtons::YesNo, MsgIcon::Question);
    // Any answer other than Yes keeps the dialog open.
    if (answer != kIdYes) result.action = FileOkAction::StayOpen;
    return result;
}

bool ListedInDialog(const std::string& name) {
    // "." is hidden like every other dot name, and an empty name is never listed.
    return !name.empty() && (name.front() != '.' || name == "..");
}

bool MatchesMask(const std::string& name, const std::string& mask) {
    // "*.*" means every file, as it always has, names without a dot included.
    if (mask == "*.*") return true;
    // Greedy match that returns to the last "*" on a mismatch: linear in practice, and never
    // exponential whatever a person types.
    std::size_t n = 0, m = 0;
    // starMask is the last "*" seen and starName the name position it was last tried from; each
    // later mismatch lets that star take one more character.
    std::size_t starMask = std::string::npos, starName = 0;
    while (n < name.size()) {
        if (m < mask.size() && mask[m] == '*') {
            starMask = m++;
            starName = n;
        } else if (m < mask.size() &&
                   (mask[m] == '?' || AsciiLower(mask[m]) == AsciiLower(name[n]))) {
            ++m;
            ++n;
        } else if (starMask != std::string::npos) {
            m = starMask + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == '*') ++m;
    // Trailing stars match nothing, so "cat*" matches "cat". Example: "CAT.DOW" against "*.d?w":
    // the star takes "CAT", then ".", "D" and "d", "O" by "?", "W" and "w" match, and the mask is
    // used up.
    return m == mask.size();
}

}  // namespace shelvo
