#include "shell/platform/Paths.h"

#include "shell/platform/FileSystem.h"
#include "shell/text/Messages.h"

namespace shelvo {

namespace {

bool isSeparator(char c) { return c == '\\' || c == '/'; }

bool isDrivePrefix(const std::string& text) {
    if (text.size() < 2 || text[1] != ':') return false;
    char c = text[0];
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

std::size_t FileNamePart(const std::string& path) {
    std::size_t sep = path.find_last_of("\\/");
    if (sep != std::string::npos) return sep + 1;
    std::size_t colon = path.find_last_of(':');
    if (colon != std::string::npos) return colon + 1;
    return 0;
}

std::size_t ExtensionPart(const std::string& path) {
    std::size_t name = FileNamePart(path);
    std::size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || dot < name) return path.size();
    return dot;
}

bool BaseName(const std::string& path, std::string& out) {
    out = path.substr(FileNamePart(path));
    std::size_t dot = out.find_last_of('.');
    if (dot == std::string::npos) return false;
    out.erase(dot);
    return true;
}

std::string DirectoryPart(const std::string& path) {
    std::string out = path.substr(0, FileNamePart(path));
    char separator = '\\';
    if (!out.empty() && isSeparator(out.back())) {
        separator = out.back();
        out.pop_back();
    }
    if (!out.empty() && out.back() == ':') out += separator;
    return out;
}

std::string AbsolutePath(const std::string& path, const std::string& currentDir) {
    if (path.empty() || path.front() == '/') return path;
    std::string dir = currentDir;
    if (!dir.empty() && dir.back() != '/') dir += '/';
    const std::string joined = dir + path;
    // "." and doubled separators name nothing of their own and go; ".." stays, for only the
    // kernel knows where it leads: after a linked directory it leads into the link's target's
    // parent, not back to where the text came from.
    std::string out;
    std::size_t at = 0;
    while (at <= joined.size()) {
        std::size_t end = joined.find('/', at);
        if (end == std::string::npos) end = joined.size();
        const std::string part = joined.substr(at, end - at);
        if (!part.empty() && part != ".") {
            if (!out.empty() || joined.front() == '/') out += '/';
            out += part;
        }
        at = end + 1;
    }
    // One character pushed, not a string assigned: GCC 12 warns (-Wrestrict) about an overlap
    // its inlined assign cannot have.
    if (out.empty()) out.push_back(joined.front() == '/' ? '/' : '.');
    if (joined.back() == '/' && out.back() != '/') out += '/';
    return out;
}

bool ChangeToFileDirectory(FileSystem& fs, MessageReporter& reporter, const std::string& fileName) {
    std::string dir = DirectoryPart(fileName);
    if (dir.empty()) return true;
    // "X:" followed by at most its root separator names a drive only.
    if (isDrivePrefix(dir) && dir.size() <= 3) return true;
    int code = fs.changeDirectory(dir);
    if (code != 0) {
        reporter.ReportMessage(code, dir);
        return false;
    }
    return true;
}

void ReportMissingFile(FileSystem& fs, MessageReporter& reporter, const std::string& path) {
    FileSystem::Handle h = FileSystem::kNoHandle;
    int code = fs.open(path, FileSystem::Mode::Read, h);
    if (code == 0) fs.close(h);
    // The caller found the file missing; if it opens now it appeared meanwhile: code 2 still.
    reporter.ReportMessage(code != 0 ? code : 2, path);
}

std::string ExpandHome(const std::string& typed, const std::string& home) {
    if (typed != "~" && !typed.starts_with("~/")) return typed;
    if (home.empty() || home.front() != '/') return {};
    return home + typed.substr(1);
}

}  // namespace shelvo
