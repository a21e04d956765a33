#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "shell/platform/FileSystem.h"
#include "shell/text/CharCase.h"
#include "shell/text/MessageCodes.h"

namespace shelvo {

namespace {

constexpr int kWriteFault = 29;
constexpr int kSharingViolation = 32;
constexpr int kFileExists = 80;
constexpr int kAccessDenied = 5;

// Every temporary file carries this extended attribute from the moment it is locked until it
// has become the target: a file of the temporary name pattern without it was not made by
// this program and is never removed. Where the file system has no extended attributes
// nothing is marked, and leftovers stay for the user to remove.
constexpr const char* kTemporaryMark = "user.shelvo.temporary";

void markTemporary(int fd) { ::fsetxattr(fd, kTemporaryMark, "1", 1, 0); }

bool isMarkedTemporary(int fd) { return ::fgetxattr(fd, kTemporaryMark, nullptr, 0) >= 0; }

// A backup carries the file name of the file whose previous version it is. It belongs to the
// backup alone: a backup copied back over its file does not hand it on to the next save.
constexpr const char* kBackupMark = "user.shelvo.backup-of";

std::string randomTempName(const std::string& prefix) {
    static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::mt19937 engine{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kChars - 2);
    std::string name = prefix;
    for (int i = 0; i < 6; ++i) name += kChars[pick(engine)];
    return name;
}

std::int64_t nanoseconds(const struct timespec& t) {
    return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

std::string joinPath(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    if (dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

class RealFileSystem : public FileSystem {
public:
    int open(const std::string& path, Mode mode, Handle& out) override {
        out = kNoHandle;
        // Non-blocking until the kind is known: opening a FIFO blocks until the other end
        // opens too. A regular file ignores the flag; it is cleared all the same. A terminal
        // named by mistake must not become the controlling one.
        int flags = O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
        int lock = LOCK_EX;
        switch (mode) {
            case Mode::Read:
                flags |= O_RDONLY;
                lock = LOCK_SH;
                break;
            // No O_TRUNC here: the file is emptied only once the lock is held, so a file
            // another program is using is refused intact.
            case Mode::Write:
                flags |= O_WRONLY | O_CREAT;
                break;
            case Mode::ReadWrite:
                flags |= O_RDWR;
                break;
            case Mode::Append:
                flags |= O_WRONLY | O_CREAT | O_APPEND;
                break;
        }
        int fd;
        do {
            fd = ::open(path.c_str(), flags, 0666);
        } while (fd < 0 && errno == EINTR);
        // A FIFO without a reader, and a socket, refuse a non-blocking open for writing.
        if (fd < 0) return errno == ENXIO ? kMsgNotRegularFile : dosErrorFromErrno(errno, path);
        // A directory opens for reading but is no file: refuse it here, as DOS does, rather
        // than let the first read fail. A device or FIFO would give endless or blocking reads.
        struct stat st {};
        int code = ::fstat(fd, &st) != 0 ? dosErrorFromErrno(errno, path)
                   : S_ISDIR(st.st_mode) ? dosErrorFromErrno(EISDIR)
                   : !S_ISREG(st.st_mode)
                       ? kMsgNotRegularFile
                       : (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0
                              ? dosErrorFromErrno(errno, path)
                              : lockFile(fd, lock));
        if (code == 0 && mode == Mode::Write && ::ftruncate(fd, 0) != 0) {
            code = dosErrorFromErrno(errno, path);
        }
        if (code != 0) {
            ::close(fd);
            return code;
        }
        out = fd;
        return 0;
    }

    int read(Handle h, void* buf, std::size_t size, std::size_t& got) override {
        got = 0;
        auto* p = static_cast<char*>(buf);
        while (got < size) {
            ssize_t n = ::read(h, p + got, size - got);
            if (n < 0) {
                if (errno == EINTR) continue;
                return dosErrorFromErrno(errno);
            }
            if (n == 0) break;
            got += static_cast<std::size_t>(n);
        }
        return 0;
    }

    int write(Handle h, const void* buf, std::size_t size) override {
        const auto* p = static_cast<const char*>(buf);
        std::size_t done = 0;
        while (done < size) {
            ssize_t n = ::write(h, p + done, size - done);
            if (n < 0) {
                if (errno == EINTR) continue;
                // Part of the data is on the disk: that is a short write, whatever the cause.
                return done > 0 ? kWriteFault : dosErrorFromErrno(errno);
            }
            if (n == 0) return kWriteFault;
            done += static_cast<std::size_t>(n);
        }
        return 0;
    }

    int seek(Handle h, std::int64_t pos) override {
        if (pos < 0) return dosErrorFromErrno(EINVAL);
        if (::lseek(h, static_cast<off_t>(pos), SEEK_SET) < 0) return dosErrorFromErrno(errno);
        return 0;
    }

    int size(Handle h, std::int64_t& out) override {
        out = 0;
        struct stat st {};
        if (::fstat(h, &st) != 0) return dosErrorFromErrno(errno);
        out = static_cast<std::int64_t>(st.st_size);
        return 0;
    }

    int sync(Handle h) override {
        if (::fsync(h) != 0) return dosErrorFromErrno(errno);
        return 0;
    }

    int close(Handle h) override {
        // The descriptor is released even when close reports an error, so no retry.
        if (::close(h) != 0 && errno != EINTR) return dosErrorFromErrno(errno);
        return 0;
    }

    int rename(const std::string& from, const std::string& to) override {
        if (::rename(from.c_str(), to.c_str()) != 0) return dosErrorFromErrno(errno, from);
        return 0;
    }

    int link(const std::string& existing, const std::string& newName) override {
        if (::link(existing.c_str(), newName.c_str()) != 0) {
            return dosErrorFromErrno(errno, newName);
        }
        return 0;
    }

    int remove(const std::string& path) override {
        if (::unlink(path.c_str()) != 0) return dosErrorFromErrno(errno, path);
        return 0;
    }

    bool exists(const std::string& path) override {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0;
    }

    bool isDirectory(const std::string& path) override {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    }

    int status(const std::string& path, FileStatus& out) override {
        out = FileStatus{};
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0) {
            return errno == ENOENT || errno == ENOTDIR ? 0 : dosErrorFromErrno(errno, path);
        }
        out.kind = S_ISREG(st.st_mode)   ? FileKind::Regular
                   : S_ISDIR(st.st_mode) ? FileKind::Directory
                                         : FileKind::Other;
        out.size = static_cast<std::int64_t>(st.st_size);
        out.modifiedNs = nanoseconds(st.st_mtim);
        out.changedNs = nanoseconds(st.st_ctim);
        out.device = static_cast<std::uint64_t>(st.st_dev);
        out.inode = static_cast<std::uint64_t>(st.st_ino);
        return 0;
    }

    int createDirectories(const std::string& dir) override {
        if (dir.empty() || isDirectory(dir)) return 0;
        // The parent first; a separator at the end or doubled separators add nothing.
        const std::size_t slash = dir.find_last_not_of('/') == std::string::npos
                                      ? std::string::npos
                                      : dir.rfind('/', dir.find_last_not_of('/'));
        if (slash != std::string::npos && slash > 0) {
            if (int code = createDirectories(dir.substr(0, slash)); code != 0) return code;
        }
        if (::mkdir(dir.c_str(), 0777) != 0 && !(errno == EEXIST && isDirectory(dir))) {
            return dosErrorFromErrno(errno, dir);
        }
        return 0;
    }

    std::vector<std::string> listDirectory(const std::string& dir) override {
        std::vector<std::string> names;
        DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
        if (d == nullptr) return names;
        while (dirent* e = ::readdir(d)) {
            const std::string name = e->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        ::closedir(d);
        return names;
    }

    int removeIfAbandoned(const std::string& path, std::int64_t minAgeSeconds) override {
        int fd;
        do {
            fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0) return dosErrorFromErrno(errno, path);
        struct stat st {};
        int code = 0;
        if (::fstat(fd, &st) != 0) {
            code = dosErrorFromErrno(errno, path);
        } else if (!S_ISREG(st.st_mode)) {
            code = kMsgNotRegularFile;
        } else if (st.st_uid != ::geteuid() || st.st_nlink != 1 || !isMarkedTemporary(fd)) {
            code = kAccessDenied;
        } else {
            // The age covers the moment between creating a temporary file and locking it.
            const auto now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();
            if (now - nanoseconds(st.st_mtim) < minAgeSeconds * 1000000000) {
                code = kSharingViolation;
            }
        }
        // Held until the name is gone, so no writer can take the file up meanwhile.
        if (code == 0) code = lockFile(fd, LOCK_EX);
        if (code == 0) {
            // The name must still be this file: another process may have replaced it.
            struct stat now {};
            if (::lstat(path.c_str(), &now) != 0 || now.st_dev != st.st_dev ||
                now.st_ino != st.st_ino) {
                code = kSharingViolation;
            } else if (::unlink(path.c_str()) != 0) {
                code = dosErrorFromErrno(errno, path);
            }
        }
        ::close(fd);
        return code;
    }

    int writable(const std::string& path) override {
        if (::access(path.c_str(), W_OK) == 0) return 0;
        if (errno != ENOENT) return dosErrorFromErrno(errno, path);
        std::string::size_type slash = path.find_last_of('/');
        std::string dir = slash == std::string::npos ? std::string(".")
                          : slash == 0               ? std::string("/")
                                                     : path.substr(0, slash);
        if (::access(dir.c_str(), W_OK) == 0) return 0;
        return dosErrorFromErrno(errno, dir + "/");
    }

    int createTemp(const std::string& dir, const std::string& prefix, std::string& path,
                   Handle& out) override {
        out = kNoHandle;
        path.clear();
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::string candidate = joinPath(dir, randomTempName(prefix));
            int fd;
            do {
                fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            } while (fd < 0 && errno == EINTR);
            if (fd < 0) {
                if (errno == EEXIST) continue;
                return dosErrorFromErrno(errno, candidate);
            }
            int code = lockFile(fd, LOCK_EX);
            if (code != 0) {
                ::close(fd);
                ::unlink(candidate.c_str());
                return code;
            }
            // Marked only once locked: a marked file without a lock is a leftover at once.
            markTemporary(fd);
            path = candidate;
            out = fd;
            return 0;
        }
        return kFileExists;
    }

    int createUnnamedTemp(const std::string& dir, Handle& out) override {
        out = kNoHandle;
        int fd;
        do {
            fd = ::open(dir.empty() ? "." : dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0) {
            // The file system (or the kernel) has no unnamed files: a named one will do.
            if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) return 0;
            return dosErrorFromErrno(errno, joinPath(dir, "x"));
        }
        if (int code = lockFile(fd, LOCK_EX); code != 0) {
            ::close(fd);
            return code;
        }
        markTemporary(fd);
        out = fd;
        return 0;
    }

    int nameTemp(Handle h, const std::string& dir, const std::string& prefix,
                 std::string& path) override {
        path.clear();
        const std::string self = "/proc/self/fd/" + std::to_string(h);
        for (int attempt = 0; attempt < 100; ++attempt) {
            const std::string candidate = joinPath(dir, randomTempName(prefix));
            int rc =
                ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW);
            // Without /proc the descriptor itself can be linked, by a privileged process.
            if (rc != 0 && errno == ENOENT && !::access(dir.empty() ? "." : dir.c_str(), F_OK)) {
                rc = ::linkat(h, "", AT_FDCWD, candidate.c_str(), AT_EMPTY_PATH);
            }
            if (rc == 0) {
                path = candidate;
                return 0;
            }
            if (errno != EEXIST) return dosErrorFromErrno(errno, candidate);
        }
        return kFileExists;
    }

    void finishTemp(Handle h) override { ::fremovexattr(h, kTemporaryMark); }

    std::string backupOwner(const std::string& path) override {
        std::string value(4096, '\0');
        const ssize_t n = ::lgetxattr(path.c_str(), kBackupMark, value.data(), value.size());
        if (n <= 0) return {};
        value.resize(static_cast<std::size_t>(n));
        return value;
    }

    void markBackup(const std::string& path, const std::string& owner) override {
        ::lsetxattr(path.c_str(), kBackupMark, owner.data(), owner.size(), 0);
    }

    int hold(const std::string& path, Handle& out) override {
        out = kNoHandle;
        for (;;) {
            // Open for writing where allowed: only then can the lock be a write lock. A file
            // that cannot be written cannot be replaced by this process either.
            bool writing = true;
            int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
            if (fd < 0 && (errno == EACCES || errno == EROFS || errno == ETXTBSY)) {
                writing = false;
                fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
            }
            if (fd < 0) {
                if (errno == EINTR) continue;
                if (errno == ENOENT) return 0;
                return errno == ENXIO ? kMsgNotRegularFile : dosErrorFromErrno(errno, path);
            }
            struct stat st {};
            if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
                const int code = S_ISDIR(st.st_mode) ? kAccessDenied : kMsgNotRegularFile;
                ::close(fd);
                return code;
            }
            // Open-file-description locks: they neither meet the flock of the reader in this
            // same process nor go away when another descriptor of the file is closed.
            struct flock lock {};
            lock.l_type = writing ? F_WRLCK : F_RDLCK;
            lock.l_whence = SEEK_SET;
            int rc;
            do {
                rc = ::fcntl(fd, F_OFD_SETLK, &lock);
            } while (rc != 0 && errno == EINTR);
            if (rc != 0) {
                const int code = errno == EAGAIN || errno == EACCES
                                     ? kSharingViolation
                                     : dosErrorFromErrno(errno, path);
                ::close(fd);
                return code;
            }
            struct stat now {};
            if (::stat(path.c_str(), &now) == 0 && now.st_dev == st.st_dev &&
                now.st_ino == st.st_ino) {
                out = fd;
                return 0;
            }
            // The holder before us put a new file in place: that one is what we must hold.
            ::close(fd);
        }
    }

    int syncDirectory(const std::string& dir) override {
        std::string d = dir.empty() ? std::string(".") : dir;
        int fd = ::open(d.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return dosErrorFromErrno(errno, d);
        int code = 0;
        // Some file systems cannot sync a directory; the data is as safe as they make it.
        if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) {
            code = dosErrorFromErrno(errno, d);
        }
        ::close(fd);
        return code;
    }

    std::string currentDirectory() override {
        std::vector<char> buf(4096);
        for (;;) {
            if (::getcwd(buf.data(), buf.size()) != nullptr) return std::string(buf.data());
            if (errno != ERANGE || buf.size() > (1u << 20)) return {};
            buf.resize(buf.size() * 2);
        }
    }

    int changeDirectory(const std::string& dir) override {
        if (::chdir(dir.c_str()) != 0) {
            // A missing directory is "Path not found", not "File or Path not found".
            return errno == ENOENT ? 3 : dosErrorFromErrno(errno, dir);
        }
        return 0;
    }

    std::string findNoCase(const std::string& dir, const std::string& name) override {
        if (name.empty() || name.find('/') != std::string::npos) return {};
        if (exists(joinPath(dir, name))) return name;
        DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
        if (d == nullptr) return {};
        // Several spellings may match; the smallest in byte order makes the choice the same
        // on every run, whatever order the directory lists them in.
        std::string found;
        while (dirent* e = ::readdir(d)) {
            std::string entry = e->d_name;
            // ASCII only: catalog names from DOS are plain ASCII, and a locale-dependent
            // comparison would make the lookup differ between machines.
            if (EqualNoCaseAscii(entry, name) && (found.empty() || entry < found)) found = entry;
        }
        ::closedir(d);
        return found;
    }

    bool sameFile(const std::string& a, const std::string& b) override {
        struct stat sa {};
        struct stat sb {};
        if (::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0) return false;
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    }

    std::string linkTarget(const std::string& path) override {
        std::string target = path;
        // As many links as the kernel itself follows; a longer chain is a loop.
        for (int hop = 0; hop < 40; ++hop) {
            struct stat st {};
            if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return target;
            std::string link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 256) + 1, '\0');
            const ssize_t n = ::readlink(target.c_str(), link.data(), link.size());
            if (n < 0 || static_cast<std::size_t>(n) >= link.size()) return target;
            link.resize(static_cast<std::size_t>(n));
            if (link.empty()) return target;
            if (link[0] == '/') {
                target = link;
            } else {
                const std::size_t slash = target.rfind('/');
                target = slash == std::string::npos ? link : target.substr(0, slash + 1) + link;
            }
        }
        return target;
    }

    int keepPermissions(const std::string& original, Handle h) override {
        struct stat st {};
        if (::stat(original.c_str(), &st) != 0)
            return errno == ENOENT ? 0 : dosErrorFromErrno(errno, original);
        struct stat mine {};
        if (::fstat(h, &mine) != 0) return dosErrorFromErrno(errno);
        // Owner and group first: a change of owner clears the set-id bits the mode then gives.
        // Giving a file of one's own a group one is not in fails as surely as giving it away,
        // and is said as what it is.
        if ((mine.st_uid != st.st_uid || mine.st_gid != st.st_gid) &&
            ::fchown(h, st.st_uid, st.st_gid) != 0) {
            if (errno != EPERM) return dosErrorFromErrno(errno);
            return mine.st_uid == st.st_uid ? kMsgOtherGroup : kMsgOtherOwner;
        }
        if (int code = keepMode(h, st.st_mode); code != 0) return code;
        if (int code = copyAttributes(original, h); code != 0) return code;
        // Taking away an inherited ACL may leave other group bits than the old file's.
        return keepMode(h, st.st_mode);
    }

private:
    // Sets the permission bits only where they differ: a file system that cannot change them
    // (FAT through FUSE) must not fail a save that needs no change.
    static int keepMode(int h, mode_t mode) {
        struct stat now {};
        if (::fstat(h, &now) != 0) return dosErrorFromErrno(errno);
        if ((now.st_mode & 07777) == (mode & 07777)) return 0;
        if (::fchmod(h, mode & 07777) != 0) return dosErrorFromErrno(errno);
        return 0;
    }

    // The names of the extended attributes of a file (by path, or by h when path is null),
    // each ending in a zero byte; false where the file system has none.
    static bool attributeNames(const char* path, int h, std::vector<char>& names, int& code) {
        code = 0;
        names.assign(1024, '\0');
        for (;;) {
            const ssize_t n = path ? ::listxattr(path, names.data(), names.size())
                                   : ::flistxattr(h, names.data(), names.size());
            if (n >= 0) {
                names.resize(static_cast<std::size_t>(n));
                return true;
            }
            if (errno == ENOTSUP) return false;
            if (errno != ERANGE || names.size() > (1u << 20)) {
                code = dosErrorFromErrno(errno);
                return false;
            }
            names.resize(names.size() * 4);
        }
    }

    // The extended attributes of original onto h, the access ACL among them (it is one, as
    // system.posix_acl_access), and nothing else: what h inherited from its directory (a
    // default ACL gives a new file entries of its own) goes, so the saved file gives no one
    // access the old one did not. Security labels are the system's business and stay. A file
    // system without attributes has nothing to copy.
    static int copyAttributes(const std::string& original, int h) {
        std::vector<char> names;
        int listed = 0;
        if (!attributeNames(original.c_str(), h, names, listed)) return listed;
        const ssize_t n = static_cast<ssize_t>(names.size());
        std::vector<char> own;
        int ownListed = 0;
        if (attributeNames(nullptr, h, own, ownListed)) {
            for (std::size_t at = 0; at < own.size();) {
                const std::string name(own.data() + at);
                at += name.size() + 1;
                if (name == kTemporaryMark || name.starts_with("security.")) continue;
                bool kept = false;
                for (std::size_t o = 0; o < names.size() && !kept;) {
                    const std::string theirs(names.data() + o);
                    o += theirs.size() + 1;
                    kept = theirs == name;
                }
                if (!kept && ::fremovexattr(h, name.c_str()) != 0 && errno != ENODATA) {
                    return dosErrorFromErrno(errno);
                }
            }
        }
        std::vector<char> value;
        for (ssize_t at = 0; at < n;) {
            const std::string name(names.data() + at);
            at += static_cast<ssize_t>(name.size()) + 1;
            if (name == kTemporaryMark || name == kBackupMark) continue;
            ssize_t size = ::getxattr(original.c_str(), name.c_str(), nullptr, 0);
            if (size < 0) continue;  // gone meanwhile
            value.resize(static_cast<std::size_t>(size) + 1);
            size = ::getxattr(original.c_str(), name.c_str(), value.data(), value.size());
            if (size < 0) continue;
            if (::fsetxattr(h, name.c_str(), value.data(), static_cast<std::size_t>(size), 0) !=
                0) {
                return errno == EPERM ? kMsgOtherOwner : dosErrorFromErrno(errno);
            }
        }
        return 0;
    }

    static int lockFile(int fd, int kind) {
        int rc;
        do {
            rc = ::flock(fd, kind | LOCK_NB);
        } while (rc != 0 && errno == EINTR);
        if (rc == 0) return 0;
        return errno == EWOULDBLOCK ? kSharingViolation : dosErrorFromErrno(errno);
    }
};

}  // namespace

FileSystem& realFileSystem() {
    static RealFileSystem fs;
    return fs;
}

}  // namespace shelvo
