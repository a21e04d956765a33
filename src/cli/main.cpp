// shelvo-cli: reads catalogs with Shelvo's own reader and prints what it found.
#include <iostream>
#include <string>
#include <vector>

#include "catfile/CatalogCli.h"
#include "catfile/CliHost.h"
#include "shell/FileSystem.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> args(argv + 1, argv + argc);
    shelvo::CliHost host(std::cerr);
    return shelvo::RunCli(args, host, shelvo::realFileSystem(), std::cout, std::cerr);
}
