#include "shell/platform/SafeSave.h"

#include <algorithm>

#include "shell/platform/Paths.h"
#include "shell/platform/SafeReplace.h"
#include "shell/text/MessageCodes.h"

namespace shelvo {

namespace {

constexpr int kDosPathNotFound = 3;
constexpr int kDosAccessDenied = 5;
constexpr int kDosSharingViolation = 32;
// The backup extension: a dot and three characters.
constexpr std::size_t kExtensionWidth = 4;
// The appending mode copies in pieces of this size.
constexpr std::size_t kAppendPiece = 99;

}  // namespace

namespace {

std::string fileNameOf(const std::string& path) { return path.substr(FileNamePart(path)); }

std::string extensionOf(const std::string& name) {
    return name.substr(ExtensionPart(name)).substr(0, kExtensionWidth);
}

}  // namespace

// A backup name is shared by several file names (x.cat, x.Cat and x.catalog all give x.~at),
// so a file under it may keep another file's only copy of what its last save removed. Its
// mark says whose it is; an unmarked one (made before backups were marked, or where the file
// system keeps no marks) is the target's only when no other file beside it has that backup
// name.
bool SafeSave::backupIsOurs() {
    if (!fs_.exists(backupName_)) return true;
    const std::string mine = fileNameOf(resolved_);
    const std::string owner = fs_.backupOwner(backupName_);
    if (!owner.empty()) return owner == mine;
    const std::string backupFile = fileNameOf(backupName_);
    const std::string dir = DirectoryPart(backupName_);
    for (const std::string& name : fs_.listDirectory(dir.empty() ? "." : dir)) {
        if (name == mine || name == backupFile || IsTemporaryName(name)) continue;
        if (fileNameOf(BackupNameFor(name, extensionOf(name))) == backupFile) return false;
    }
    return true;
}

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

// The checks both kinds of save make before anything is written.
bool SafeSave::prepareCommon(const std::string& target, const std::string& extension,
                             const std::string& source) {
    abandon();
    checkVersion_ = false;
    target_ = target;
    source_ = source;
    written_ = 0;
    const std::string dir = DirectoryPart(target);
    if (!fs_.isDirectory(dir.empty() ? "." : dir)) return fail(kDosPathNotFound, dir);
    // Only a regular file is replaced or extended (a device, a pipe such as /dev/stdout, a
    // directory is left alone), and a link that leads nowhere is not written through, as cp
    // refuses to: the file it was meant to name (on a disk not mounted, say) would be created
    // somewhere unexpected.
    FileStatus st;
    if (int code = fs_.status(target, st); code != 0) return fail(code, target);
    if (st.kind == FileKind::Other || st.kind == FileKind::Directory ||
        (st.kind == FileKind::Missing && fs_.linkTarget(target) != target)) {
        return fail(kMsgNotRegularFile, target);
    }
    // The backup lies beside the file it keeps, where the chain of links ends: that directory
    // must take the new file anyway, while the link's own may be read-only, and a second name
    // of the old file can only be made on its own file system.
    resolved_ = fs_.linkTarget(target);
    backupName_ = BackupNameFor(resolved_, extension);
    if (fs_.exists(backupName_) && fs_.writable(backupName_) != 0) {
        return fail(kDosAccessDenied, backupName_);
    }
    // Without backups none is made: the new file simply takes the target's name. Nor is one
    // made when the target is itself named like a backup (Save As "x.~at"): the old file would
    // be removed to make room for its own backup.
    backupAllowed_ = retainBackups_ && !isSameName(target, backupName_) && !keepsSource();
    ours_ = backupIsOurs();
    if (backupAllowed_ && !ours_ && !(keepExistingBackup_ && fs_.exists(backupName_))) {
        return fail(kMsgOtherBackup, backupName_);
    }
    return true;
}

bool SafeSave::PrepareAppend(const std::string& target, const std::string& extension) {
    if (!prepareCommon(target, extension, {})) return false;
    // A request file that may not be written is not extended either, even though the
    // directory would let a new file take its name.
    if (fs_.exists(target) && fs_.writable(target) != 0) return fail(kDosAccessDenied, target);
    appending_ = true;
    return true;
}

bool SafeSave::PrepareSafeSave(const std::string& target, const std::string& extension,
                               const std::string& source) {
    if (!prepareCommon(target, extension, source)) return false;
    SafeReplaceOptions options;
    options.backupOwner = fileNameOf(resolved_);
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
    if (appending_) {
        appended_.append(static_cast<const char*>(data), size);
        written_ += size;
        return 0;
    }
    if (!replacement_) return kDosAccessDenied;
    int code = replacement_->write(data, size);
    if (code == 0) written_ += size;
    return code;
}

bool SafeSave::CommitSafeSave(SafeSaveMode mode) {
    if (mode == SafeSaveMode::Append) return appending_ && commitAppend();
    if (!replacement_) return false;
    const bool backup = backupAllowed_ && !(keepExistingBackup_ && fs_.exists(backupName_));
    replacement_->setBackup(backup ? backupName_ : std::string());
    if (checkVersion_) replacement_->expectVersion(expected_);
    const int code = replacement_->commit();
    const std::string path = replacement_->failedPath();
    replacement_.reset();
    // Whatever happened, the target holds its old or its new text; an older backup goes
    // when no backups are kept, as it would after a save that made one (never another
    // file's).
    if (!retainBackups_ && !isSameName(target_, backupName_) && !keepsSource() && ours_) {
        fs_.remove(backupName_);
    }
    if (code != 0) return fail(code, path);
    return true;
}

int SafeSave::copyInto(const std::string& from, SafeReplacement& to, std::string& failedPath) {
    FileSystem::Handle in = FileSystem::kNoHandle;
    int code = fs_.open(from, FileSystem::Mode::Read, in);
    if (code != 0) {
        failedPath = target_;
        return code;
    }
    char piece[kAppendPiece];
    for (;;) {
        std::size_t got = 0;
        code = fs_.read(in, piece, sizeof piece, got);
        if (code != 0) {
            failedPath = target_;
            break;
        }
        if (got > 0) {
            // The new file's disk is full (or failing): the request file is what is said.
            if (to.write(piece, got) != 0) {
                code = kMsgNoDiskSpace;
                failedPath = target_;
                break;
            }
        }
        if (got < sizeof piece) break;
    }
    fs_.close(in);
    return code;
}

// The request file is extended by a whole new file put in its place, as a catalog is
// replaced: the previous text (in pieces of 99 bytes) and then the new text go into a
// temporary file beside it, which is synced and renamed over the request file, the previous
// file becoming the backup as a second name of it. Until that rename the request file is not
// touched, so a writer killed at any moment leaves it whole and the next one extends the
// whole file. The new records stay in memory until then: no file of records is ever left
// behind by a writer that is refused or killed (the only temporary file is the replacement's,
// unnamed or marked as every temporary file is).
//
// The file is held from before its previous text is read until the new one is in place: a
// second writer extending it meanwhile would copy the same previous text, and one of the two
// would write the other's records away; it is refused instead (32). A missing request file is
// first created empty and then held like any other, so two writers creating it at once are
// one after the other too.
bool SafeSave::appendSteps(const std::string& target) {
    FileHold held(fs_);
    bool created = false;
    for (int attempt = 0;; ++attempt) {
        if (!fs_.exists(target)) {
            FileSystem::Handle h = FileSystem::kNoHandle;
            if (int code = fs_.open(target, FileSystem::Mode::Append, h); code != 0) {
                return fail(code, target_);
            }
            fs_.close(h);
            created = true;
        }
        if (int code = held.hold(target); code != 0) return fail(code, target_);
        if (held.basis().kind != FileKind::Missing) break;
        // Removed again between its creation and the hold: another writer is at work.
        if (attempt == 2) return fail(kDosSharingViolation, target_);
    }
    const std::int64_t previousSize = held.basis().size;
    SafeReplaceOptions options;
    // An empty previous file is no backup.
    if (previousSize != 0 && retainBackups_) options.backup = backupName_;
    options.backupOwner = fileNameOf(resolved_);
    SafeReplacement whole(fs_, target, options);
    // Messages name the file as it was given (the link, not where it leads).
    std::string failedPath = target_;
    int code = whole.prepare();
    if (code == 0) code = copyInto(target, whole, failedPath);
    if (code == 0 && whole.write(appended_.data(), appended_.size()) != 0) {
        code = kMsgNoDiskSpace;
        failedPath = target_;
    }
    // A program that takes no hold (the navigator itself) may have added to the file while
    // it was copied: what it added would be lost with the old file. Checked last before the
    // rename.
    whole.expectVersion(held.basis());
    if (code == 0) {
        code = whole.commit();
        if (code != 0) failedPath = code == kMsgOtherBackup ? whole.failedPath() : target_;
    }
    if (code != 0) {
        whole.abandon();
        // The empty file made for the hold goes again, unless someone else's text is in it.
        if (created && held.basis().size == 0 && held.unchanged(target)) fs_.remove(target);
        return fail(code, failedPath);
    }
    return true;
}

bool SafeSave::commitAppend() {
    const bool ok = appendSteps(fs_.linkTarget(target_));
    appending_ = false;
    appended_.clear();
    // A backup is made only by a complete extension; an older one of ours goes when none are
    // kept.
    if (!retainBackups_ && ours_) fs_.remove(backupName_);
    return ok;
}

FileHold::~FileHold() { release(); }

int FileHold::hold(const std::string& path) {
    release();
    if (int code = fs_.hold(path, handle_); code != 0) return code;
    // Taken once held: no other writer that holds its files can change it from now on.
    if (int code = fs_.status(path, basis_); code != 0) {
        release();
        return code;
    }
    return 0;
}

bool FileHold::unchanged(const std::string& path) const {
    FileStatus now;
    return fs_.status(path, now) == 0 && SameVersion(now, basis_);
}

void FileHold::release() {
    if (handle_ != FileSystem::kNoHandle) fs_.close(handle_);
    handle_ = FileSystem::kNoHandle;
}

void SafeSave::abandon() {
    if (replacement_) replacement_->abandon();
    replacement_.reset();
    appending_ = false;
    appended_.clear();
}

}  // namespace shelvo
