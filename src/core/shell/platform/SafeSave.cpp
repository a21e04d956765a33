#include "shell/platform/SafeSave.h"

#include <algorithm>

#include "shell/platform/Paths.h"
#include "shell/platform/SafeReplace.h"

namespace shelvo {

namespace {

constexpr int kDosPathNotFound = 3;
constexpr int kDosAccessDenied = 5;
// The backup extension: a dot and three characters.
constexpr std::size_t kExtensionWidth = 4;
// The appending mode copies in pieces of this size.
constexpr std::size_t kAppendPiece = 99;

}  // namespace

bool SafeSave::isSameName(const std::string& a, const std::string& b) {
    return a == b || fs_.sameFile(a, b);
}

// The file being read under the backup name (restoring a catalog from its backup) is never
// removed or replaced to make or clear a backup: until the save is done it is the only copy.
bool SafeSave::keepsSource() {
    return !source_.empty() && !isSameName(source_, target_) && isSameName(source_, backupName_);
}

std::string BackupNameFor(const std::string& target, const std::string& extension) {
    std::string dir = DirectoryPart(target);
    std::string base;
    BaseName(target, base);
    std::string ext;
    if (extension.empty()) {
        ext = ".~";
    } else {
        ext = extension.substr(0, kExtensionWidth);
        ext.resize(std::max<std::size_t>(ext.size(), 2), ' ');
        ext[1] = '~';
        // DOS dropped trailing blanks from a name: "x.c" gave "x.~", not "x.~ " and a blank.
        while (ext.size() > 2 && ext.back() == ' ') ext.pop_back();
    }
    if (!dir.empty() && dir.back() != '/' && dir.back() != '\\') dir += '/';
    return dir + base + ext;
}

SafeSave::SafeSave(FileSystem& fs, MessageReporter& messages, bool retainBackups)
    : fs_(fs), messages_(messages), retainBackups_(retainBackups) {}

SafeSave::~SafeSave() = default;

bool SafeSave::fail(int code, const std::string& path) {
    messages_.ReportMessage(code, path);
    return false;
}

bool SafeSave::PrepareSafeSave(const std::string& target, const std::string& extension,
                               const std::string& source) {
    abandon();
    target_ = target;
    source_ = source;
    written_ = 0;
    const std::string dir = DirectoryPart(target);
    if (!fs_.isDirectory(dir.empty() ? "." : dir)) return fail(kDosPathNotFound, dir);
    backupName_ = BackupNameFor(target, extension);
    if (fs_.exists(backupName_) && fs_.writable(backupName_) != 0) {
        return fail(kDosAccessDenied, backupName_);
    }
    SafeReplaceOptions options;
    // Without backups none is made: the new file simply takes the target's name. Nor is one
    // made when the target is itself named like a backup (Save As "x.~at"): the old file would
    // be removed to make room for its own backup.
    if (retainBackups_ && !isSameName(target, backupName_) && !keepsSource() &&
        !(keepExistingBackup_ && fs_.exists(backupName_))) {
        options.backup = backupName_;
    }
    options.removeEmpty = true;
    replacement_ = std::make_unique<SafeReplacement>(fs_, target, options);
    if (int code = replacement_->prepare(); code != 0) {
        const std::string path = replacement_->failedPath();
        replacement_.reset();
        return fail(code, path);
    }
    tempName_ = replacement_->temporary();
    return true;
}

int SafeSave::write(const void* data, std::size_t size) {
    if (!replacement_) return kDosAccessDenied;
    int code = replacement_->write(data, size);
    if (code == 0) written_ += size;
    return code;
}

bool SafeSave::CommitSafeSave(SafeSaveMode mode) {
    if (!replacement_) return false;
    if (mode == SafeSaveMode::Append) return commitAppend();
    const int code = replacement_->commit();
    const std::string path = replacement_->failedPath();
    replacement_.reset();
    // Whatever happened, the target holds its old or its new text; an older backup goes
    // when no backups are kept, as it would after a save that made one.
    if (!retainBackups_ && !isSameName(target_, backupName_) && !keepsSource()) {
        fs_.remove(backupName_);
    }
    if (code != 0) return fail(code, path);
    return true;
}

int SafeSave::copyInto(const std::string& from, const std::string& to, std::string& failedPath) {
    FileSystem::Handle in = FileSystem::kNoHandle;
    FileSystem::Handle out = FileSystem::kNoHandle;
    int code = fs_.open(from, FileSystem::Mode::Read, in);
    if (code != 0) {
        failedPath = from;
        return code;
    }
    code = fs_.open(to, FileSystem::Mode::Append, out);
    if (code != 0) {
        fs_.close(in);
        failedPath = to;
        return code;
    }
    char piece[kAppendPiece];
    for (;;) {
        std::size_t got = 0;
        code = fs_.read(in, piece, sizeof piece, got);
        if (code != 0) {
            failedPath = from;
            break;
        }
        if (got > 0) {
            code = fs_.write(out, piece, got);
            if (code != 0) {
                failedPath = to;
                break;
            }
        }
        if (got < sizeof piece) break;
    }
    // What was added must be on the disk before the caller lets go of the previous file.
    if (code == 0) {
        code = fs_.sync(out);
        if (code != 0) failedPath = to;
    }
    const int closed = fs_.close(out);
    if (code == 0 && closed != 0) {
        code = closed;
        failedPath = to;
    }
    fs_.close(in);
    return code;
}

bool SafeSave::appendSteps(const std::string& target, bool& keepBackup) {
    const std::string& backup = backupName_;
    const bool isNew = !fs_.exists(target);
    FileSystem::Handle h = FileSystem::kNoHandle;
    if (isNew) {
        if (int code = fs_.open(target, FileSystem::Mode::Write, h); code != 0) {
            return fail(code, target);
        }
        fs_.close(h);
    } else {
        fs_.remove(backup);
        if (int code = fs_.rename(target, backup); code != 0) {
            fs_.remove(tempName_);
            return fail(code, backup);
        }
        if (int code = fs_.open(target, FileSystem::Mode::Write, h); code != 0) {
            fail(code, target);
            if (int back = fs_.rename(backup, target); back != 0) keepBackup = true;
            return false;
        }
        fs_.close(h);
    }
    // The target back as it was: the previous file under its name again, or no file at all.
    auto restore = [&] {
        fs_.remove(target);
        if (isNew) return;
        if (int back = fs_.rename(backup, target); back != 0) {
            keepBackup = true;
            messages_.ReportMessage(back, target);
        }
    };
    std::string failedPath;
    if (!isNew) {
        if (int code = copyInto(backup, target, failedPath); code != 0) {
            fail(code, failedPath);
            restore();
            return false;
        }
    }
    if (int code = copyInto(tempName_, target, failedPath); code != 0) {
        fail(code, failedPath);
        restore();
        return false;
    }
    fs_.syncDirectory(DirectoryPart(target).empty() ? "." : DirectoryPart(target));
    // The target is complete now: an empty backup is no backup, but a backup that cannot be
    // looked at or removed only stays behind; it is no reason to call the request unwritten.
    if (!isNew && fs_.open(backup, FileSystem::Mode::Read, h) == 0) {
        std::int64_t size = -1;
        const int sized = fs_.size(h, size);
        fs_.close(h);
        if (sized == 0 && size == 0) fs_.remove(backup);
    }
    fs_.remove(tempName_);
    return true;
}

bool SafeSave::commitAppend() {
    const std::string target = replacement_->target();
    std::string temporary;
    const int closed = replacement_->release(temporary);
    replacement_.reset();
    if (closed != 0) {
        if (!temporary.empty()) fs_.remove(temporary);
        return fail(closed, temporary);
    }
    // An unnamed temporary file has only now been given its name.
    tempName_ = temporary;
    bool keepBackup = false;
    const bool ok = appendSteps(target, keepBackup);
    if (!retainBackups_ && !keepBackup) fs_.remove(backupName_);
    return ok;
}

void SafeSave::abandon() {
    if (replacement_) replacement_->abandon();
    replacement_.reset();
}

}  // namespace shelvo
