#pragma once

#include "shell/platform/FileSystem.h"
#include "shell/settings/Settings.h"
#include "shell/text/Messages.h"
#include "shell/ui/Dialogs.h"
#include "shell/ui/Host.h"

namespace shelvo {

// Help topic of the Configure command and of the Configuration dialog's Help button.
constexpr int kHelpConfigure = 276;

// The Configuration dialog's OK and Help. The dialog edits a copy of the settings record;
// only an accepted OK takes it into the settings, makes the catalog directory current and
// writes the settings file, so a dialog cancelled after a refused OK leaves nothing changed.
class ConfigureOptions : public OptDialogActions {
public:
    ConfigureOptions(TSettings& edited, Settings& settings, DownloadRecord& download,
                     FileSystem& fs, MessageReporter& reporter, Host& host);

    // The catalog directory is checked first, then the section directory; a missing one is
    // reported ("Path not found" with the directory) and its box is named for selection.
    int Ok() override;
    void Help() override;

private:
    TSettings& edited_;
    Settings& settings_;
    DownloadRecord& download_;
    FileSystem& fs_;
    MessageReporter& reporter_;
    Host& host_;
};

// The Configure command: the settings read again, the download rates copied into the record,
// the dialog run; what OK accepted is in the settings and the settings file afterwards.
// False when the dialog could not be created (reported).
bool RunConfigure(Dialogs& dialogs, Settings& settings, DownloadRecord& download, FileSystem& fs,
                  MessageReporter& reporter, Host& host);

}  // namespace shelvo
