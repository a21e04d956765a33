#pragma once

#include <string>
#include <vector>

#include "CliContext.h"

namespace shelvo {

// export --format sqlite: every catalog of paths into one SQLite database at
// context.options.output, with the full-text table when fts is set. The database is written
// whole in one transaction into a new file beside the output, which takes the output's name
// only once complete: a failure or a crash leaves an existing file as it was. A catalog that
// cannot be read is reported and left out (and the result is a failure, as with the other
// formats). Returns the exit status.
int ExportSqlite(CliContext& context, const std::vector<std::string>& paths, bool fts);

// The schema, as the README and the man page document it.
extern const char* const kSqliteSchema;
extern const char* const kSqliteIndexes;
extern const char* const kSqliteFtsSchema;

}  // namespace shelvo
