#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "CliContext.h"

namespace shelvo {

// Whether path is read as a TapCIS catalog: --tapcis or --wincis when given; else a name
// ending in ".lbr" (any case) is WinCIS and one ending in ".cat" TapCIS; any other name takes
// the settings file's type.
bool CliCatalogIsTapcis(const CliContext& context, const std::string& path,
                        const TSettings& settings);

// The catalogs the operands name, in their order: a file as it is (a symbolic link named is
// followed), a directory as every "*.cat" and "*.lbr" (any case) under it, recursively, in name
// order, without following symbolic links inside it (as grep -r does, so no catalog is read
// twice). A directory that cannot be read, or that holds no catalog, is reported on
// context.err and sets trouble. foundInFolder, when given, receives for each catalog whether
// it was found in a directory rather than named.
std::vector<std::string> ExpandCatalogOperands(CliContext& context,
                                               const std::vector<std::string>& operands,
                                               bool& trouble,
                                               std::vector<bool>* foundInFolder = nullptr);

// The work of a command on one catalog: reads path into job.catalog and writes to job.out;
// index is the catalog's place in the list. False when it failed; what it wrote to job.out is
// then dropped, so a catalog the reader refuses prints nothing.
using CatalogWork =
    std::function<bool(CliContext& job, const std::string& path, std::size_t index)>;

// Runs work for each path: one at a time on this thread for a single catalog, else on up to
// two threads, each catalog with its own catalog store, output and messages. Whatever the
// threads, each catalog's output and messages are printed in the order of paths, exactly as a
// run one after the other prints them; every message names its catalog. Returns whether each
// catalog succeeded (no failure and no message).
// writesAfterRead says that work writes nothing before its catalog has been read whole: a
// single catalog's output then goes straight out instead of being kept in memory first.
std::vector<bool> ForEachCatalog(CliContext& context, const std::vector<std::string>& paths,
                                 const CatalogWork& work, bool writesAfterRead = false);

// A path as a JSON string that is always valid UTF-8: valid UTF-8 is kept, quotes,
// backslashes and control characters are escaped as JSON escapes them, and each byte hh that
// is not valid UTF-8 becomes "\udchh" (the lone low surrogate U+DC80 to U+DCFF, as Python's
// "surrogateescape" writes it), so the exact bytes can be recovered.
std::string JsonPath(std::string_view path);

}  // namespace shelvo
