#include "CliRun.h"

#include <optional>

#include "CliCatalogs.h"
#include "CliCommand.h"
#include "CliContext.h"
#include "CliOptions.h"
#include "CliSelection.h"
#include "StreamInput.h"
#include "catfile/CatalogExport.h"
#include "shell/settings/Settings.h"
#include "shell/text/Messages.h"

namespace shelvo {

Settings CliSettingsFile(const CliContext& context) {
    const std::string& file = context.options.settingsFile;
    return file.empty() ? Settings(context.fs) : Settings(ProfileFile(file, context.fs));
}

TSettings ReadCliSettings(CliContext& context) {
    if (context.settings) return *context.settings;
    Settings settings = CliSettingsFile(context);
    settings.ReadStartupSettings(context.host);
    return settings.Record;
}

bool ReadCliCatalog(CliContext& context, ReaderObserver* observer, std::int16_t& suspected) {
    return ReadCliCatalog(context, context.options.catalog, observer, suspected);
}

bool ReadCliCatalog(CliContext& context, const std::string& path, ReaderObserver* observer,
                    std::int16_t& suspected, EntryFilter* filter) {
    const CliOptions& o = context.options;
    const TSettings settings = ReadCliSettings(context);

    MessageReporter messages(context.host);
    // A stream is read whole first and then read as a file of those bytes.
    std::string streamed;
    std::optional<StreamedFileSystem> stream;
    if (IsStreamOperand(path)) {
        if (const int err = ReadStream(path, streamed); err != 0) {
            messages.ReportMessage(err, path);
            return false;
        }
        stream.emplace(context.fs, path, streamed);
    }
    ReaderEnv env{context.host,
                  messages,
                  stream ? static_cast<FileSystem&>(*stream) : context.fs,
                  CliCatalogIsTapcis(context, path, settings),
                  o.sectionDir.value_or(settings.SectionDir),
                  suspected,
                  observer,
                  filter};
    return ReadCatalog(context.catalog, env, path);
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
        out << (o.command.empty() ? CliUsage() : CliCommandUsage(o.command));
        return kCliOk;
    }
    if (o.version) {
        out << CliVersion();
        return kCliOk;
    }
    if (!o.error.empty()) {
        err << "shelvo-cli: " << VisibleText(o.error) << "\nTry 'shelvo-cli --help'.\n";
        return kCliUsage;
    }
    const CliCommandSpec* command = FindCliCommand(o.command);
    if (!command) return kCliUsage;
    // A settings file the person named and that cannot be read would otherwise give the
    // defaults in silence: another catalog type, no backups kept, other lines searched.
    if (!o.settingsFile.empty()) {
        FileSystem::Handle handle = FileSystem::kNoHandle;
        if (const int code = fs.open(o.settingsFile, FileSystem::Mode::Read, handle); code != 0) {
            MessageReporter(host).ReportMessage(code, o.settingsFile);
            err << "shelvo-cli: the settings file given with --settings cannot be read; "
                   "nothing was done\n";
            return kCliUsage;
        }
        fs.close(handle);
    }
    CliContext context{o, host, fs, out, err, catalog};
    // purge and request --match with no line to look in: trouble with the settings, not a
    // catalog where nothing was found.
    if (o.matchText && !SearchesSomeLine(context, CliSearchSettings(context, *o.matchText))) {
        return kCliUsage;
    }
    return command->run(context);
}

}  // namespace shelvo
