// Reads keys from an arbitrary settings file and writes one: nothing may crash, a written
// key must read back, and a value with a line break must leave the file untouched.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "FuzzScratch.h"
#include "TempDir.h"
#include "shell/settings/ProfileFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzz::writeScratchFile("shelvo.ini", data, size);
    shelvo::ProfileFile file(path);
    (void)file.readString("Startup", "CatPath", "c:\\tapcis\\store", 67);
    (void)file.readString("Position", "Window", "100 100 600 300", 24);
    (void)file.readString("Recent File List", "File1", "", 0);
    (void)file.readInt("Options", "TapCISCat", 1);
    (void)file.readInt("Options", "RetainBakFiles", 1);

    const std::string before = shelvo::test::readFile(path);
    if (file.writeString("Colors", "Workspace", "Reserved\r\n[Startup]")) std::abort();
    if (shelvo::test::readFile(path) != before) std::abort();

    char value[32];
    std::snprintf(value, sizeof value, "v%zu", size);
    if (!file.writeString("Recent File List", "File1", value)) std::abort();
    if (file.readString("recent file list", "FILE1", "", 81) != value) std::abort();
    return 0;
}
