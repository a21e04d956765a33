#pragma once

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

namespace shelvo::test {

// Files that are no regular files, made in a test directory: what a hostile or mistaken path
// may name instead of a catalog or a settings file.
enum class Special { Fifo, NullDevice, ZeroDevice, Socket, Directory };

inline const char* specialName(Special kind) {
    switch (kind) {
        case Special::Fifo:
            return "FIFO";
        case Special::NullDevice:
            return "null device";
        case Special::ZeroDevice:
            return "zero device";
        case Special::Socket:
            return "socket";
        case Special::Directory:
            return "directory";
    }
    return "?";
}

// Makes it at path; false when this system does not allow it (a device needs root).
inline bool makeSpecial(Special kind, const std::string& path) {
    switch (kind) {
        case Special::Fifo:
            return ::mkfifo(path.c_str(), 0666) == 0;
        case Special::NullDevice:
            return ::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
        case Special::ZeroDevice:
            return ::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 5)) == 0;
        case Special::Socket: {
            sockaddr_un addr{};
            addr.sun_family = AF_UNIX;
            if (path.size() >= sizeof addr.sun_path) return false;
            std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            if (fd < 0) return false;
            const bool ok = ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
            ::close(fd);
            return ok;
        }
        case Special::Directory:
            return ::mkdir(path.c_str(), 0777) == 0;
    }
    return false;
}

// What path is now: 'f' regular file, 'p' FIFO, 'c' character device, 's' socket,
// 'd' directory, '-' missing.
inline char kindAt(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return '-';
    if (S_ISREG(st.st_mode)) return 'f';
    if (S_ISFIFO(st.st_mode)) return 'p';
    if (S_ISCHR(st.st_mode)) return 'c';
    if (S_ISSOCK(st.st_mode)) return 's';
    if (S_ISDIR(st.st_mode)) return 'd';
    return '?';
}

inline const std::vector<Special>& allSpecials() {
    static const std::vector<Special> all = {Special::Fifo, Special::NullDevice,
                                             Special::ZeroDevice, Special::Socket,
                                             Special::Directory};
    return all;
}

}  // namespace shelvo::test
