// shelvo-cli purge: saves the catalog without the entries named by their seq numbers.
#include "CliContext.h"
#include "ParseAsRead.h"
#include "catfile/CatalogWriter.h"

namespace shelvo {

int RunPurge(CliContext& context) {
    const CliOptions& o = context.options;
    const TSettings settings = ReadCliSettings(context);
    ParseAsRead parser(context.catalog);
    const int reportedBefore = context.host.reported();
    std::int16_t suspected = 0;
    if (!ReadCliCatalog(context, &parser, suspected)) return kCliFailed;

    // The reader keeps reading order, so an entry's seq number is its index; every number
    // is checked before anything is marked, so a wrong one writes nothing.
    TCatObjArray& entries = context.catalog.entries;
    const std::vector<std::int32_t> chosen = ChosenSeqs(context, o.deleteSeqs);
    if (!AllSeqsExist(context, chosen)) return kCliFailed;
    if (suspected != 0 && !o.force && !o.dryRun) {
        context.err << "shelvo-cli: the catalog looked damaged when it was read (entries too long "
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
            context.out << seq << '\t' << entry->FileName << '\t'
                        << (entry->Lines[1] ? entry->Lines[1] : "") << '\n';
        }
    }
    if (o.dryRun) return FinishCliOutput(context, reportedBefore);

    MessageReporter messages(context.host);
    WriterEnv env{context.host,
                  messages,
                  context.fs,
                  o.tapcis.value_or(settings.TapCIS == 1),
                  settings.RetainBackups != 0,
                  o.catalog,
                  deleteCount,
                  suspected};
    if (!WriteCatalog(context.catalog, env, o.output.empty() ? o.catalog : o.output)) {
        return kCliFailed;
    }
    return FinishCliOutput(context, reportedBefore);
}

}  // namespace shelvo
