/*
 * Wraps another file system and makes chosen calls fail. Each kind of call has its own counter,
 * and faults and hooks are scheduled by a call number counted from the moment they are set. Every
 * wrapper first asks next, which bumps that counter, runs any hook due at that call, and returns
 * the first matching fault. With no fault the call goes to inner_. A failed call clears its out
 * parameters, so the caller gets no handle, path or size.
 */
#include "FaultFileSystem.h"

#include <utility>

namespace shelvo {

namespace {
// Returned for a short write when the inner half-size write itself succeeds.
constexpr int kWriteFault = 29;
}

// This holds only while Hold is the last Op, so an Op added after it stops the build until
// kOpCount grows.
static_assert(static_cast<std::size_t>(FaultFileSystem::Op::Hold) + 1 == FaultFileSystem::kOpCount,
              "kOpCount counts every kind of call");

void FaultFileSystem::failNth(Op op, int n, int code) {
    // n counts from now: with 3 opens done, failNth(Open, 2, c) fails only the 5th open.
    faults_.push_back({op, calls(op) + n, code, false, false});
}

void FaultFileSystem::failFrom(Op op, int n, int code) {
    // This fault is sticky: the chosen call and every later call of that kind fail with the code.
    faults_.push_back({op, calls(op) + n, code, true, false});
}

void FaultFileSystem::shortWriteNth(int n) {
    faults_.push_back({Op::Write, calls(Op::Write) + n, kWriteFault, false, true});
}

void FaultFileSystem::beforeNth(Op op, int n, std::function<void()> action) {
    hooks_.push_back({op, calls(op) + n, std::move(action)});
}

const FaultFileSystem::Fault* FaultFileSystem::next(Op op) {
    int call = ++counts_[static_cast<std::size_t>(op)];
    for (Hook& h : hooks_) {
        // std::exchange empties the action before running it, so a hook fires once even if the
        // counter reaches that call number again.
        if (h.op == op && h.call == call && h.action) std::exchange(h.action, nullptr)();
    }
    for (const Fault& f : faults_) {
        // Faults are checked in the order they were set and the first match wins, so an earlier
        // sticky fault hides a later one-off fault.
        if (f.op == op && (f.call == call || (f.sticky && call > f.call))) return &f;
    }
    return nullptr;
}

int FaultFileSystem::open(const std::string& path, Mode mode, Handle& out) {
    if (const Fault* f = next(Op::Open)) {
        out = kNoHandle;
        return f->code;
    }
    return inner_.open(path, mode, out);
}

int FaultFileSystem::read(Handle h, void* buf, std::size_t size, std::size_t& got) {
    if (const Fault* f = next(Op::Read)) {
        got = 0;
        return f->code;
    }
    return inner_.read(h, buf, size, got);
}

int FaultFileSystem::write(Handle h, const void* buf, std::size_t size) {
    if (const Fault* f = next(Op::Write)) {
        if (f->shortWrite) {
            // Half the bytes go through; with size 1 that is 0. An inner error is passed on, and
            // otherwise kWriteFault reports the shortfall.
            int code = inner_.write(h, buf, size / 2);
            return code != 0 ? code : kWriteFault;
        }
        return f->code;
    }
    return inner_.write(h, buf, size);
}

int FaultFileSystem::seek(Handle h, std::int64_t pos) {
    if (const Fault* f = next(Op::Seek)) return f->code;
    return inner_.seek(h, pos);
}

int FaultFileSystem::size(Handle h, std::int64_t& out) {
    if (const Fault* f = next(Op::Size)) {
        out = 0;
        return f->code;
    }
    return inner_.size(h, out);
}

int FaultFileSystem::sync(Handle h) {
    if (const Fault* f = next(Op::Sync)) return f->code;
    return inner_.sync(h);
}

int FaultFileSystem::close(Handle h) {
    const Fault* f = next(Op::Close);
    // Close reaches inner_ even when faulted, so the handle is still released and only the
    // returned code is changed.
    int code = inner_.close(h);
    return f != nullptr ? f->code : code;
}

int FaultFileSystem::rename(const std::string& from, const std::string& to) {
    if (const Fault* f = next(Op::Rename)) return f->code;
    return inner_.rename(from, to);
}

int FaultFileSystem::link(const std::string& existing, const std::string& newName) {
    if (const Fault* f = next(Op::Link)) return f->code;
    return inner_.link(existing, newName);
}

int FaultFileSystem::remove(const std::string& path) {
    if (const Fault* f = next(Op::Remove)) return f->code;
    return inner_.remove(path);
}

int FaultFileSystem::writable(const std::string& path) {
    if (const Fault* f = next(Op::Writable)) return f->code;
    return inner_.writable(path);
}

int FaultFileSystem::createTemp(const std::string& dir, const std::string& prefix,
                                std::string& path, Handle& out) {
    if (const Fault* f = next(Op::CreateTemp)) {
        path.clear();
        out = kNoHandle;
        return f->code;
    }
    return inner_.createTemp(dir, prefix, path, out);
}

int FaultFileSystem::syncDirectory(const std::string& dir) {
    if (const Fault* f = next(Op::SyncDirectory)) return f->code;
    return inner_.syncDirectory(dir);
}

int FaultFileSystem::keepPermissions(const std::string& original, Handle h) {
    if (const Fault* f = next(Op::KeepPermissions)) return f->code;
    return inner_.keepPermissions(original, h);
}

int FaultFileSystem::status(const std::string& path, FileStatus& out) {
    if (const Fault* f = next(Op::Status)) {
        out = FileStatus{};
        return f->code;
    }
    return inner_.status(path, out);
}

int FaultFileSystem::createDirectories(const std::string& dir) {
    if (const Fault* f = next(Op::CreateDirectories)) return f->code;
    return inner_.createDirectories(dir);
}

int FaultFileSystem::removeIfAbandoned(const std::string& path, std::int64_t minAgeSeconds) {
    if (const Fault* f = next(Op::RemoveIfAbandoned)) return f->code;
    return inner_.removeIfAbandoned(path, minAgeSeconds);
}

int FaultFileSystem::changeDirectory(const std::string& dir) {
    if (const Fault* f = next(Op::ChangeDirectory)) return f->code;
    return inner_.changeDirectory(dir);
}

int FaultFileSystem::createUnnamedTemp(const std::string& dir, Handle& out) {
    // Unnamed temp files share the CreateTemp counter and faults with createTemp.
    if (const Fault* f = next(Op::CreateTemp)) {
        out = kNoHandle;
        return f->code;
    }
    // Not counted twice: the named fallback that follows an unsupported unnamed file is the
    // same step.
    const int code = inner_.createUnnamedTemp(dir, out);
    // Success with no handle means unnamed files are unsupported. Undoing the count makes the
    // named createTemp that follows take the same call number, so a fault set for that call hits
    // it.
    if (code == 0 && out == kNoHandle) --counts_[static_cast<std::size_t>(Op::CreateTemp)];
    return code;
}

int FaultFileSystem::nameTemp(Handle h, const std::string& dir, const std::string& prefix,
                              std::string& path) {
    if (const Fault* f = next(Op::NameTemp)) {
        path.clear();
        return f->code;
    }
    return inner_.nameTemp(h, dir, prefix, path);
}

int FaultFileSystem::hold(const std::string& path, Handle& out) {
    if (const Fault* f = next(Op::Hold)) {
        out = kNoHandle;
        return f->code;
    }
    return inner_.hold(path, out);
}

}  // namespace shelvo
