#include "shell/platform/SafeReplace.h"

#include <random>
#include <utility>
#include <vector>

#include "shell/text/MessageCodes.h"
#include "shell/text/Messages.h"
#include "shell/text/TextIds.h"

namespace shelvo {

namespace {

constexpr std::size_t kUniqueChars = 6;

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
        if (!IsTemporaryName(name)) continue;
        const std::string path = join(directory_, name);
        // A second name of the target itself is what a writer killed during its commit left
        // (the old file's name kept until the rename): removing it loses nothing, the target
        // still has its own name. The writers of one file hold it, so none is at work on it.
        if (fs_.sameFile(path, target_)) {
            fs_.remove(path);
            continue;
        }
        fs_.removeIfAbandoned(path, kAbandonedAgeSeconds);
    }
}

namespace {
constexpr std::size_t kCopyPiece = std::size_t{1} << 20;

// Gives the existing file a second name "SHLV" and six characters in dir, as free as a
// temporary file's; 80 (exists) is tried again under another name.
int secondTemporaryName(FileSystem& fs, const std::string& existing, const std::string& dir,
                        std::string& name) {
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device seed;
    std::mt19937 pick(seed());
    std::uniform_int_distribution<std::size_t> one(0, sizeof kChars - 2);
    int code = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string candidate = TemporaryPrefix();
        for (std::size_t i = 0; i < kUniqueChars; ++i) candidate += kChars[one(pick)];
        candidate = join(dir, candidate);
        code = fs.link(existing, candidate);
        if (code == 0) {
            name = candidate;
            return 0;
        }
        if (fs.exists(candidate)) continue;
        return code;
    }
    return code;
}

}  // namespace

// The old file gets a second name of ours before the last check (a second name costs nothing
// and cannot fail half way), and the backup is made from it only once that check passed: a
// commit refused because the file changed leaves an older backup exactly as it was. Where
// the file system has no second names the backup is a copy (FAT media, where DOS catalogs
// often live), complete and waiting for the same check.
int SafeReplacement::makeBackup() {
    // A file cannot be its own backup: the old file would go to make room for it.
    if (options_.backup == target_) options_.backup.clear();
    const std::string& backup = options_.backup;
    FileStatus st;
    if (fs_.status(target_, st) != 0 || st.kind != FileKind::Regular) return 0;
    keptStatus_ = st;
    // Another file's backup (x.Cat's under the x.~at that x.cat's would take) holds what that
    // file's last save removed, nowhere else.
    if (!backup.empty() && !options_.backupOwner.empty() && fs_.exists(backup)) {
        const std::string owner = fs_.backupOwner(backup);
        if (!owner.empty() && owner != options_.backupOwner) return kMsgOtherBackup;
    }
    backupFree_ = !backup.empty() && !fs_.exists(backup);
    if (secondTemporaryName(fs_, target_, directory_, kept_) == 0 || backup.empty()) return 0;
    kept_.clear();
    FileSystem::Handle in = FileSystem::kNoHandle;
    if (int code = fs_.open(target_, FileSystem::Mode::Read, in); code != 0) return code;
    backupCopy_ = std::make_unique<SafeReplacement>(fs_, backup);
    int code = backupCopy_->prepare();
    // The copy is as private as the catalog: a 0600 file must not get a readable backup.
    if (code == 0) code = fs_.keepPermissions(target_, backupCopy_->handle());
    std::vector<char> piece(kCopyPiece);
    while (code == 0) {
        std::size_t got = 0;
        code = fs_.read(in, piece.data(), piece.size(), got);
        if (code != 0 || got == 0) break;
        code = backupCopy_->write(piece.data(), got);
    }
    fs_.close(in);
    if (code != 0) backupCopy_.reset();
    return code;
}

// The backup takes its name: the second name made before the check, or the copy. A name
// found free then is only taken while still free (a second name, which never replaces): the
// backup of another file that shares the name may have been made there meanwhile.
int SafeReplacement::commitBackup() {
    const std::string& backup = options_.backup;
    if (backup.empty()) return 0;
    if (backupCopy_) {
        const int code = backupCopy_->commit();
        backupCopy_.reset();
        if (code == 0 && !options_.backupOwner.empty())
            fs_.markBackup(backup, options_.backupOwner);
        return code;
    }
    if (kept_.empty()) return 0;
    if (!options_.backupOwner.empty()) fs_.markBackup(kept_, options_.backupOwner);
    if (backupFree_) {
        const int code = fs_.link(kept_, backup);
        if (code == 0) {
            dropKept();
            keptAsBackup_ = true;
            return 0;
        }
        if (!fs_.exists(backup)) return code;
        const std::string owner = fs_.backupOwner(backup);
        if (!owner.empty() && owner != options_.backupOwner) return kMsgOtherBackup;
    }
    if (int code = fs_.rename(kept_, backup); code != 0) return code;
    kept_.clear();
    keptAsBackup_ = true;
    return 0;
}

// After the rename: the old file, seen through the name it still has, is the version the
// new text was based on, or someone changed it in the moment before the rename. Then it is
// kept where it is when it became the backup, else under the first free name
// "<target>.changed", "<target>.changed2", ... beside the target.
void SafeReplacement::checkReplaced() {
    const std::string oldName = keptAsBackup_ ? options_.backup : kept_;
    FileStatus now;
    const FileStatus& basis = options_.checkVersion ? options_.version : keptStatus_;
    if (oldName.empty() || fs_.status(oldName, now) != 0 || now.kind != FileKind::Regular ||
        SameVersion(now, basis)) {
        dropKept();
        return;
    }
    if (keptAsBackup_) {
        keptChanged_ = oldName;
        return;
    }
    for (int n = 1; n < 1000; ++n) {
        const std::string candidate = target_ + ".changed" + (n > 1 ? std::to_string(n) : "");
        if (fs_.link(kept_, candidate) == 0) {
            keptChanged_ = candidate;
            dropKept();
            return;
        }
        if (!fs_.exists(candidate)) break;
    }
    // No free name could be made: the second name of ours is what keeps it.
    keptChanged_ = kept_;
    kept_.clear();
}

void SafeReplacement::dropKept() {
    if (!kept_.empty()) fs_.remove(kept_);
    kept_.clear();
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
    keptChanged_.clear();
    keptAsBackup_ = false;
    if (handle_ == FileSystem::kNoHandle) return fail(kDosInvalidHandle, given_);
    if (int code = fs_.sync(handle_); code != 0) return fail(code, given_);
    // Between prepare and now something else may have taken the target's name.
    if (int code = checkTarget(); code != 0) return code;
    if (int code = makeBackup(); code != 0) return fail(code, options_.backup);
    bool empty = false;
    if (options_.removeEmpty) {
        std::int64_t size = 0;
        if (int code = fs_.size(handle_, size); code != 0) return fail(code, given_);
        empty = size == 0;
    }
    // An unnamed file gets its name only now, complete and synced, for the moment it takes to
    // rename it over the target (a file cannot be linked over an existing name).
    if (!empty) {
        if (int code = giveName(); code != 0) return code;
    }
    if (options_.checkVersion) {
        FileStatus now;
        if (fs_.status(target_, now) != 0 || !SameVersion(now, options_.version)) {
            return fail(kMsgChangedRefused, given_);
        }
    }
    if (int code = commitBackup(); code != 0) return fail(code, options_.backup);
    if (empty) {
        fs_.close(handle_);
        handle_ = FileSystem::kNoHandle;
        if (!temporary_.empty()) fs_.remove(temporary_);
        temporary_.clear();
        if (fs_.exists(target_)) {
            if (int code = fs_.remove(target_); code != 0) return fail(code, target_);
        }
    } else {
        // Renamed while still open and locked, so no other writer takes it for a leftover.
        if (int code = fs_.rename(temporary_, target_); code != 0) return fail(code, target_);
        fs_.finishTemp(handle_);
        // The data is synced and in place: a failing close loses nothing.
        fs_.close(handle_);
        handle_ = FileSystem::kNoHandle;
        temporary_.clear();
    }
    // A directory that cannot be synced makes the replacement no less done.
    fs_.syncDirectory(directory_);
    checkReplaced();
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
    dropKept();
    backupCopy_.reset();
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
