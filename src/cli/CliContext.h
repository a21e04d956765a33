#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include "CliHost.h"
#include "CliOptions.h"
#include "catfile/CatalogReader.h"
#include "model/Catalog.h"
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
    // The settings as read once for a run over many catalogs; null: read them when needed.
    const TSettings* settings = nullptr;
};

// The settings file --settings names, or else the user's: the one place that chooses it.
Settings CliSettingsFile(const CliContext& context);

// That settings file, read as at start-up.
TSettings ReadCliSettings(CliContext& context);

// Reads options.catalog into context.catalog with the catalog type and section directory of
// the options, or else of the settings file; observer (may be null) sees each entry as it is
// made. suspected receives the reader's damage flag. False when the read failed (reported).
bool ReadCliCatalog(CliContext& context, ReaderObserver* observer, std::int16_t& suspected);
// The same for the catalog at path; filter (may be null) chooses the entries to make.
bool ReadCliCatalog(CliContext& context, const std::string& path, ReaderObserver* observer,
                    std::int16_t& suspected, EntryFilter* filter = nullptr);

// Flushes the results; a failed write of them is a failure of the command.
int FinishCliOutput(CliContext& context, int reportedBefore);

}  // namespace shelvo
