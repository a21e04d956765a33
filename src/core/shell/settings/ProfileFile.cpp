#include "shell/settings/ProfileFile.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <new>
#include <vector>

#include "shell/platform/SafeReplace.h"
#include "shell/text/CharCase.h"
#include "shell/text/MessageCodes.h"

namespace shelvo {

namespace {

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
            if (EqualNoCaseAscii(name, section)) found.section = found.lastFilled = i;
            continue;
        }
        if (found.section == Lookup::npos) continue;
        if (!trim(text).empty()) found.lastFilled = i;
        std::string_view k;
        std::string_view v;
        if (found.key == Lookup::npos && keyLine(text, k, v) && EqualNoCaseAscii(k, key)) {
            found.key = i;
            found.value = v;
        }
    }
    return found;
}

std::string cut(std::string_view text, std::size_t bufferSize) {
    if (bufferSize == 0) return {};
    if (bufferSize == ProfileFile::kWhole) return std::string(text);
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
        // Appended piece by piece: "[" + std::string(...) makes GCC 12 warn (-Wrestrict) about
        // an overlap its own inlined insert cannot have.
        content.append("[").append(section).append("]").append(eol).append(keyText).append(eol);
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

namespace {

bool sameStatus(const FileStatus& a, const FileStatus& b) {
    return a.kind == b.kind && a.size == b.size && a.modifiedNs == b.modifiedNs &&
           a.changedNs == b.changedNs && a.device == b.device && a.inode == b.inode;
}

// File times move in steps (a timer tick on many systems): a file changed within the last
// moments could change again without its times moving. Its text is kept only once its last
// change lies further back than any such step.
bool settled(const FileStatus& st) {
    constexpr std::int64_t kSettleNs = 2'000'000'000;
    const std::int64_t now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();
    return now - st.modifiedNs >= kSettleNs;
}

constexpr int kNoMemory = 8;

}  // namespace

void ProfileFile::noteNoMemory() const {
    lastError_ = kNoMemory;
    memoryShort_ = true;
}

const std::string* ProfileFile::load() const {
    FileStatus st;
    lastError_ = fs_->status(path_, st);
    if (lastError_ != 0) {
        cacheTrusted_ = false;
        return nullptr;
    }
    if (st.kind == FileKind::Missing) {
        cached_.clear();
        cacheTrusted_ = false;
        return &cached_;
    }
    if (cacheTrusted_ && sameStatus(st, cachedStatus_)) return &cached_;
    cacheTrusted_ = false;
    cached_.clear();
    // Checked again while reading: the file may grow after its status was taken.
    if (st.kind != FileKind::Regular) lastError_ = kMsgNotRegularFile;
    if (st.size > kMaxSize) lastError_ = kTooLarge;
    if (lastError_ != 0) return nullptr;

    FileSystem::Handle h = FileSystem::kNoHandle;
    lastError_ = fs_->open(path_, FileSystem::Mode::Read, h);
    if (lastError_ != 0) return nullptr;
    try {
        std::string content;
        content.reserve(static_cast<std::size_t>(st.size));
        char buf[4096];
        for (;;) {
            std::size_t got = 0;
            lastError_ = fs_->read(h, buf, sizeof buf, got);
            if (lastError_ != 0 || got == 0) break;
            content.append(buf, got);
            if (static_cast<std::int64_t>(content.size()) > kMaxSize) {
                lastError_ = kTooLarge;
                break;
            }
        }
        if (lastError_ == 0) cached_ = std::move(content);
    } catch (const std::bad_alloc&) {
        noteNoMemory();
    }
    fs_->close(h);
    if (lastError_ != 0) return nullptr;
    cachedStatus_ = st;
    cacheTrusted_ = settled(st);
    return &cached_;
}

std::string ProfileFile::readString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue, std::size_t bufferSize) const {
    try {
        const std::string* content = load();
        if (content == nullptr) return cut(defaultValue, bufferSize);
        const Lookup found = find(*content, splitLines(*content), section, key);
        return cut(found.key == Lookup::npos ? defaultValue : found.value, bufferSize);
    } catch (const std::bad_alloc&) {
        noteNoMemory();
        return {};
    }
}

int ProfileFile::readInt(std::string_view section, std::string_view key, int defaultValue) const {
    Lookup found;
    try {
        const std::string* content = load();
        if (content == nullptr) return defaultValue;
        found = find(*content, splitLines(*content), section, key);
    } catch (const std::bad_alloc&) {
        noteNoMemory();
        return defaultValue;
    }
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
    try {
        const std::string* old = load();
        if (old == nullptr) return false;
        std::string content = *old;
        setKey(content, section, key, value);
        return replace(content);
    } catch (const std::bad_alloc&) {
        noteNoMemory();
        return false;
    }
}

bool ProfileFile::writeStrings(std::string_view section,
                               const std::vector<std::pair<std::string, std::string>>& pairs) {
    if (hasLineBreak(section)) return false;
    try {
        const std::string* old = load();
        if (old == nullptr) return false;
        std::string content = *old;
        bool all = true;
        for (const auto& [key, value] : pairs) {
            if (hasLineBreak(key) || hasLineBreak(value)) {
                all = false;
                continue;
            }
            setKey(content, section, key, value);
        }
        return replace(content) && all;
    } catch (const std::bad_alloc&) {
        noteNoMemory();
        return false;
    }
}

bool ProfileFile::replace(const std::string& content) {
    // The file changes now; the next read takes it from the disk.
    cacheTrusted_ = false;
    SafeReplaceOptions options;
    options.createDirectory = createDirectory_;
    SafeReplacement out(*fs_, path_, options);
    lastError_ = out.prepare();
    if (lastError_ == 0) lastError_ = out.write(content.data(), content.size());
    if (lastError_ == 0) lastError_ = out.commit();
    return lastError_ == 0;
}

}  // namespace shelvo
