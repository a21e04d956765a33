#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "shell/platform/FileSystem.h"
#include "shell/text/Messages.h"

namespace shelvo {

class SafeReplacement;

// How CommitSafeSave puts the new text in place. The catalog writer and the MSL script
// replace the target; the download request file is extended: Append adds the new text after
// what the target holds.
enum class SafeSaveMode { Replace = 0, Append = 1 };

// One save of an output file through a temporary file, keeping the previous file under a
// backup name ("x.cat" gives "x.~at") when the settings ask for it. The writers of catalogs
// and download requests share it; every step is the program's one safe replacement.
//
// PrepareSafeSave checks the directory and the backup and creates the temporary file "SHLV"
// plus six characters in the target's directory, open for writing; write() adds to it;
// CommitSafeSave puts it in place. Until the commit the target is never touched, and after
// it the target holds either its old bytes or the complete new text at every moment: the
// backup is made as a second name of the old file (or a copy of it where the file system
// has no second names) before the new file is renamed over the target.
//
// Every failing step has been reported (its DOS error with the file concerned) when false is
// returned. A save that is not committed is abandoned: its temporary file is removed.
class SafeSave {
public:
    SafeSave(FileSystem& fs, MessageReporter& messages, bool retainBackups);
    ~SafeSave();
    SafeSave(const SafeSave&) = delete;
    SafeSave& operator=(const SafeSave&) = delete;

    // extension: the one the backup name is made from (".cat" gives ".~at", "" gives ".~"),
    // which need not be the target's own. source: the file the new text was made from, when
    // there is one; it is never removed or replaced, even when it has the backup's name.
    bool PrepareSafeSave(const std::string& target, const std::string& extension,
                         const std::string& source = {});
    // Prepares an Append commit instead: the same checks, and a request file that may not be
    // written is refused (5). What is written is kept in memory until the commit.
    bool PrepareAppend(const std::string& target, const std::string& extension);
    // A backup that already exists is kept as it is instead of being replaced by the
    // target's present contents: a window saving its catalog a second time keeps the backup
    // of the catalog as it was opened. Decided up to the commit: a file that someone else
    // changed meanwhile is what the backup must keep instead.
    void keepExistingBackup(bool keep) { keepExistingBackup_ = keep; }
    // The version of the target the new text is based on (the caller has checked it, or
    // agreed to replace what is there now): a Replace commit fails with 32 when the target is
    // no longer it at the last moment before the rename.
    void expectVersion(const FileStatus& version) {
        expected_ = version;
        checkVersion_ = true;
    }
    // Adds to the temporary file; gives the DOS error code, 29 for a short write. The caller
    // reports it; the save is abandoned then.
    int write(const void* data, std::size_t size);
    // Replaces the target with what was written. An empty result replaces the target by
    // nothing: the target is removed, its backup kept as asked. Without backups kept, any
    // file under the backup name is removed too.
    //
    // Append (after PrepareAppend): the previous text (copied in pieces of 99 bytes) and then
    // the text written go into a new file that replaces the target as above, the previous
    // file becoming the backup (none for a missing or empty one); a missing target is created.
    // The target is held meanwhile: another writer extending it is refused (32). On a failure
    // the target is as it was and no file of the new text is left anywhere: the caller still
    // has what it wrote (the marks of the entries). Without backups kept, any file of ours
    // under the backup name is removed.
    bool CommitSafeSave(SafeSaveMode mode = SafeSaveMode::Replace);
    // Closes and removes the temporary file; the target and any backup stay as they were.
    void abandon();

    // The names PrepareSafeSave chose, for messages.
    const std::string& TempName() const { return tempName_; }
    const std::string& BackupName() const { return backupName_; }
    std::size_t written() const { return written_; }

private:
    bool fail(int code, const std::string& path);
    bool prepareCommon(const std::string& target, const std::string& extension,
                       const std::string& source);
    bool backupIsOurs();
    bool isSameName(const std::string& a, const std::string& b);
    bool keepsSource();
    bool commitAppend();
    bool appendSteps(const std::string& target);
    // Copies from into to in pieces of 99 bytes until a piece is shorter; the code of the
    // failing call and the name it concerns.
    int copyInto(const std::string& from, SafeReplacement& to, std::string& failedPath);

    FileSystem& fs_;
    MessageReporter& messages_;
    bool retainBackups_;
    std::string target_;
    // The target with its links followed: the file replaced, beside which its backup lies.
    std::string resolved_;
    std::string source_;
    bool keepExistingBackup_ = false;
    // Whether a backup may be made at all (backups kept, a name of its own), and whether the
    // file now under the backup name, if any, is this target's (backupIsOurs).
    bool backupAllowed_ = false;
    bool ours_ = true;
    bool checkVersion_ = false;
    FileStatus expected_;
    // An Append commit is prepared: the text written so far.
    bool appending_ = false;
    std::string appended_;
    std::string tempName_;
    std::string backupName_;
    std::size_t written_ = 0;
    std::unique_ptr<SafeReplacement> replacement_;
};

// The hold every writer of a catalog or request file keeps on the file it replaces, from the
// read its new text is based on until the commit: two writers holding one file at once would
// each write the other's changes away, so the second is refused (32) instead of waiting. The
// hold follows the file, not the name: a holder that finds the file replaced since it read it
// learns so from unchanged() just before its commit (an outside program takes no hold).
class FileHold {
public:
    explicit FileHold(FileSystem& fs) : fs_(fs) {}
    ~FileHold();
    FileHold(const FileHold&) = delete;
    FileHold& operator=(const FileHold&) = delete;

    // Holds path (its links followed) and takes the status of what it holds, kind Missing
    // when nothing is there. The code of the failing call, 32 when another holds it.
    int hold(const std::string& path);
    // What hold found.
    const FileStatus& basis() const { return basis_; }
    // Whether path is still the version hold found: the same file, size and time of change
    // (still missing, when it was).
    bool unchanged(const std::string& path) const;
    void release();

private:
    FileSystem& fs_;
    FileSystem::Handle handle_ = FileSystem::kNoHandle;
    FileStatus basis_;
};

// The backup name of target for the given extension: the target's directory and base name
// with the extension cut to four characters and its second one made "~", trailing blanks
// dropped as DOS dropped them (".cat" gives ".~at", ".lbr" ".~br", ".c" ".~", ".ab" ".~b",
// no extension ".~").
std::string BackupNameFor(const std::string& target, const std::string& extension);

}  // namespace shelvo
