#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "shell/platform/FileSystem.h"
#include "shell/text/MessageCodes.h"

namespace shelvo {

namespace {

struct ErrnoRow {
    int err;
    int dos;
};

// The one translation from errno to the MS-DOS extended error codes the message texts know.
// ENOENT is settled in dosErrorFromErrno because it depends on the directory.
constexpr ErrnoRow kErrnoTable[] = {
    {ENOENT, 2},
    {ENOTDIR, 3},
    {EACCES, 5},
    {EPERM, 5},
    {EISDIR, 5},
    {EMFILE, 4},
    {ENFILE, 4},
    {EBADF, 6},
    {ENOMEM, 8},
    {EXDEV, 17},
    {EROFS, 19},
    {EIO, 31},
    {EBUSY, 32},
    {ETXTBSY, 32},
    {EWOULDBLOCK, 32},
    {EEXIST, 80},
    {EINVAL, 87},
    // DOS had neither; "General failure" would say nothing of what is wrong.
    {ENAMETOOLONG, kMsgNameTooLong},
    {ELOOP, kMsgLinkLoop},
};

constexpr int kGeneralFailure = 31;

bool directoryOfExists(const std::string& path) {
    std::string::size_type slash = path.find_last_of('/');
    if (slash == std::string::npos) return true;  // the current directory
    std::string dir = slash == 0 ? std::string("/") : path.substr(0, slash);
    struct stat st {};
    return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

int dosErrorFromErrno(int err, const std::string& path) {
    if (err == ENOENT && !path.empty() && !directoryOfExists(path)) return 3;
    for (const ErrnoRow& row : kErrnoTable) {
        if (row.err == err) return row.dos;
    }
    return kGeneralFailure;
}

}  // namespace shelvo
