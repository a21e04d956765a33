#pragma once

#include <stdlib.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>

// One scratch directory per fuzzing process, removed with its files when the process ends.
// The fuzz targets put each input into a real file there, because the code under test reads
// files through the program's own file layer.
namespace fuzz {

namespace detail {
// A plain buffer rather than a string, so that it still exists when the exit handler runs.
inline char dirPath[64] = "/tmp/shelvo-fuzz-XXXXXX";
inline char fileNames[4][32] = {};

inline void removeScratch() {
    for (const char* name : fileNames) {
        if (name[0] != '\0') std::remove((std::string(dirPath) + "/" + name).c_str());
    }
    std::remove(dirPath);
}
}  // namespace detail

inline std::string scratchDir() {
    static const bool made = [] {
        if (::mkdtemp(detail::dirPath) == nullptr) std::abort();
        std::atexit(detail::removeScratch);
        return true;
    }();
    (void)made;
    return detail::dirPath;
}

// Writes the bytes as the named file of the scratch directory and gives its path. A target
// uses at most four names of up to 31 characters.
inline std::string writeScratchFile(const char* name, const void* data, std::size_t size) {
    const std::string path = scratchDir() + "/" + name;
    for (char* slot : detail::fileNames) {
        if (std::string(slot) == name) break;
        if (slot[0] == '\0') {
            std::snprintf(slot, sizeof detail::fileNames[0], "%s", name);
            break;
        }
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
    return path;
}

}  // namespace fuzz
