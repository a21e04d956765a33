#include "shell/ProfileFile.h"

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace shelvo {

namespace {

// Directory part for the temporary file and the directory sync: the file's own directory,
// so the rename never crosses a file system.
std::string directoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

char upperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool equalNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (upperAscii(a[i]) != upperAscii(b[i])) return false;
    }
    return true;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

bool hasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

// One line of the file: its text without the line end, and where the next line starts.
struct Line {
    std::size_t begin;
    std::size_t end;   // end of the text; a CR before the LF belongs to the line end
    std::size_t next;  // just after the LF, or the end of the file
};

std::vector<Line> splitLines(const std::string& content) {
    std::vector<Line> lines;
    std::size_t pos = 0;
    while (pos < content.size()) {
        std::size_t lf = content.find('\n', pos);
        const std::size_t next = lf == std::string::npos ? content.size() : lf + 1;
        std::size_t end = lf == std::string::npos ? content.size() : lf;
        if (lf != std::string::npos && end > pos && content[end - 1] == '\r') --end;
        lines.push_back({pos, end, next});
        pos = next;
    }
    return lines;
}

// "[name]" with blanks allowed around; a missing "]" ends the name at the line's end.
bool sectionHeader(std::string_view text, std::string_view& name) {
    text = trim(text);
    if (text.empty() || text.front() != '[') return false;
    text.remove_prefix(1);
    name = trim(text.substr(0, text.find(']')));
    return true;
}

bool keyLine(std::string_view text, std::string_view& key, std::string_view& value) {
    const std::string_view trimmed = trim(text);
    if (trimmed.empty() || trimmed.front() == ';') return false;
    const std::size_t eq = text.find('=');
    if (eq == std::string_view::npos) return false;
    key = trim(text.substr(0, eq));
    value = trim(text.substr(eq + 1));
    return true;
}

// What a lookup found; indices into the lines, npos when absent.
struct Lookup {
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    std::size_t section = npos;     // the header line of the first section of that name
    std::size_t key = npos;         // the first line of the key inside it
    std::size_t lastFilled = npos;  // the last non-blank line of the section (or its header)
    std::string_view value;
};

Lookup find(const std::string& content, const std::vector<Line>& lines, std::string_view section,
            std::string_view key) {
    Lookup found;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view text(content.data() + lines[i].begin, lines[i].end - lines[i].begin);
        std::string_view name;
        if (sectionHeader(text, name)) {
            // The first section of the name is the one used; a later one is another section.
            if (found.section != Lookup::npos) break;
            if (equalNoCase(name, section)) found.section = found.lastFilled = i;
            continue;
        }
        if (found.section == Lookup::npos) continue;
        if (!trim(text).empty()) found.lastFilled = i;
        std::string_view k;
        std::string_view v;
        if (found.key == Lookup::npos && keyLine(text, k, v) && equalNoCase(k, key)) {
            found.key = i;
            found.value = v;
        }
    }
    return found;
}

std::string cut(std::string_view text, std::size_t bufferSize) {
    if (bufferSize == 0) return {};
    return std::string(text.substr(0, bufferSize - 1));
}

// The line end the file already uses, so an edited file keeps one style.
std::string lineEndOf(const std::string& content) {
    const std::size_t lf = content.find('\n');
    if (lf != std::string::npos && lf > 0 && content[lf - 1] == '\r') return "\r\n";
    return "\n";
}

// Replaces the key's line, or adds it to its section, or adds the section at the end.
void setKey(std::string& content, std::string_view section, std::string_view key,
            std::string_view value) {
    const std::vector<Line> lines = splitLines(content);
    const Lookup found = find(content, lines, section, key);
    const std::string eol = lineEndOf(content);
    const std::string keyText = std::string(key) + "=" + std::string(value);

    if (found.key != Lookup::npos) {
        const Line& line = lines[found.key];
        content.replace(line.begin, line.end - line.begin, keyText);
    } else if (found.section != Lookup::npos) {
        // After the section's last non-blank line, so blank lines before the next section stay
        // where they are.
        const Line& after = lines[found.lastFilled];
        std::string insert = keyText + eol;
        if (after.next == after.end) insert = eol + insert;  // the last line had no line end
        content.insert(after.next, insert);
    } else {
        if (!content.empty() && content.back() != '\n') content += eol;
        if (!content.empty()) content += eol;
        content += "[" + std::string(section) + "]" + eol + keyText + eol;
    }
}

}  // namespace

ProfileFile::ProfileFile(std::string path, FileSystem& fs, bool createDirectory)
    : path_(std::move(path)), fs_(&fs), createDirectory_(createDirectory) {}

ProfileLocation ProfileFile::settingsLocation(const std::string& fileName) {
    if (const char* ini = std::getenv("SHELVO_INI"); ini && *ini) return {ini, false};
    std::string base;
    // A relative XDG_CONFIG_HOME is invalid and ignored, as the XDG rules say.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home ? home : "") + "/.config";
    }
    return {base + "/shelvo/" + fileName, true};
}

bool ProfileFile::load(std::string& content) const {
    content.clear();
    if (!fs_->exists(path_)) return true;
    FileSystem::Handle h = FileSystem::kNoHandle;
    if (fs_->open(path_, FileSystem::Mode::Read, h) != 0) return false;
    bool ok = true;
    char buf[4096];
    for (;;) {
        std::size_t got = 0;
        if (fs_->read(h, buf, sizeof buf, got) != 0) {
            ok = false;
            break;
        }
        if (got == 0) break;
        content.append(buf, got);
    }
    fs_->close(h);
    return ok;
}

std::string ProfileFile::readString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue, std::size_t bufferSize) const {
    std::string content;
    if (!load(content)) return cut(defaultValue, bufferSize);
    const Lookup found = find(content, splitLines(content), section, key);
    return cut(found.key == Lookup::npos ? defaultValue : found.value, bufferSize);
}

int ProfileFile::readInt(std::string_view section, std::string_view key, int defaultValue) const {
    std::string content;
    if (!load(content)) return defaultValue;
    const Lookup found = find(content, splitLines(content), section, key);
    if (found.key == Lookup::npos) return defaultValue;
    long long number = 0;
    for (char c : found.value) {
        if (c < '0' || c > '9') break;
        number = number * 10 + (c - '0');
        if (number > INT_MAX) return INT_MAX;
    }
    return static_cast<int>(number);
}

bool ProfileFile::writeString(std::string_view section, std::string_view key,
                              std::string_view value) {
    if (hasLineBreak(section) || hasLineBreak(key) || hasLineBreak(value)) return false;
    std::string content;
    if (!load(content)) return false;
    setKey(content, section, key, value);
    return replace(content);
}

bool ProfileFile::writeStrings(std::string_view section,
                               const std::vector<std::pair<std::string, std::string>>& pairs) {
    if (hasLineBreak(section)) return false;
    std::string content;
    if (!load(content)) return false;
    bool all = true;
    for (const auto& [key, value] : pairs) {
        if (hasLineBreak(key) || hasLineBreak(value)) {
            all = false;
            continue;
        }
        setKey(content, section, key, value);
    }
    return replace(content) && all;
}

bool ProfileFile::replace(const std::string& content) const {
    // A settings file kept elsewhere behind a symbolic link is replaced where it is, so the
    // link stays, and the new file keeps the old one's permissions.
    const std::string target = fs_->linkTarget(path_);
    const std::string dir = directoryOf(target);
    if (createDirectory_) {
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
    }
    std::string temp;
    FileSystem::Handle h = FileSystem::kNoHandle;
    if (fs_->createTemp(dir, "SHLV", temp, h) != 0) return false;
    bool ok = fs_->keepPermissions(target, h) == 0;
    ok = ok && (content.empty() || fs_->write(h, content.data(), content.size()) == 0);
    ok = ok && fs_->sync(h) == 0;
    ok = fs_->close(h) == 0 && ok;
    ok = ok && fs_->rename(temp, target) == 0;
    if (!ok) {
        fs_->remove(temp);
        return false;
    }
    // The new file is in place; a directory that cannot be synced makes the write no less
    // done.
    fs_->syncDirectory(dir);
    return true;
}

}  // namespace shelvo
