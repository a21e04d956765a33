#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace shelvo {

// The file operations the program uses, each giving an MS-DOS extended error code
// (0 = success) so that a failure can be reported with the program's own texts.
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
    virtual int remove(const std::string& path) = 0;
    virtual bool exists(const std::string& path) = 0;
    virtual bool isDirectory(const std::string& path) = 0;
    // 0 when the file (or, for a missing file, its directory) may be written.
    virtual int writable(const std::string& path) = 0;
    // Creates a new file named dir/<prefix>XXXXXX with exclusive access and opens it for
    // writing; the name chosen is returned in path.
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
    // Gives the open file h the permission bits of the existing file original, so that a
    // replacement is no more readable than what it replaces. Nothing to do (0) when original
    // does not exist.
    virtual int keepPermissions(const std::string& original, Handle h) = 0;
};

// The real file system of this machine.
FileSystem& realFileSystem();

// MS-DOS extended error code for an errno value. ENOENT gives 3 instead of 2 when the
// directory of path is missing.
int dosErrorFromErrno(int err, const std::string& path = {});

}  // namespace shelvo
