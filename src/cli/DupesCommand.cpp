// shelvo-cli dupes: the groups of entries that one or more catalogs hold more than once, by
// the rule the window's Mark menu uses.
#include <memory>
#include <string>
#include <vector>

#include "CliCatalogs.h"
#include "CliCommand.h"
#include "CliContext.h"
#include "CliSelection.h"
#include "ParseAsRead.h"
#include "catfile/CatalogExport.h"
#include "model/Duplicates.h"
#include "shell/text/CodePage.h"

namespace shelvo {

namespace {

const char* kindName(DuplicateKind kind) {
    return kind == DuplicateKind::SameFile ? "same" : "superseded";
}

void printText(CliContext& context, const std::vector<std::string>& paths,
               const DuplicateReport& report) {
    for (const DuplicateGroup& g : report.groups) {
        const TCatObject& kept = *report.members[g.first].entry;
        context.out << (g.kind == DuplicateKind::SameFile ? "same file: " : "superseded: ")
                    << VisibleText(Cp1252ToUtf8(kept.FileName)) << " ["
                    << VisibleText(Cp1252ToUtf8(UploaderId(kept))) << "]\n";
        for (std::uint32_t k = 0; k < g.count; ++k) {
            const DuplicateMember& m = report.members[g.first + k];
            const TCatObject& e = *m.entry;
            context.out << (k == 0 ? "  keep    " : "  delete  ") << VisibleText(paths[m.catalog])
                        << "  seq " << e.SeqNo << "  session " << e.SessionNo << "  "
                        << VisibleText(Cp1252ToUtf8(e.FileName)) << "  "
                        << VisibleText(Cp1252ToUtf8(e.FileDate)) << "  "
                        << VisibleText(Cp1252ToUtf8(e.SizeText)) << '\n';
        }
    }
}

void printJson(CliContext& context, const std::vector<std::string>& paths,
               const DuplicateReport& report) {
    for (const DuplicateGroup& g : report.groups) {
        context.out << "{\"kind\":\"" << kindName(g.kind) << "\",\"entries\":[";
        for (std::uint32_t k = 0; k < g.count; ++k) {
            const DuplicateMember& m = report.members[g.first + k];
            const TCatObject& e = *m.entry;
            context.out << (k == 0 ? "" : ",") << "{\"kept\":" << (k == 0 ? "true" : "false")
                        << ",\"catalog\":" << JsonPath(paths[m.catalog]) << ",\"seq\":" << e.SeqNo
                        << ",\"session\":" << e.SessionNo << ",\"file\":" << JsonString(e.FileName)
                        << ",\"id\":" << JsonString(UploaderId(e))
                        << ",\"date\":" << JsonString(e.FileDate)
                        << ",\"size\":" << JsonString(e.SizeText) << '}';
        }
        context.out << "]}\n";
    }
}

int RunDupes(CliContext& context) {
    const CliOptions& o = context.options;
    const int reportedBefore = context.host.reported();
    // A directory stands for the catalogs under it, as for info, export and search.
    bool trouble = false;
    const std::vector<std::string> paths = ExpandCatalogOperands(context, o.catalogs, trouble);
    if (trouble) return kCliFailed;
    // Every catalog is read as if opened alone and stays loaded: the groups span them all.
    std::vector<std::unique_ptr<Catalog>> loaded;
    std::vector<Catalog*> catalogs;
    for (const std::string& path : paths) {
        Catalog* catalog = &context.catalog;
        if (!catalogs.empty()) {
            loaded.push_back(std::make_unique<Catalog>());
            catalog = loaded.back().get();
        }
        CliContext one{context.options, context.host, context.fs,
                       context.out,     context.err,  *catalog};
        ParseAsRead parser(*catalog);
        std::int16_t suspected = 0;
        // A catalog that cannot be read leaves nothing to compare: no group is printed.
        if (!ReadCliCatalog(one, path, &parser, suspected)) return kCliFailed;
        catalogs.push_back(catalog);
    }
    DuplicateReport report;
    try {
        FindDuplicates(catalogs, {.sameFile = true, .superseded = o.superseded}, report);
    } catch (const std::bad_alloc&) {
        context.err << "shelvo-cli: not enough memory to compare the entries\n";
        return kCliFailed;
    }
    if (o.format == ExportFormat::Jsonl) {
        printJson(context, paths, report);
    } else {
        printText(context, paths, report);
    }
    return FinishCliOutput(context, reportedBefore);
}

void checkDupes(CliOptions& o, const std::vector<std::string>& operands, std::string& error) {
    if (operands.empty()) {
        error = "no catalog file given";
        return;
    }
    o.catalogs = operands;
    TakeFormat(o, "dupes", {{"text", ExportFormat::Text}, {"jsonl", ExportFormat::Jsonl}}, error);
}

}  // namespace

extern const CliCommandSpec kDupesCommand;
const CliCommandSpec kDupesCommand = {
    "dupes",
    "CATALOG|DIR... [--superseded] [--format text|jsonl] [options]",
    "the entries the catalogs hold more than once, as a group per file,\n"
    "across all the catalogs named (a directory: every catalog under it,\n"
    "as for search): one library (by its name, or by its\n"
    "number when the catalog has none), the same file name (any case),\n"
    "uploader id, size and file date. The copy of the newest capture is\n"
    "kept and listed first (a later catalog is newer; in one session,\n"
    "the copy read last). With --superseded also the older versions\n"
    "(same library, name and uploader, an older date), the newest\n"
    "version first. Each entry: catalog, seq (as export prints it),\n"
    "session, file, date (YYMMDD), size. Text, or one JSON object per\n"
    "group with --format jsonl.",
    {"--format", "--superseded"},
    checkDupes,
    RunDupes,
};

}  // namespace shelvo
