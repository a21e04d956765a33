#include "mainwin/ConfigureOptions.h"

#include "download/DownloadLines.h"
#include "shell/platform/Paths.h"
#include "shell/text/MessageCodes.h"

namespace shelvo {

namespace {

constexpr int kDosPathNotFound = 3;

}  // namespace

ConfigureOptions::ConfigureOptions(TSettings& edited, Settings& settings, DownloadRecord& download,
                                   FileSystem& fs, MessageReporter& reporter, Host& host)
    : edited_(edited),
      settings_(settings),
      download_(download),
      fs_(fs),
      reporter_(reporter),
      host_(host) {}

int ConfigureOptions::Ok() {
    // "~" is typed here as in the file dialogs; the settings keep the expanded path, since
    // nothing else that reads them knows the home directory's shorthand.
    const std::string home = fs_.homeDirectory();
    for (std::string* dir : {&edited_.CatalogDir, &edited_.SectionDir}) {
        const std::string expanded = ExpandHome(*dir, home);
        if (!expanded.empty()) *dir = expanded;
    }
    // Only a directory will do: a file of that name can neither be made current nor hold
    // the catalogs. An empty box is no mistake but a choice: beside each catalog.
    if (!edited_.CatalogDir.empty() && !fs_.isDirectory(edited_.CatalogDir)) {
        reporter_.ReportMessage(kDosPathNotFound, edited_.CatalogDir);
        return kCtlCatalogDir;
    }
    if (!edited_.SectionDir.empty() && !fs_.isDirectory(edited_.SectionDir)) {
        reporter_.ReportMessage(kDosPathNotFound, edited_.SectionDir);
        return kCtlSectionDir;
    }
    if (!edited_.CatalogDir.empty()) fs_.changeDirectory(edited_.CatalogDir);
    settings_.Record = edited_;
    settings_.WriteStartupSettings(host_);
    download_.CharPerSecText = edited_.CharPerSec;
    download_.CostPerHourText = edited_.CostPerHour;
    ProfileFile profile = settings_.profile();
    WriteDownloadRates(profile, download_);
    return 0;
}

void ConfigureOptions::Help() { host_.openHelp(kHelpConfigure); }

bool RunConfigure(Dialogs& dialogs, Settings& settings, DownloadRecord& download, FileSystem& fs,
                  MessageReporter& reporter, Host& host) {
    settings.ReadStartupSettings(host);
    ReadDownloadRates(settings.profile(), download);
    settings.Record.CharPerSec = download.CharPerSecText;
    settings.Record.CostPerHour = download.CostPerHourText;
    TSettings edited = settings.Record;
    ConfigureOptions actions(edited, settings, download, fs, reporter, host);
    if (dialogs.runConfiguration(edited, actions) == DialogResult::CannotCreate) {
        reporter.ReportMessage(kMsgNoMemory, "");
        return false;
    }
    return true;
}

}  // namespace shelvo
