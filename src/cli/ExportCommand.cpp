// shelvo-cli export: one record per entry, as JSON Lines or CSV.
#include <new>

#include "CliCommand.h"
#include "CliContext.h"
#include "ParseAsRead.h"
#include "catfile/CatalogExport.h"
#include "model/SortOrders.h"
#include "shell/text/MessageCodes.h"
#include "shell/text/Messages.h"

namespace shelvo {

namespace {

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

}  // namespace

namespace {

void checkExport(CliOptions& o, const std::vector<std::string>& operands, std::string& error) {
    TakeOneCatalog(o, operands, error);
    if (!error.empty() || !o.formatName) return;
    if (*o.formatName == "jsonl") {
        o.format = ExportFormat::Jsonl;
    } else if (*o.formatName == "csv") {
        o.format = ExportFormat::Csv;
    } else {
        error = "unknown format '" + *o.formatName + "' (jsonl or csv)";
    }
}

}  // namespace

extern const CliCommandSpec kExportCommand;
const CliCommandSpec kExportCommand = {
    "export",
    "CATALOG [--format jsonl|csv]\n[--sort standard|date|name|library] [options]",
    "one record per entry in reading order: seq, session, library,\n"
    "library_name, has_lib_field, id, file_name, size, file_date,\n"
    "paren_date, title, keywords, keywords2 (the line after the keywords)\n"
    "and description. JSON Lines (default; a missing line is null) or\n"
    "CSV with a header row (RFC 4180). Text is written as UTF-8 from the\n"
    "catalog's Windows-1252 bytes.",
    {"--format", "--sort"},
    checkExport,
    RunExport,
};

}  // namespace shelvo
