#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

#include "shell/platform/FileSystem.h"

namespace shelvo {

// Forwards to another file system (the real one by default) and fails chosen calls, so every
// failure row of a reader or writer can be tested, even as root where permissions stop
// nothing. A failed call does nothing and returns its code, except close, which still
// releases the handle the way a failing close does. Calls are counted per kind from the
// construction; the n of failNth and shortWriteNth counts from the moment of the call
// (1 = the next call of that kind).
class FaultFileSystem : public FileSystem {
public:
    enum class Op {
        Open,
        Read,
        Write,
        Seek,
        Size,
        Sync,
        Close,
        Rename,
        Remove,
        Writable,
        CreateTemp,
        SyncDirectory,
        ChangeDirectory,
        KeepPermissions,
        Status,
        CreateDirectories,
        RemoveIfAbandoned,
        Link,
        NameTemp,
        Hold,
    };
    static constexpr std::size_t kOpCount = 20;

    explicit FaultFileSystem(FileSystem& inner = realFileSystem()) : inner_(inner) {}

    // The n-th call of the kind from now fails with code.
    void failNth(Op op, int n, int code);
    // Every call of the kind from the n-th on fails with code.
    void failFrom(Op op, int n, int code);
    // The n-th write from now writes half of its data (rounded down) and returns 29.
    void shortWriteNth(int n);
    // Forgets every planned fault; the counters go on.
    void clearFaults() { faults_.clear(); }

    // How many calls of the kind were made, failed ones included.
    int calls(Op op) const { return counts_[static_cast<std::size_t>(op)]; }

    int open(const std::string& path, Mode mode, Handle& out) override;
    int read(Handle h, void* buf, std::size_t size, std::size_t& got) override;
    int write(Handle h, const void* buf, std::size_t size) override;
    int seek(Handle h, std::int64_t pos) override;
    int size(Handle h, std::int64_t& out) override;
    int sync(Handle h) override;
    int close(Handle h) override;
    int rename(const std::string& from, const std::string& to) override;
    int link(const std::string& existing, const std::string& newName) override;
    int remove(const std::string& path) override;
    bool exists(const std::string& path) override { return inner_.exists(path); }
    bool isDirectory(const std::string& path) override { return inner_.isDirectory(path); }
    int status(const std::string& path, FileStatus& out) override;
    int createDirectories(const std::string& dir) override;
    std::vector<std::string> listDirectory(const std::string& dir) override {
        return inner_.listDirectory(dir);
    }
    int removeIfAbandoned(const std::string& path, std::int64_t minAgeSeconds) override;
    int writable(const std::string& path) override;
    int createTemp(const std::string& dir, const std::string& prefix, std::string& path,
                   Handle& out) override;
    int syncDirectory(const std::string& dir) override;
    std::string currentDirectory() override { return inner_.currentDirectory(); }
    int changeDirectory(const std::string& dir) override;
    std::string findNoCase(const std::string& dir, const std::string& name) override {
        return inner_.findNoCase(dir, name);
    }
    bool sameFile(const std::string& a, const std::string& b) override {
        return inner_.sameFile(a, b);
    }
    std::string linkTarget(const std::string& path) override { return inner_.linkTarget(path); }
    int keepPermissions(const std::string& original, Handle h) override;
    // Counted and failed as CreateTemp: either is the one step that makes the temporary file.
    int createUnnamedTemp(const std::string& dir, Handle& out) override;
    int nameTemp(Handle h, const std::string& dir, const std::string& prefix,
                 std::string& path) override;
    void finishTemp(Handle h) override { inner_.finishTemp(h); }
    int hold(const std::string& path, Handle& out) override;
    std::string backupOwner(const std::string& path) override { return inner_.backupOwner(path); }
    void markBackup(const std::string& path, const std::string& owner) override {
        inner_.markBackup(path, owner);
    }

private:
    struct Fault {
        Op op;
        int call;  // the absolute number of the call that fails (first of them if sticky)
        int code;
        bool sticky;  // every later call fails too
        bool shortWrite;
    };

    // Counts the call and gives the fault that hits it, or null.
    const Fault* next(Op op);

    FileSystem& inner_;
    // Atomic: a search reads catalogs on two threads through one file system.
    std::array<std::atomic<int>, kOpCount> counts_{};
    std::vector<Fault> faults_;
};

}  // namespace shelvo
