// save_bench: the time a save of a big catalog takes, the read before it left out.
//
//   save_bench CATALOG OUT [--wincis]
//
// Reads CATALOG, marks its first entry for deletion and saves it to OUT with the catalog
// writer (temporary file, flushed to the disk, renamed into place), as Save As does. Prints
// "save: <ms> ms, <bytes> bytes". OUT must not exist, so no backup is made.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

#include "CliHost.h"
#include "catfile/CatalogReader.h"
#include "catfile/CatalogWriter.h"
#include "model/Catalog.h"
#include "shell/platform/FileSystem.h"
#include "shell/text/Messages.h"

int main(int argc, char** argv) {
    using namespace shelvo;
    if (argc < 3) {
        std::cerr << "usage: save_bench CATALOG OUT [--wincis]\n";
        return 2;
    }
    const std::string catalogPath = argv[1];
    const std::string out = argv[2];
    const bool tapcis = !(argc > 3 && std::strcmp(argv[3], "--wincis") == 0);

    CliHost host(std::cerr);
    MessageReporter messages(host);
    FileSystem& fs = realFileSystem();
    // Catalog holds every entry; it is left to the end of the process, as shelvo-cli does.
    auto* catalog = new Catalog;
    std::int16_t suspected = 0;
    ReaderEnv readEnv{host, messages, fs, tapcis, "/nonexistent", suspected, nullptr};
    if (!ReadCatalog(*catalog, readEnv, catalogPath)) return 1;
    TCatObject* first = catalog->entries.at(0);
    first->Parse();
    first->DeleteMark = 1;

    WriterEnv env{host, messages, fs, tapcis, false, catalogPath, 1, 0};
    const auto start = std::chrono::steady_clock::now();
    const bool ok = WriteCatalog(*catalog, env, out);
    const auto end = std::chrono::steady_clock::now();
    if (!ok) return 1;
    std::FILE* f = std::fopen(out.c_str(), "rb");
    long bytes = -1;
    if (f) {
        std::fseek(f, 0, SEEK_END);
        bytes = std::ftell(f);
        std::fclose(f);
    }
    const double ms = std::chrono::duration<double, std::milli>(end - start).count();
    std::printf("save: %.1f ms, %ld bytes\n", ms, bytes);
    return 0;
}
