#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shell/platform/FileSystem.h"

namespace shelvo {

// Catalogs that come as a stream rather than a file: "-" (standard input), and a pipe named
// by a path (a FIFO, /dev/stdin fed by a pipe, the /dev/fd/N of a shell's <(...)). The reader
// seeks back to the start of an entry that a piece cut, so a stream is read whole into memory
// first and served from there.

// Whether path names such a stream: "-", or a FIFO or socket.
bool IsStreamOperand(const std::string& path);

// Reads the stream path names to its end into bytes; an MS-DOS error code when that failed
// (kMsgNoMemory when the bytes do not fit in memory). Standard input is read by one caller at
// a time: a second "-" finds it at its end.
int ReadStream(const std::string& path, std::string& bytes);

// The file system of a read whose catalog came as a stream: the name of the stream opens the
// bytes read from it (read only, as a regular file of that size); everything else goes to the
// file system under it, so the section file beside the catalog's name is looked for as usual.
class StreamedFileSystem final : public FileSystem {
public:
    StreamedFileSystem(FileSystem& base, std::string name, const std::string& bytes)
        : base_(base), name_(std::move(name)), bytes_(bytes) {}

    int open(const std::string& path, Mode mode, Handle& out) override;
    int read(Handle h, void* buf, std::size_t size, std::size_t& got) override;
    int write(Handle h, const void* buf, std::size_t size) override;
    int seek(Handle h, std::int64_t pos) override;
    int size(Handle h, std::int64_t& out) override;
    int sync(Handle h) override;
    int close(Handle h) override;

    int rename(const std::string& from, const std::string& to) override {
        return base_.rename(from, to);
    }
    int link(const std::string& existing, const std::string& newName) override {
        return base_.link(existing, newName);
    }
    int remove(const std::string& path) override { return base_.remove(path); }
    bool exists(const std::string& path) override { return base_.exists(path); }
    bool isDirectory(const std::string& path) override { return base_.isDirectory(path); }
    int status(const std::string& path, FileStatus& out) override {
        return base_.status(path, out);
    }
    int createDirectories(const std::string& dir) override { return base_.createDirectories(dir); }
    std::vector<std::string> listDirectory(const std::string& dir) override {
        return base_.listDirectory(dir);
    }
    int removeIfAbandoned(const std::string& path, std::int64_t minAgeSeconds) override {
        return base_.removeIfAbandoned(path, minAgeSeconds);
    }
    int writable(const std::string& path) override { return base_.writable(path); }
    int createTemp(const std::string& dir, const std::string& prefix, std::string& path,
                   Handle& out) override {
        return base_.createTemp(dir, prefix, path, out);
    }
    int syncDirectory(const std::string& dir) override { return base_.syncDirectory(dir); }
    std::string homeDirectory() override { return base_.homeDirectory(); }
    std::string currentDirectory() override { return base_.currentDirectory(); }
    int changeDirectory(const std::string& dir) override { return base_.changeDirectory(dir); }
    std::string findNoCase(const std::string& dir, const std::string& name) override {
        return base_.findNoCase(dir, name);
    }
    bool sameFile(const std::string& a, const std::string& b) override {
        return base_.sameFile(a, b);
    }
    std::string linkTarget(const std::string& path) override { return base_.linkTarget(path); }
    int keepPermissions(const std::string& original, Handle h) override {
        return base_.keepPermissions(original, h);
    }
    int createUnnamedTemp(const std::string& dir, Handle& out) override {
        return base_.createUnnamedTemp(dir, out);
    }
    int nameTemp(Handle h, const std::string& dir, const std::string& prefix,
                 std::string& path) override {
        return base_.nameTemp(h, dir, prefix, path);
    }
    void finishTemp(Handle h) override { base_.finishTemp(h); }
    int hold(const std::string& path, Handle& out) override { return base_.hold(path, out); }

private:
    // No descriptor the system gives out, nor kNoHandle.
    static constexpr Handle kStream = 0x7FFFFF00;

    FileSystem& base_;
    const std::string name_;
    const std::string& bytes_;
    std::size_t at_ = 0;
};

}  // namespace shelvo
