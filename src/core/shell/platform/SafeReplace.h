#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "shell/platform/FileSystem.h"

namespace shelvo {

// Replaces a file so that a crash, a full disk or a failed write never leaves it half
// written: the new contents go to a temporary file in the target's own directory (so the
// final rename never crosses a file system), which is synced, renamed over the target and
// followed by a sync of the directory. Everything goes through the FileSystem, so each step
// can be made to fail in a test.
//
// The temporary file has no name while it is written where the file system allows it; it is
// named "SHLV" + six characters only once complete, just before the rename. Elsewhere it is
// named so from the start.
//
// Only a regular file is ever replaced, or a missing one created: a device, FIFO, socket or
// directory under the target's name is refused with kMsgNotRegularFile and left untouched
// (renaming over /dev/null would turn the device into a file). A target that is a symbolic
// link is replaced where the chain of links ends, so the link stays; the new file keeps the
// old one's permission bits.
//
// The temporary file stays open and locked from its creation until it has taken the
// target's name, and carries the file system's temporary mark from its lock until then.
// Leftovers of writers that died (kill -9, power loss) are therefore recognised by name, by
// the mark that proves they are this program's own and by the missing lock, and removed by
// the next replacement in that directory (FileSystem::removeIfAbandoned). A file that merely
// looks like one is never touched.
//
// Use: prepare(), write() as often as needed (or write through handle()), commit(). A
// replacement that is not committed is abandoned by the destructor: the temporary file is
// removed and the target stays as it was. Every failing step gives its code and names the
// file it concerns in failedPath(), for the caller's message: a step of the temporary file
// names the file being saved, since the temporary file is gone by then (and may never have
// had a name) and the person knows only the file they save.
//
// The writers of catalogs and download requests keep a backup of the previous file (SafeSave
// names it and asks for it here) and may append instead of replace; those rules belong in
// SafeReplaceOptions and in commit(), beside the steps above, so every writer shares the
// checks and the temporary-file handling.
struct SafeReplaceOptions {
    // Create the target's directory (and those above it) when missing.
    bool createDirectory = false;
    // When not empty, the target's previous contents are kept under this name (in the
    // target's directory), replacing an older file of that name. The backup is made as a
    // second name of the old file, or where the file system has none as a copy of it, before
    // the new file is renamed over the target: at no moment is the target missing or half
    // written. Nothing is made when the target does not exist.
    std::string backup;
    // The name the backup is marked with (FileSystem::markBackup): the file name of the file
    // it belongs to. An older file under the backup name that is marked as another file's
    // backup is never replaced: commit fails with kMsgOtherBackup instead.
    std::string backupOwner;
    // An empty new file is no catalog: commit removes the target instead of putting an empty
    // file in its place.
    bool removeEmpty = false;
    // When set, the version of the target the new text is based on: commit fails with 32
    // (someone else is writing it) when the target is no longer that version, checked the
    // last thing before the rename, after the backup (a copy can take long).
    bool checkVersion = false;
    FileStatus version;
};

class SafeReplacement {
public:
    using Options = SafeReplaceOptions;

    // How old an unlocked temporary file must be before it counts as a leftover: none, since
    // a file is marked only once it is locked, so a marked file without a lock is one whose
    // writer is gone.
    static constexpr std::int64_t kAbandonedAgeSeconds = 0;

    SafeReplacement(FileSystem& fs, std::string target, Options options = {});
    ~SafeReplacement();
    SafeReplacement(const SafeReplacement&) = delete;
    SafeReplacement& operator=(const SafeReplacement&) = delete;

    // Checks what the target is, makes its directory when asked, removes abandoned
    // temporary files there and creates the temporary file, open for writing.
    int prepare();
    // Appends to the temporary file; a failure abandons the replacement.
    int write(const void* data, std::size_t size);
    // Syncs the temporary file and renames it over the target (checked again: it may have
    // changed meanwhile), then syncs the directory. On failure the temporary file is removed
    // and the target is untouched.
    int commit();
    // Closes and removes the temporary file; the target stays as it was.
    void abandon();
    // Whether commit makes a backup, and under which name (empty: none): decided up to the
    // commit, since what the backup must keep may only be known then.
    void setBackup(const std::string& backup) { options_.backup = backup; }
    void expectVersion(const FileStatus& version) {
        options_.checkVersion = true;
        options_.version = version;
    }
    // Syncs and closes the temporary file and hands it to the caller, who removes it when
    // done with it; the replacement forgets it. Gives the code of a failing sync or close.
    int release(std::string& temporary);

    FileSystem::Handle handle() const { return handle_; }
    // The file that is replaced: the target, links followed.
    const std::string& target() const { return target_; }
    // The temporary file's name; empty while it has none.
    const std::string& temporary() const { return temporary_; }
    const std::string& failedPath() const { return failedPath_; }

private:
    int fail(int code, const std::string& path);
    int giveName();
    int checkTarget();
    void removeAbandoned();
    int makeBackup();

    FileSystem& fs_;
    std::string given_;
    Options options_;
    std::string target_;
    std::string directory_;
    std::string temporary_;
    std::string failedPath_;
    FileSystem::Handle handle_ = FileSystem::kNoHandle;
};

// The prefix of the temporary files: text 12 without the "X" placeholders that the unique
// characters take.
std::string TemporaryPrefix();
// Whether name is one of those temporary files: the prefix and six of A-Z and 0-9.
bool IsTemporaryName(const std::string& name);

}  // namespace shelvo
