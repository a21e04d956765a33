#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "CliHost.h"
#include "CliOptions.h"
#include "catfile/CatalogReader.h"
#include "model/Catalog.h"
#include "search/SearchSettings.h"
#include "shell/platform/FileSystem.h"
#include "shell/settings/Settings.h"

namespace shelvo {

// What every subcommand works with: its options, where results and messages go, and the
// catalog it reads into (owned by the caller, so that a program about to end need not free
// a big catalog entry by entry).
struct CliContext {
    const CliOptions& options;
    CliHost& host;
    FileSystem& fs;
    std::ostream& out;
    std::ostream& err;
    Catalog& catalog;
};

// The settings file the options name, or the user's, read as at start-up.
TSettings ReadCliSettings(CliContext& context);

// Reads options.catalog into context.catalog with the catalog type and section directory of
// the options, or else of the settings file; observer (may be null) sees each entry as it is
// made. suspected receives the reader's damage flag. False when the read failed (reported).
bool ReadCliCatalog(CliContext& context, ReaderObserver* observer, std::int16_t& suspected);
// The same for the catalog at path.
bool ReadCliCatalog(CliContext& context, const std::string& path, ReaderObserver* observer,
                    std::int16_t& suspected);

// Flushes the results; a failed write of them is a failure of the command.
int FinishCliOutput(CliContext& context, int reportedBefore);

// The subcommands, each in a file of its own.
// The search settings of search and --match: the lines and the case rule of the settings
// file's "Search" section, as the window uses them, with what the options say instead.
SearchSettings CliSearchSettings(CliContext& context, const std::string& text);

// The seq numbers of the read entries that --match selects, in reading order.
std::vector<std::int32_t> MatchingSeqs(CliContext& context);

// The entries purge or request act on: those --match selects, or the numbered ones.
std::vector<std::int32_t> ChosenSeqs(CliContext& context,
                                     const std::vector<std::int32_t>& numbered);

// Whether every seq names an entry of the read catalog; says which does not when one fails.
bool AllSeqsExist(CliContext& context, const std::vector<std::int32_t>& seqs);

int RunInfo(CliContext& context);
int RunExport(CliContext& context);
int RunPurge(CliContext& context);
int RunRequest(CliContext& context);
int RunSearch(CliContext& context);

}  // namespace shelvo
