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

int SafeSave::copyInto(const std::string& from, SafeReplacement& to, std::string& failedPath) {
    FileSystem::Handle in = FileSystem::kNoHandle;
    int code = fs_.open(from, FileSystem::Mode::Read, in);
    if (code != 0) {
        failedPath = from;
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
            code = to.write(piece, got);
            if (code != 0) {
                failedPath = to.failedPath();
                break;
            }
        }
        if (got < sizeof piece) break;
    }
    fs_.close(in);
    return code;
}

// The request file is extended by a whole new file put in its place, as a catalog is
// replaced: the previous text (in pieces of 99 bytes) and then the new text go into a second
// temporary file beside it, which is synced and renamed over the request file, the previous
// file becoming the backup as a second name of it. Until that rename the request file is not
// touched, so a writer killed at any moment leaves it whole and the next one extends the
// whole file. The file is held from before its previous text is read until the new one is
// in place: a second writer extending it meanwhile would copy the same previous text, and
// one of the two would write the other's records away; it is refused instead (32).
bool SafeSave::appendSteps(const std::string& target) {
    FileSystem::Handle held = FileSystem::kNoHandle;
    if (int code = fs_.hold(target, held); code != 0) return fail(code, target);
    const bool isNew = !fs_.exists(target);
    // An empty previous file is no backup.
    std::int64_t previousSize = 0;
    if (!isNew) {
        FileSystem::Handle h = FileSystem::kNoHandle;
        if (fs_.open(target, FileSystem::Mode::Read, h) == 0) {
            if (fs_.size(h, previousSize) != 0) previousSize = 1;
            fs_.close(h);
        }
    }
    SafeReplaceOptions options;
    if (!isNew && previousSize != 0) options.backup = backupName_;
    SafeReplacement whole(fs_, target, options);
    std::string failedPath;
    int code = whole.prepare();
    if (code != 0) failedPath = whole.failedPath();
    if (code == 0 && !isNew) code = copyInto(target, whole, failedPath);
    if (code == 0) code = copyInto(tempName_, whole, failedPath);
    if (code == 0) {
        code = whole.commit();
        if (code != 0) failedPath = whole.failedPath();
    }
    if (held != FileSystem::kNoHandle) fs_.close(held);
    // On a failure the request file is as it was and the temporary file keeps the new text.
    if (code != 0) return fail(code, failedPath);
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
    const bool ok = appendSteps(target);
    // A backup is made only by a complete extension; an older one goes when none are kept.
    if (!retainBackups_) fs_.remove(backupName_);
    return ok;
}

void SafeSave::abandon() {
    if (replacement_) replacement_->abandon();
    replacement_.reset();
}

}  // namespace shelvo
