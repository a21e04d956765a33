#include "CliRun.h"

#include "CliContext.h"
#include "CliOptions.h"
#include "shell/settings/Settings.h"
#include "shell/text/Messages.h"

namespace shelvo {

TSettings ReadCliSettings(CliContext& context) {
    const CliOptions& o = context.options;
    Settings settings = o.settingsFile.empty() ? Settings(context.fs)
                                               : Settings(ProfileFile(o.settingsFile, context.fs));
    settings.ReadStartupSettings(context.host);
    return settings.Record;
}

bool ReadCliCatalog(CliContext& context, ReaderObserver* observer, std::int16_t& suspected) {
    return ReadCliCatalog(context, context.options.catalog, observer, suspected);
}

bool ReadCliCatalog(CliContext& context, const std::string& path, ReaderObserver* observer,
                    std::int16_t& suspected) {
    const CliOptions& o = context.options;
    const TSettings settings = ReadCliSettings(context);

    MessageReporter messages(context.host);
    ReaderEnv env{context.host,
                  messages,
                  context.fs,
                  o.tapcis.value_or(settings.TapCIS == 1),
                  o.sectionDir.value_or(settings.SectionDir),
                  suspected,
                  observer};
    return ReadCatalog(context.catalog, env, path);
}

bool AllSeqsExist(CliContext& context, const std::vector<std::int32_t>& seqs) {
    const std::int32_t count = context.catalog.entries.count();
    for (const std::int32_t seq : seqs) {
        if (seq >= count) {
            context.err << "shelvo-cli: no entry has seq " << seq << " (the catalog has " << count
                        << " entries, seq 0 to " << count - 1 << "); nothing was written\n";
            return false;
        }
    }
    return true;
}

int FinishCliOutput(CliContext& context, int reportedBefore) {
    context.out.flush();
    if (!context.out) {
        context.err << "shelvo-cli: the output could not be written\n";
        return kCliFailed;
    }
    // A message during a read that still succeeded (a section file that could not be loaded
    // for lack of memory) is a failure for a script too.
    return context.host.reported() == reportedBefore ? kCliOk : kCliFailed;
}

int RunCli(const std::vector<std::string>& args, CliHost& host, FileSystem& fs, std::ostream& out,
           std::ostream& err) {
    Catalog catalog;
    return RunCli(args, host, fs, out, err, catalog);
}

int RunCli(const std::vector<std::string>& args, CliHost& host, FileSystem& fs, std::ostream& out,
           std::ostream& err, Catalog& catalog) {
    const CliOptions o = ParseCliArgs(args);
    if (o.help) {
        out << CliUsage();
        return kCliOk;
    }
    if (!o.error.empty()) {
        err << "shelvo-cli: " << o.error << "\nTry 'shelvo-cli --help'.\n";
        return kCliUsage;
    }
    CliContext context{o, host, fs, out, err, catalog};
    switch (o.command) {
        case CliCommand::Info:
            return RunInfo(context);
        case CliCommand::Export:
            return RunExport(context);
        case CliCommand::Purge:
            return RunPurge(context);
        case CliCommand::Request:
            return RunRequest(context);
        case CliCommand::Search:
            return RunSearch(context);
        case CliCommand::None:
            break;
    }
    return kCliUsage;
}

}  // namespace shelvo
