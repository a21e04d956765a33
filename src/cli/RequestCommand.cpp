// shelvo-cli request: download requests for the entries named by their seq numbers, written
// as Shelvo's Write D/L File writes them.
#include "CliCatalogs.h"
#include "CliCommand.h"
#include "CliContext.h"
#include "CliSelection.h"
#include "ParseAsRead.h"
#include "catfile/CatalogExport.h"
#include "download/DownloadSelections.h"
#include "shell/platform/SafeSave.h"

namespace shelvo {

namespace {

// Reads the catalog and sets DownloadMark on each chosen entry. DownloadSelections then writes the
// request file or, with --msl, the script. On success the written file's name is printed; any
// refusal returns kCliFailed.
int RunRequest(CliContext& context) {
    const CliOptions& o = context.options;
    context.host.setSubject(o.catalog);
    TSettings settings = ReadCliSettings(context);
    const bool tapcis = CliCatalogIsTapcis(context, o.catalog, settings);
    // The catalog's own type sets TapCIS or WinCIS for this run, overriding the settings file, so
    // exactly one of the two flags is 1; the --msl check below relies on this.
    settings.TapCIS = tapcis ? 1 : 0;
    settings.WinCIS = tapcis ? 0 : 1;
    // A section directory given on the command line replaces the one from the settings.
    if (o.sectionDir) settings.SectionDir = *o.sectionDir;
    // checkRequest rejects --msl only with an explicit --wincis; a catalog detected as WinCIS is
    // caught here, before anything is read or written.
    if (o.msl && settings.TapCIS != 1) {
        context.err << "shelvo-cli: " << VisibleText(o.catalog)
                    << ": --msl writes a TapCIS script, and this catalog is read as a WinCIS "
                       "catalog; nothing was written\n";
        return kCliFailed;
    }
    // ParseAsRead parses each entry as it is read, so the marking loop below normally finds Parsed
    // already set.
    ParseAsRead parser(context.catalog);
    // Taken before the read so that FinishCliOutput can tell whether anything was reported while
    // this command ran.
    const int reportedBefore = context.host.reported();
    std::int16_t suspected = 0;
    if (!ReadCliCatalog(context, &parser, suspected)) return kCliFailed;

    // The reader keeps reading order, so an entry's seq number is its index; every number is
    // checked before anything is marked, so a wrong one writes nothing.
    TCatObjArray& entries = context.catalog.entries;
    const std::vector<std::int32_t> chosen = ChosenSeqs(context, o.requestSeqs);
    // SelectsSomething refuses an empty selection; both checks run before any mark is set.
    if (!SelectsSomething(context, chosen) || !AllSeqsExist(context, chosen)) return kCliFailed;
    // Counts distinct entries newly marked and is handed to DownloadEnv; a seq listed twice, as in
    // "3,3", gives marked 1.
    std::int32_t marked = 0;
    for (const std::int32_t seq : chosen) {
        TCatObject* entry = entries.at(seq);
        if (!entry->Parsed) entry->Parse();
        if (entry->DownloadMark == 1) continue;  // named twice
        entry->DownloadMark = 1;
        ++marked;
    }

    const Settings file = CliSettingsFile(context);
    MessageReporter messages(context.host);
    std::int16_t saveBusy = 0;
    DownloadRecord record;
    DownloadSelections selections(DownloadEnv{context.host,
                                              messages,
                                              context.fs,
                                              context.catalog,
                                              settings,
                                              file.profile(),
                                              o.catalog,
                                              saveBusy,
                                              marked,
                                              {}},
                                  record);
    // The options below are applied after SetupWindow, and MslFormatClicked runs only after
    // MslFormat is already 1, in the order a dialog's clicks would come.
    selections.SetupWindow();
    if (o.msl) {
        record.MslFormat = 1;
        selections.MslFormatClicked();
        record.Logoff = o.logoff ? 1 : 0;
    }
    // -o names both files, so whichever one Ok writes goes to the given path.
    if (!o.output.empty()) {
        selections.RequestFileName = o.output;
        selections.ScriptFileName = o.output;
    }
    // When Ok fails, nothing is printed to the output and the command ends with kCliFailed.
    if (!selections.Ok()) return kCliFailed;
    // The file actually written is the script with --msl and the request file otherwise; its
    // extension decides which backup name is checked.
    const std::string& written = o.msl ? selections.ScriptFileName : selections.RequestFileName;
    // Backups are kept, but "x.~ow" has no name for its own: said, not kept silently.
    if (settings.RetainBackups != 0 &&
        IsOwnBackupName(context.fs, written, o.msl ? ".scr" : ".dow")) {
        context.err << "shelvo-cli: " << VisibleText(written)
                    << " is named as its own backup would be: no backup of it was kept\n";
    }
    // The written file's name goes to standard output on a line of its own.
    context.out << VisibleText(o.msl ? selections.ScriptFileName : selections.RequestFileName)
                << '\n';
    return FinishCliOutput(context, reportedBefore);
}

}  // namespace

namespace {

void checkRequest(CliOptions& o, const std::vector<std::string>& operands, std::string& error) {
    TakeOneCatalog(o, operands, error);
    CheckOutputName(o, error);
    // CheckMatchOptions runs only when the catalog and output checks passed, so the first error
    // found is the one kept.
    if (error.empty()) CheckMatchOptions(o, "request", !o.requestSeqs.empty(), "--seq", error);
    if (!error.empty()) return;
    // Logoff is only set inside the --msl branch of RunRequest, so without --msl it would have no
    // effect.
    if (o.logoff && !o.msl) {
        error = "--logoff goes with --msl";
    } else if (o.msl && o.tapcis == std::optional<bool>(false)) {
        error = "--msl writes a TapCIS script; it cannot go with --wincis";
    }
}

}  // namespace

extern const CliCommandSpec kRequestCommand;
// The command's table entry gives its name, usage, help text, accepted options, the check run on
// parsed options, and the function that runs it.
const CliCommandSpec kRequestCommand = {
    "request",
    "CATALOG (--seq SEQS | --match TEXT [--in LINES]\n"
    "[--case | --ignore-case]) [--msl [--logoff]] [-o FILE]\n[options]",
    "adds download requests for the entries whose seq numbers are listed\n"
    "to the catalog's request file (its base name with .dow in the\n"
    "catalog directory), as Shelvo's Write D/L File does: TapCIS request\n"
    "lines or a WinCIS script, in the order of the file names. With --msl\n"
    "it writes the TapCIS script for the Microsoft Software Library (.scr\n"
    "in the TapCIS directory) instead, replacing the previous one. An entry\n"
    "whose name or id holds what the navigator would read as a command\n"
    "(\"^\", \"&\", a line end) is left out and reported.",
    {"--seq", "--match", "--in", "--case", "--ignore-case", "--msl", "--logoff", "--output"},
    checkRequest,
    RunRequest,
};

}  // namespace shelvo
