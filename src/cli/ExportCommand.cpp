// shelvo-cli export: one record per entry, as JSON Lines or CSV.
#include <new>

#include "CliContext.h"
#include "ParseAsRead.h"
#include "catfile/CatalogExport.h"
#include "model/SortOrders.h"
#include "shell/text/MessageCodes.h"
#include "shell/text/Messages.h"

namespace shelvo {

int RunExport(CliContext& context) {
    ParseAsRead parser(context.catalog);
    const int reportedBefore = context.host.reported();
    std::int16_t suspected = 0;
    if (!ReadCliCatalog(context, &parser, suspected)) return kCliFailed;

    if (context.options.sort) {
        // The window's sort, without its progress dialog.
        try {
            SortEntries(context.catalog.entries, *context.options.sort, {});
        } catch (const std::bad_alloc&) {
            MessageReporter(context.host).ReportMessage(kMsgNoMemory, "");
            return kCliFailed;
        }
    }

    const bool csv = context.options.format == ExportFormat::Csv;
    if (csv) context.out << ExportCsvHeader();
    const TCatObjArray& entries = context.catalog.entries;
    for (std::int32_t i = 0; i < entries.count(); ++i) {
        const ExportRecord r = MakeExportRecord(context.catalog, *entries.at(i));
        context.out << (csv ? ExportCsvLine(r) : ExportJsonLine(r));
    }
    return FinishCliOutput(context, reportedBefore);
}

}  // namespace shelvo
