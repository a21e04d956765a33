// shelvo-cli export: one record per entry, as JSON Lines or CSV.
#include <algorithm>
#include <new>
#include <string_view>

#include "CliCatalogs.h"
#include "CliCommand.h"
#include "CliContext.h"
#include "ParseAsRead.h"
#include "SqliteExport.h"
#include "catfile/CatalogExport.h"
#include "model/SortOrders.h"
#include "shell/text/MessageCodes.h"
#include "shell/text/Messages.h"

namespace shelvo {

namespace {

// A path as a CSV field: always quoted, its bytes kept, quotes doubled.
std::string csvPath(const std::string& path) {
    // Cleaned as text output shows a path: CSV is read as text, and a control character or a
    // byte that is no UTF-8 would reach a terminal or a spreadsheet as it is.
    std::string out = "\"";
    for (char c : VisibleText(path)) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

// Writes the records of the catalog at path; with several catalogs (named prefix), each
// record names its catalog first.
bool exportOne(CliContext& job, const std::string& path, bool named) {
    ParseAsRead parser(job.catalog);
    std::int16_t suspected = 0;
    if (!ReadCliCatalog(job, path, &parser, suspected)) return false;

    if (job.options.sort) {
        // The window's sort, without its progress dialog.
        try {
            SortEntries(job.catalog.entries, *job.options.sort, {});
        } catch (const std::bad_alloc&) {
            MessageReporter(job.host).ReportMessage(kMsgNoMemory, "");
            return false;
        }
    }

    const bool csv = job.options.format == ExportFormat::Csv;
    const std::string jsonName = named ? "{\"catalog\":" + JsonPath(path) + "," : "";
    const std::string csvName = named ? csvPath(path) + "," : "";
    const TCatObjArray& entries = job.catalog.entries;
    for (std::int32_t i = 0; i < entries.count(); ++i) {
        const ExportRecord r = MakeExportRecord(job.catalog, *entries.at(i));
        if (csv) {
            job.out << csvName << ExportCsvLine(r);
        } else if (named) {
            job.out << jsonName << std::string_view(ExportJsonLine(r)).substr(1);
        } else {
            job.out << ExportJsonLine(r);
        }
    }
    return true;
}

int RunExport(CliContext& context) {
    const int reportedBefore = context.host.reported();
    bool trouble = false;
    const std::vector<std::string> paths =
        ExpandCatalogOperands(context, context.options.catalogs, trouble);
    if (context.options.format == ExportFormat::Sqlite) {
        const int status = ExportSqlite(context, paths, context.options.fts);
        return trouble ? kCliFailed : status;
    }
    // One catalog named as a file gives the records alone; several, or a directory, name the
    // catalog of each record.
    const bool named = paths.size() > 1 || context.options.catalogs.size() > 1 ||
                       (paths.size() == 1 && paths[0] != context.options.catalogs[0]);
    if (context.options.format == ExportFormat::Csv) {
        context.out << (named ? "catalog," : "") << ExportCsvHeader();
    }
    const std::vector<bool> done = ForEachCatalog(
        context, paths,
        [named](CliContext& job, const std::string& path, std::size_t) {
            return exportOne(job, path, named);
        },
        true);
    const int status = FinishCliOutput(context, reportedBefore);
    const bool all = std::all_of(done.begin(), done.end(), [](bool ok) { return ok; });
    return trouble || !all ? kCliFailed : status;
}

}  // namespace

namespace {

void checkExport(CliOptions& o, const std::vector<std::string>& operands, std::string& error) {
    TakeCatalogs(o, operands, error);
    if (!error.empty()) return;
    TakeFormat(o, "export",
               {{"jsonl", ExportFormat::Jsonl},
                {"csv", ExportFormat::Csv},
                {"sqlite", ExportFormat::Sqlite}},
               error);
    if (!error.empty()) return;
    const bool sqlite = o.format == ExportFormat::Sqlite;
    if (sqlite && o.output.empty()) {
        error = "--format sqlite writes a file: name it with -o";
    } else if (sqlite && o.sort) {
        error = "--sort does not apply to --format sqlite (use ORDER BY)";
    } else if (!sqlite && (o.fts || !o.output.empty())) {
        error = std::string(o.fts ? "--fts" : "-o") + " applies to --format sqlite only";
    }
}

}  // namespace

extern const CliCommandSpec kExportCommand;
const CliCommandSpec kExportCommand = {
    "export",
    "CATALOG|DIR... [--format jsonl|csv]\n[--sort standard|date|name|library] [options]\n"
    "CATALOG|DIR... --format sqlite -o DB [--fts] [options]",
    "one record per entry in reading order: seq, session, library,\n"
    "library_name, has_lib_field, id, file_name, size, file_date,\n"
    "paren_date, title, keywords, keywords2 (the line after the keywords)\n"
    "and description. JSON Lines (default; a missing line is null) or\n"
    "CSV with a header row (RFC 4180). Text is written as UTF-8 from the\n"
    "catalog's Windows-1252 bytes. Over several catalogs or a directory\n"
    "each record starts with \"catalog\", the catalog's path. sqlite:\n"
    "one database of every catalog (tables catalogs, libraries, entries;\n"
    "with --fts the full-text table entries_fts), written in one\n"
    "transaction and put in DB's place only when complete.",
    {"--format", "--sort", "--output", "--fts"},
    checkExport,
    RunExport,
};

}  // namespace shelvo
