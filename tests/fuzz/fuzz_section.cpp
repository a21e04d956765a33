// Reads any bytes as a section file and asks for library names; nothing may crash, and no
// library may land outside the numbers a section file can give.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>

#include "browser/CatalogState.h"
#include "catfile/CliHost.h"
#include "catfile/SectionFile.h"
#include "shell/FileSystem.h"
#include "shell/Messages.h"

namespace {

// A plain buffer rather than a string, so that it still exists when the exit handler that
// removes the directory runs.
char workDirPath[64] = "/tmp/shelvo-fuzz-section-XXXXXX";

void removeWorkDir() {
    std::remove((std::string(workDirPath) + "/FORUM.SEC").c_str());
    std::remove(workDirPath);
}

std::string workDir() {
    static const bool made = [] {
        if (::mkdtemp(workDirPath) == nullptr) std::abort();
        std::atexit(removeWorkDir);
        return true;
    }();
    (void)made;
    return workDirPath;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = workDir() + "/FORUM.SEC";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);

    std::ostream discard(nullptr);
    shelvo::CliHost host(discard);
    shelvo::MessageReporter messages(host);
    shelvo::CatalogState state;
    const bool read = shelvo::ReadSectionFile(state.libraries, shelvo::realFileSystem(), messages,
                                              workDir(), "/store/forum.cat");
    if (!read && !state.libraries.isEmpty()) std::abort();
    if (state.libraries.upperBound() > shelvo::kMaxLibraryNumber + 5) std::abort();
    if (size > shelvo::kMaxSectionFileSize && !state.libraries.isEmpty()) std::abort();

    state.entries.add(new shelvo::TCatObject(new char[1]{}, 0, 0, false, 0));
    for (int lib : {-1, 0, 1, 2, 9, 99, 32767, 40000}) (void)shelvo::LibraryName(state, lib);
    return 0;
}
