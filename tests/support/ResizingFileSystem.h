#pragma once

#include <cstdint>

#include "FaultFileSystem.h"

namespace shelvo::test {

// Tells a size that differs from the file's real one by delta, as if the file had grown
// (delta < 0) or shrunk (delta > 0) between the open and the read.
class ResizingFileSystem : public FaultFileSystem {
public:
    explicit ResizingFileSystem(std::int64_t delta) : delta_(delta) {}
    int size(Handle h, std::int64_t& out) override {
        const int code = FaultFileSystem::size(h, out);
        out += delta_;
        return code;
    }

private:
    std::int64_t delta_;
};

}  // namespace shelvo::test
