#include "shell/platform/SafeReplace.h"

#include <utility>
#include <vector>

#include "shell/text/MessageCodes.h"
#include "shell/text/Messages.h"
#include "shell/text/TextIds.h"

namespace shelvo {

namespace {

constexpr std::size_t kUniqueChars = 6;
constexpr int kDosSharingViolation = 32;

// The target's own directory, so the rename never crosses a file system.
std::string directoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string join(const std::string& dir, const std::string& name) {
    return dir.empty() || dir.back() == '/' ? dir + name : dir + "/" + name;
}

}  // namespace

std::string TemporaryPrefix() {
    std::string prefix = LoadText(kTxtTempTemplate);
    while (!prefix.empty() && prefix.back() == 'X') prefix.pop_back();
    return prefix;
}

bool IsTemporaryName(const std::string& name) {
    const std::string prefix = TemporaryPrefix();
    if (name.size() != prefix.size() + kUniqueChars || name.compare(0, prefix.size(), prefix) != 0)
        return false;
    for (std::size_t i = prefix.size(); i < name.size(); ++i) {
        const char c = name[i];
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    }
    return true;
}

SafeReplacement::SafeReplacement(FileSystem& fs, std::string target, Options options)
    : fs_(fs), given_(std::move(target)), options_(options) {}

SafeReplacement::~SafeReplacement() { abandon(); }

int SafeReplacement::fail(int code, const std::string& path) {
    failedPath_ = path;
    abandon();
    return code;
}

int SafeReplacement::checkTarget() {
    FileStatus st;
    if (int code = fs_.status(target_, st); code != 0) return fail(code, given_);
    if (st.kind != FileKind::Missing && st.kind != FileKind::Regular) {
        return fail(kMsgNotRegularFile, given_);
    }
    return 0;
}

void SafeReplacement::removeAbandoned() {
    for (const std::string& name : fs_.listDirectory(directory_)) {
        if (IsTemporaryName(name))
            fs_.removeIfAbandoned(join(directory_, name), kAbandonedAgeSeconds);
    }
}

namespace {
constexpr std::size_t kCopyPiece = std::size_t{1} << 20;
}

// A second name costs nothing and cannot fail half way; a copy is made only where the file
// system has no second names (FAT media, where DOS catalogs often live).
int SafeReplacement::makeBackup() {
    const std::string& backup = options_.backup;
    if (!fs_.exists(target_)) return 0;
    // Another file's backup (x.Cat's under the x.~at that x.cat's would take) holds what that
    // file's last save removed, nowhere else.
    if (!options_.backupOwner.empty() && fs_.exists(backup)) {
        const std::string owner = fs_.backupOwner(backup);
        if (!owner.empty() && owner != options_.backupOwner) return kMsgOtherBackup;
    }
    fs_.remove(backup);
    if (fs_.link(target_, backup) == 0) {
        if (!options_.backupOwner.empty()) fs_.markBackup(backup, options_.backupOwner);
        return 0;
    }
    FileSystem::Handle in = FileSystem::kNoHandle;
    if (int code = fs_.open(target_, FileSystem::Mode::Read, in); code != 0) return code;
    SafeReplacement copy(fs_, backup);
    int code = copy.prepare();
    // The copy is as private as the catalog: a 0600 file must not get a readable backup.
    if (code == 0) code = fs_.keepPermissions(target_, copy.handle());
    std::vector<char> piece(kCopyPiece);
    while (code == 0) {
        std::size_t got = 0;
        code = fs_.read(in, piece.data(), piece.size(), got);
        if (code != 0 || got == 0) break;
        code = copy.write(piece.data(), got);
    }
    fs_.close(in);
    if (code == 0) code = copy.commit();
    if (code == 0 && !options_.backupOwner.empty()) fs_.markBackup(backup, options_.backupOwner);
    return code;
}

int SafeReplacement::prepare() {
    abandon();
    failedPath_.clear();
    target_ = fs_.linkTarget(given_);
    directory_ = directoryOf(target_);
    if (int code = checkTarget(); code != 0) return code;
    if (options_.createDirectory) {
        if (int code = fs_.createDirectories(directory_); code != 0) return fail(code, directory_);
    }
    removeAbandoned();
    // Unnamed where the file system allows: a writer killed before the commit then leaves
    // nothing at all behind.
    std::string temp;
    int code = fs_.createUnnamedTemp(directory_, handle_);
    if (code == 0 && handle_ == FileSystem::kNoHandle) {
        code = fs_.createTemp(directory_, TemporaryPrefix(), temp, handle_);
    }
    if (code != 0) {
        handle_ = FileSystem::kNoHandle;
        return fail(code, given_);
    }
    temporary_ = temp;
    // The new file is the same file to everyone as the one it replaces: owner, group, mode,
    // ACL and attributes. Another user's file cannot be given away by us: the save is refused
    // (kMsgOtherOwner) rather than turning the file into ours.
    code = fs_.keepPermissions(target_, handle_);
    if (code != 0) return fail(code, target_);
    return 0;
}

int SafeReplacement::write(const void* data, std::size_t size) {
    if (handle_ == FileSystem::kNoHandle) return fail(kDosInvalidHandle, given_);
    if (size == 0) return 0;
    if (int code = fs_.write(handle_, data, size); code != 0) return fail(code, given_);
    return 0;
}

int SafeReplacement::commit() {
    if (handle_ == FileSystem::kNoHandle) return fail(kDosInvalidHandle, given_);
    if (int code = fs_.sync(handle_); code != 0) return fail(code, given_);
    // Between prepare and now something else may have taken the target's name.
    if (int code = checkTarget(); code != 0) return code;
    if (!options_.backup.empty()) {
        if (int code = makeBackup(); code != 0) return fail(code, options_.backup);
    }
    if (options_.removeEmpty) {
        std::int64_t size = 0;
        if (int code = fs_.size(handle_, size); code != 0) return fail(code, given_);
        if (size == 0) {
            abandon();
            if (fs_.exists(target_)) {
                if (int code = fs_.remove(target_); code != 0) return fail(code, target_);
            }
            fs_.syncDirectory(directory_);
            return 0;
        }
    }
    // An unnamed file gets its name only now, complete and synced, for the moment it takes to
    // rename it over the target (a file cannot be linked over an existing name).
    if (int code = giveName(); code != 0) return code;
    if (options_.checkVersion) {
        FileStatus now;
        if (fs_.status(target_, now) != 0 || !SameVersion(now, options_.version)) {
            return fail(kDosSharingViolation, given_);
        }
    }
    // Renamed while still open and locked, so no other writer takes it for a leftover.
    if (int code = fs_.rename(temporary_, target_); code != 0) return fail(code, target_);
    fs_.finishTemp(handle_);
    // The data is synced and in place: a failing close loses nothing.
    fs_.close(handle_);
    handle_ = FileSystem::kNoHandle;
    temporary_.clear();
    // A directory that cannot be synced makes the replacement no less done.
    fs_.syncDirectory(directory_);
    return 0;
}

int SafeReplacement::giveName() {
    if (!temporary_.empty()) return 0;
    std::string name;
    if (int code = fs_.nameTemp(handle_, directory_, TemporaryPrefix(), name); code != 0) {
        return fail(code, given_);
    }
    temporary_ = name;
    return 0;
}

int SafeReplacement::release(std::string& temporary) {
    if (handle_ == FileSystem::kNoHandle) {
        temporary = temporary_;
        temporary_.clear();
        return kDosInvalidHandle;
    }
    if (int code = giveName(); code != 0) {
        temporary.clear();
        return code;
    }
    temporary = temporary_;
    temporary_.clear();
    // The caller reads it by name after the lock is gone: unmarked, no other writer may take
    // it for a leftover meanwhile.
    fs_.finishTemp(handle_);
    int code = fs_.sync(handle_);
    const int closed = fs_.close(handle_);
    handle_ = FileSystem::kNoHandle;
    return code != 0 ? code : closed;
}

void SafeReplacement::abandon() {
    if (handle_ != FileSystem::kNoHandle) {
        fs_.close(handle_);
        handle_ = FileSystem::kNoHandle;
    }
    if (!temporary_.empty()) {
        fs_.remove(temporary_);
        temporary_.clear();
    }
}

}  // namespace shelvo
