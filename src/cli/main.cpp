// shelvo-cli: reads catalogs with Shelvo's own reader and prints what it found.
#include <iostream>
#include <string>
#include <vector>

#include "CliHost.h"
#include "CliRun.h"
#include "model/Catalog.h"
#include "shell/platform/FileSystem.h"

namespace {
// Still reachable when the program ends: the operating system takes the catalog back at once,
// where freeing a few hundred thousand entries one by one would only delay the exit.
shelvo::Catalog* catalog = nullptr;
}  // namespace

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> args(argv + 1, argv + argc);
    shelvo::CliHost host(std::cerr);
    catalog = new shelvo::Catalog;
    return shelvo::RunCli(args, host, shelvo::realFileSystem(), std::cout, std::cerr, *catalog);
}
