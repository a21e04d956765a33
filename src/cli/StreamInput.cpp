/*
 * Tells a catalog that comes as a stream from a file, reads such a stream to its end into a
 * string, and serves that string through StreamedFileSystem under the stream's name while every
 * other call goes to the file system beneath it. The StreamedFileSystem holds only a reference to
 * the bytes, so the string ReadStream filled must outlive it; all opens of the stream share one
 * position, which each open puts back to zero.
 */
#include "StreamInput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <new>

#include "shell/text/MessageCodes.h"

namespace shelvo {

bool IsStreamOperand(const std::string& path) {
    if (path == "-") return true;
    struct stat st {};
    // stat follows links, so /dev/stdin or /dev/fd/N that lead to a pipe count; a path that cannot
    // be stat'ed is not a stream.
    return ::stat(path.c_str(), &st) == 0 && (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode));
}

int ReadStream(const std::string& path, std::string& bytes) {
    // Two catalogs are read at once; two reads of standard input at once would each get
    // pieces of it.
    static std::mutex standardInput;
    const bool isStandardInput = path == "-";
    std::unique_lock lock(standardInput, std::defer_lock);
    int fd = 0;
    if (isStandardInput) {
        // The lock is held until return, so a second "-" reads only after the first has drained
        // standard input and gets nothing.
        lock.lock();
    } else {
        do {
            fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        } while (fd < 0 && errno == EINTR);
        // A failed open returns before any read; EINTR is retried rather than reported.
        if (fd < 0) return dosErrorFromErrno(errno, path);
    }
    int code = 0;
    try {
        constexpr std::size_t kBlock = 1 << 20;
        bytes.clear();
        for (;;) {
            const std::size_t had = bytes.size();
            // The string grows by 1 MiB before each read and is trimmed to what came: a read of
            // 300 bytes after 2 MiB leaves 2 MiB plus 300.
            bytes.resize(had + kBlock);
            const ssize_t got = ::read(fd, bytes.data() + had, kBlock);
            if (got < 0 && errno == EINTR) {
                bytes.resize(had);
                continue;
            }
            // A failed read trims the block away, keeping the bytes read before it alongside the
            // error code.
            bytes.resize(had + static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
            if (got < 0) code = dosErrorFromErrno(errno, path);
            if (got <= 0) break;
        }
    } catch (const std::bad_alloc&) {
        // Out of memory drops every byte read so far rather than leaving part of a stream.
        bytes = std::string();
        code = kMsgNoMemory;
    }
    // Descriptor 0 is standard input and stays open for other readers.
    if (!isStandardInput) ::close(fd);
    return code;
}

int StreamedFileSystem::open(const std::string& path, Mode mode, Handle& out) {
    if (path != name_) return base_.open(path, mode, out);
    // Any mode but Read on the stream's name fails, as for a file that is not regular.
    if (mode != Mode::Read) return kMsgNotRegularFile;  // a stream is never written
    at_ = 0;
    out = kStream;
    return 0;
}

int StreamedFileSystem::read(Handle h, void* buf, std::size_t size, std::size_t& got) {
    if (h != kStream) return base_.read(h, buf, size, got);
    // A seek may put at_ past the end; the inner min makes got 0 then, e.g. 10 bytes with at_ 12
    // give 0.
    got = std::min(size, bytes_.size() - std::min(at_, bytes_.size()));
    if (got > 0) std::memcpy(buf, bytes_.data() + at_, got);
    at_ += got;
    return 0;
}

int StreamedFileSystem::write(Handle h, const void* buf, std::size_t size) {
    return h == kStream ? kMsgNotRegularFile : base_.write(h, buf, size);
}

int StreamedFileSystem::seek(Handle h, std::int64_t pos) {
    if (h != kStream) return base_.seek(h, pos);
    // A negative position becomes 0; a position past the end is kept and reads nothing.
    at_ = pos < 0 ? 0 : static_cast<std::size_t>(pos);
    return 0;
}

int StreamedFileSystem::size(Handle h, std::int64_t& out) {
    if (h != kStream) return base_.size(h, out);
    out = static_cast<std::int64_t>(bytes_.size());
    return 0;
}

int StreamedFileSystem::sync(Handle h) { return h == kStream ? 0 : base_.sync(h); }

int StreamedFileSystem::close(Handle h) { return h == kStream ? 0 : base_.close(h); }

}  // namespace shelvo
