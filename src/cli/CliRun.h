#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "CliHost.h"
#include "model/Catalog.h"
#include "shell/platform/FileSystem.h"

namespace shelvo {

// Runs shelvo-cli with its arguments (without the program name). Results go to out, messages
// to host (which reports them on err) and usage errors to err.
int RunCli(const std::vector<std::string>& args, CliHost& host, FileSystem& fs, std::ostream& out,
           std::ostream& err);
// The same, reading into a catalog the caller owns (empty), so that a program about to end
// need not free a big catalog entry by entry.
int RunCli(const std::vector<std::string>& args, CliHost& host, FileSystem& fs, std::ostream& out,
           std::ostream& err, Catalog& catalog);

}  // namespace shelvo
