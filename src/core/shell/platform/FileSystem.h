#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace shelvo {

// What a name stands for, links followed.
enum class FileKind { Missing, Regular, Directory, Other };

// What status() tells of a file: enough to see that it changed since it was last looked at.
struct FileStatus {
    FileKind kind = FileKind::Missing;
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0;  // last change of the contents, since the epoch
    std::int64_t changedNs = 0;   // last change of the contents or the inode
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
};

// Whether a and b describe the same version of one file: the same file (device and inode),
// the same kind, size and time of the last change of its contents. A save that finds the file
// on disk no longer the version it read knows that someone else changed it.
inline bool SameVersion(const FileStatus& a, const FileStatus& b) {
    return a.kind == b.kind && a.device == b.device && a.inode == b.inode && a.size == b.size &&
           a.modifiedNs == b.modifiedNs;
}

// The file operations the program uses, each giving an MS-DOS extended error code
// (0 = success) so that a failure can be reported with the program's own texts. The one
// code that is not from DOS is kMsgNotRegularFile (MessageCodes.h): a device, FIFO, socket
// or directory where a file was expected.
// The real implementation maps errno through one table (dosErrorFromErrno); tests swap in a
// double that fails a chosen call.
class FileSystem {
public:
    using Handle = int;
    static constexpr Handle kNoHandle = -1;

    enum class Mode {
        Read,       // existing file, shared lock: others may read, not write
        Write,      // create or truncate, exclusive lock
        ReadWrite,  // existing file, exclusive lock
        Append,     // create if missing, writes go to the end, exclusive lock
    };

    virtual ~FileSystem() = default;

    // Only a regular file opens; anything else is refused without blocking (a FIFO with no
    // writer would otherwise hang the open, a device would never end), a directory with
    // code 5, the rest with kMsgNotRegularFile.
    virtual int open(const std::string& path, Mode mode, Handle& out) = 0;
    // got < size at end of file is no error.
    virtual int read(Handle h, void* buf, std::size_t size, std::size_t& got) = 0;
    // A write that writes fewer bytes than asked gives code 29 ("Write fault").
    virtual int write(Handle h, const void* buf, std::size_t size) = 0;
    virtual int seek(Handle h, std::int64_t pos) = 0;
    virtual int size(Handle h, std::int64_t& out) = 0;
    // Flushes the file to the disk.
    virtual int sync(Handle h) = 0;
    virtual int close(Handle h) = 0;

    virtual int rename(const std::string& from, const std::string& to) = 0;
    // Gives the existing file a second name (a hard link); fails where the file system has
    // no second names.
    virtual int link(const std::string& existing, const std::string& newName) = 0;
    virtual int remove(const std::string& path) = 0;
    virtual bool exists(const std::string& path) = 0;
    virtual bool isDirectory(const std::string& path) = 0;
    // The kind, size and times of path; 0 with kind Missing when nothing is there.
    virtual int status(const std::string& path, FileStatus& out) = 0;
    // Creates dir and the missing directories above it; 0 when it exists afterwards.
    virtual int createDirectories(const std::string& dir) = 0;
    // The names of the entries of dir, "." and ".." left out; empty when it cannot be read.
    virtual std::vector<std::string> listDirectory(const std::string& dir) = 0;
    // Removes path only when it is a regular file of this user with no other name, carrying
    // the mark createTemp and createUnnamedTemp give their files (so it is proved to be one of
    // this program's temporary files, whatever its name), that no process holds a lock on,
    // and whose contents last changed at least minAgeSeconds ago: the leftover of a write
    // that died. 0 when removed; code 32 when it may be in use, 5 when it is not ours.
    virtual int removeIfAbandoned(const std::string& path, std::int64_t minAgeSeconds) = 0;
    // 0 when the file (or, for a missing file, its directory) may be written.
    virtual int writable(const std::string& path) = 0;
    // Creates a new file named dir/<prefix>XXXXXX (six of A-Z and 0-9) with exclusive access
    // and opens it for writing; the name chosen is returned in path. The file stays locked
    // until it is closed, which is how removeIfAbandoned tells a live one from a leftover.
    virtual int createTemp(const std::string& dir, const std::string& prefix, std::string& path,
                           Handle& out) = 0;
    // fsync of a directory, after a rename into it.
    virtual int syncDirectory(const std::string& dir) = 0;

    // The user's home directory ("~" in a typed name); empty when none is known. The
    // environment says it, as it does for the shell.
    virtual std::string homeDirectory() {
        const char* home = std::getenv("HOME");
        return home ? home : "";
    }

    virtual std::string currentDirectory() = 0;
    virtual int changeDirectory(const std::string& dir) = 0;

    // The name of an entry of dir that equals name without regard to case, the exact name
    // first; empty when there is none.
    virtual std::string findNoCase(const std::string& dir, const std::string& name) = 0;
    // Whether both paths name the same existing file.
    virtual bool sameFile(const std::string& a, const std::string& b) = 0;

    // The file that writing to path changes: path itself, or, when path is a symbolic link,
    // the file its chain of links finally names (which may not exist yet). A replacement is
    // renamed onto this, so a linked file stays linked.
    virtual std::string linkTarget(const std::string& path) = 0;
    // Gives the open file h the owner, group, permission bits, ACL and extended attributes of
    // the existing file original, so that a replacement is the same file to everyone who used
    // the old one. kMsgOtherOwner when the owner or group cannot be given (the file belongs
    // to another user and only the superuser can give it away). Nothing to do (0) when
    // original does not exist.
    virtual int keepPermissions(const std::string& original, Handle h) = 0;

    // A temporary file in dir with no name at all, open for writing and locked: a writer that
    // dies before nameTemp leaves nothing behind. 0 with out == kNoHandle where the file
    // system cannot make one; the caller then falls back to createTemp.
    virtual int createUnnamedTemp(const std::string& dir, Handle& out) {
        (void)dir;
        out = kNoHandle;
        return 0;
    }
    // Gives the unnamed temporary file h a name dir/<prefix>XXXXXX as createTemp chooses them.
    virtual int nameTemp(Handle h, const std::string& dir, const std::string& prefix,
                         std::string& path) = 0;
    // Takes from h the mark every temporary file carries from the moment it is locked (see
    // removeIfAbandoned); done once the file is the target, or handed on to be read by name.
    virtual void finishTemp(Handle h) { (void)h; }
    // Holds the existing file path against every other holder until h is closed; code 32 when
    // another holds it (no waiting: what the caller chose was chosen from the file as it was,
    // and the other holder is about to change it). The name is looked at again once held: a
    // holder that replaced the file meanwhile leaves the new one to hold. 0 with kNoHandle
    // when nothing is there.
    virtual int hold(const std::string& path, Handle& out) = 0;

    // A backup knows whose backup it is: markBackup records on the file path the name of the
    // file it keeps the previous version of (the file name only: a backup lies beside its
    // file), backupOwner gives it back. Empty when path carries no such record, or where the
    // file system keeps none; marking is best effort.
    virtual std::string backupOwner(const std::string& path) {
        (void)path;
        return {};
    }
    virtual void markBackup(const std::string& path, const std::string& owner) {
        (void)path;
        (void)owner;
    }
};

// The real file system of this machine.
FileSystem& realFileSystem();

// MS-DOS extended error code for an errno value. ENOENT gives 3 instead of 2 when the
// directory of path is missing.
int dosErrorFromErrno(int err, const std::string& path = {});

}  // namespace shelvo
