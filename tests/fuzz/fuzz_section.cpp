// Reads any bytes as a section file and asks for library names; nothing may crash, and no
// library may land outside the numbers a section file can give.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzScratch.h"
#include "QuietHost.h"
#include "catfile/SectionFile.h"
#include "model/Catalog.h"
#include "shell/platform/FileSystem.h"
#include "shell/text/Messages.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::writeScratchFile("FORUM.SEC", data, size);

    shelvo::test::QuietHost host;
    shelvo::MessageReporter messages(host);
    shelvo::Catalog state;
    const bool read = shelvo::ReadSectionFile(state.libraries, shelvo::realFileSystem(), messages,
                                              fuzz::scratchDir(), "/store/forum.cat");
    if (!read && !state.libraries.isEmpty()) std::abort();
    if (state.libraries.upperBound() > shelvo::kMaxLibraryNumber + 5) std::abort();
    if (size > shelvo::kMaxSectionFileSize && !state.libraries.isEmpty()) std::abort();

    state.entries.add(new shelvo::TCatObject(new char[1]{}, 0, 0, false, 0));
    for (int lib : {-1, 0, 1, 2, 9, 99, 32767, 40000}) (void)shelvo::LibraryName(state, lib);
    return 0;
}
