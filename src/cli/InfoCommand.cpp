// shelvo-cli info: what a catalog holds, in a few lines.
#include "CliCommand.h"
#include "CliContext.h"
#include "ParseAsRead.h"
#include "catfile/CatalogExport.h"

namespace shelvo {

namespace {

int RunInfo(CliContext& context) {
    // Each entry is counted into the summary as it is read, not in a second pass.
    CatalogSummaryBuilder summary;
    ParseAsRead parser(context.catalog, [&summary](const TCatObject& e) { summary.add(e); });
    const int reportedBefore = context.host.reported();
    std::int16_t suspected = 0;
    if (!ReadCliCatalog(context, &parser, suspected)) return kCliFailed;
    context.out << FormatSummary(context.options.catalog,
                                 summary.finish(context.catalog, suspected != 0));
    return FinishCliOutput(context, reportedBefore);
}

}  // namespace

extern const CliCommandSpec kInfoCommand;
const CliCommandSpec kInfoCommand = {
    "info",
    "CATALOG [options]",
    "entries, capture sessions, libraries with their names, whether the\n"
    "file looked damaged, and the earliest and latest file dates (YYMMDD)",
    {},
    TakeOneCatalog,
    RunInfo,
};

}  // namespace shelvo
