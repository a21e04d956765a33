#include "shell/SafeSave.h"

#include "shell/Paths.h"
#include "shell/SafeReplace.h"

namespace shelvo {

namespace {

constexpr int kDosPathNotFound = 3;
constexpr int kDosAccessDenied = 5;
// The backup extension: a dot and three characters.
constexpr std::size_t kExtensionWidth = 4;

}  // namespace

bool SafeSave::isSameName(const std::string& a, const std::string& b) {
    return a == b || fs_.sameFile(a, b);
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
        ext.resize(kExtensionWidth, ' ');
        ext[1] = '~';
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

bool SafeSave::PrepareSafeSave(const std::string& target, const std::string& extension) {
    abandon();
    target_ = target;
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
    if (retainBackups_ && !isSameName(target, backupName_)) options.backup = backupName_;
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

bool SafeSave::CommitSafeSave(SafeSaveMode) {
    if (!replacement_) return false;
    const int code = replacement_->commit();
    const std::string path = replacement_->failedPath();
    replacement_.reset();
    // Whatever happened, the target holds its old or its new text; an older backup goes
    // when no backups are kept, as it would after a save that made one.
    if (!retainBackups_ && !isSameName(target_, backupName_)) fs_.remove(backupName_);
    if (code != 0) return fail(code, path);
    return true;
}

void SafeSave::abandon() {
    if (replacement_) replacement_->abandon();
    replacement_.reset();
}

}  // namespace shelvo
