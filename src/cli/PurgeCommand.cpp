// shelvo-cli purge: saves the catalog without the entries named by their seq numbers.
#include "CliCatalogs.h"
#include "CliCommand.h"
#include "CliContext.h"
#include "CliSelection.h"
#include "ParseAsRead.h"
#include "catfile/CatalogExport.h"
#include "catfile/CatalogWriter.h"
#include "shell/platform/Paths.h"
#include "shell/platform/SafeSave.h"

namespace shelvo {

namespace {

int RunPurge(CliContext& context) {
    const CliOptions& o = context.options;
    context.host.setSubject(o.catalog);
    const TSettings settings = ReadCliSettings(context);
    ParseAsRead parser(context.catalog);
    const int reportedBefore = context.host.reported();
    const std::string target = o.output.empty() ? o.catalog : o.output;
    // Held from before the read until after the commit, so two purges (or a purge and a
    // window's save) of one catalog cannot both read it and each write the other's result
    // away; the writer checks before its commit that the file is still the one held.
    FileHold held(context.fs);
    if (!o.dryRun) {
        if (const int code = held.hold(target); code != 0) {
            MessageReporter messages(context.host);
            messages.ReportMessage(code, target);
            if (code == 32) {  // a sharing violation: another holder
                context.err << "shelvo-cli: another program is saving " << VisibleText(target)
                            << " right now; nothing was written\n";
            }
            return kCliFailed;
        }
    }
    std::int16_t suspected = 0;
    if (!ReadCliCatalog(context, &parser, suspected)) return kCliFailed;

    // The reader keeps reading order, so an entry's seq number is its index; every number
    // is checked before anything is marked, so a wrong one writes nothing.
    TCatObjArray& entries = context.catalog.entries;
    const bool duplicates = o.duplicates || o.superseded;
    std::vector<std::int32_t> chosen;
    if (duplicates) {
        if (!DuplicateSeqs(context, chosen)) return kCliFailed;
    } else {
        chosen = ChosenSeqs(context, o.deleteSeqs);
        if (!SelectsSomething(context, chosen)) return kCliFailed;
    }
    if (!AllSeqsExist(context, chosen)) return kCliFailed;
    if (duplicates && chosen.empty()) {
        context.err << "shelvo-cli: " << VisibleText(o.catalog)
                    << ": no entry is a duplicate; nothing was written\n";
        return FinishCliOutput(context, reportedBefore);
    }
    if (suspected != 0 && !o.force && !o.dryRun) {
        context.err << "shelvo-cli: " << VisibleText(o.catalog)
                    << ": the catalog looked damaged when it was read (entries too long "
                       "to load, or many unreadable bytes); saving it would lose what the reader "
                       "dropped. Nothing was written; use --force to save it anyway\n";
        return kCliFailed;
    }

    std::int32_t deleteCount = 0;
    for (const std::int32_t seq : chosen) {
        TCatObject* entry = entries.at(seq);
        if (!entry->Parsed) entry->Parse();
        if (entry->DeleteMark == 1) continue;  // named twice
        entry->DeleteMark = 1;
        ++deleteCount;
        if (o.dryRun) {
            context.out << seq << '\t' << VisibleText(Cp1252ToUtf8(entry->FileName)) << '\t'
                        << VisibleText(Cp1252ToUtf8(entry->Lines[1] ? entry->Lines[1] : ""))
                        << '\n';
        }
    }
    // Without entries a catalog is no catalog: the writer removes the file. A loose --match
    // must not do that unasked.
    const bool removesFile = entries.count() > 0 && deleteCount == entries.count();
    // Written to another file, nothing is left to write: removing that file (perhaps a catalog
    // of its own) is not what -o asks for, --force or not.
    if (removesFile && !o.output.empty()) {
        context.err << "shelvo-cli: every entry of " << VisibleText(o.catalog)
                    << " would be deleted, which leaves no catalog to write to "
                    << VisibleText(o.output) << "; nothing was written\n";
        return kCliFailed;
    }
    if (removesFile && !o.force && !o.dryRun) {
        context.err << "shelvo-cli: every entry of " << VisibleText(o.catalog)
                    << " would be deleted, which removes the file " << VisibleText(target)
                    << " itself; nothing was written. Use --force to remove it\n";
        return kCliFailed;
    }
    if (removesFile) {
        context.err << "shelvo-cli: every entry is deleted: " << VisibleText(target)
                    << (o.dryRun ? " would be" : " is") << " removed\n";
    }
    if (o.dryRun) return FinishCliOutput(context, reportedBefore);

    MessageReporter messages(context.host);
    WriterEnv env{context.host,
                  messages,
                  context.fs,
                  CliCatalogIsTapcis(context, o.catalog, settings),
                  settings.RetainBackups != 0,
                  o.catalog,
                  deleteCount,
                  suspected};
    env.hold = &held;
    if (!WriteCatalog(context.catalog, env, target)) {
        return kCliFailed;
    }
    // Backups are kept, but "x.~at" has no name for its own: the save is done without one,
    // which the person must hear of rather than find out when they need it.
    const std::string catalogExtension = o.catalog.substr(ExtensionPart(o.catalog)).substr(0, 4);
    if (env.retainBackups && !removesFile &&
        IsOwnBackupName(context.fs, target, catalogExtension)) {
        context.err << "shelvo-cli: " << VisibleText(target)
                    << " is named as its own backup would be: no backup of it was kept\n";
    }
    return FinishCliOutput(context, reportedBefore);
}

}  // namespace

namespace {

void checkPurge(CliOptions& o, const std::vector<std::string>& operands, std::string& error) {
    TakeOneCatalog(o, operands, error);
    CheckOutputName(o, error);
    if (!error.empty()) return;
    if (o.duplicates || o.superseded) {
        if (!o.deleteSeqs.empty() || o.matchText || o.searchIn || o.matchCase) {
            error =
                "--duplicates and --superseded choose the entries themselves: not with "
                "--delete, --match, --in or --case";
        }
        return;
    }
    CheckMatchOptions(o, "purge", !o.deleteSeqs.empty(), "--delete", error);
}

}  // namespace

extern const CliCommandSpec kPurgeCommand;
const CliCommandSpec kPurgeCommand = {
    "purge",
    "CATALOG (--delete SEQS | --match TEXT [--in LINES]\n"
    "[--case | --ignore-case] | --duplicates [--superseded]) [-o OUT]\n"
    "[--dry-run] [--force] [options]",
    "saves the catalog without the entries whose seq numbers (as export\n"
    "prints them) are listed, with the same writer as Shelvo: through a\n"
    "temporary file that replaces the catalog, keeping the previous one as\n"
    "a backup (.cat gives .~at) when the settings retain backups. A seq\n"
    "that names no entry is an error and nothing is written. When every\n"
    "entry would be deleted the file is removed, only with --force. A\n"
    "catalog another purge is saving is refused. --duplicates and\n"
    "--superseded delete what Shelvo's Mark menu marks (see dupes).",
    {"--delete", "--match", "--in", "--case", "--ignore-case", "--output", "--dry-run", "--force",
     "--duplicates", "--superseded"},
    checkPurge,
    RunPurge,
};

}  // namespace shelvo
