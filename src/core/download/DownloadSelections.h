#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "model/Catalog.h"
#include "shell/platform/FileSystem.h"
#include "shell/settings/ProfileFile.h"
#include "shell/settings/Settings.h"
#include "shell/text/Messages.h"
#include "shell/ui/Dialogs.h"
#include "shell/ui/Host.h"

namespace shelvo {

// What the download dialog and its writers work with: the desktop, the loaded catalog, the
// settings and the catalog window's counters. The catalog window lives above this part, so
// it is reached through these references and the callback.
struct DownloadEnv {
    Host& host;
    MessageReporter& reporter;
    FileSystem& fs;
    Catalog& catalog;
    const TSettings& settings;  // catalog type, directories, RetainBackups
    ProfileFile profile;        // the settings file, for the "Download" section
    std::string currentFile;    // the loaded catalog
    std::int16_t& saveBusy;
    std::int32_t& downloadCount;  // entries with DownloadMark 1
    // After marks turned into requests: the window shows its current entry's state and, when
    // no marked entry is left, grays "&Write D/L File" and its button.
    std::function<void()> showRequested;
};

// The logic of the Download File Selections dialog: fills the record when the dialog opens,
// moves lines between the lists with a new estimate, switches between the request file and
// the MSL script, and writes on OK. The Qt dialog shows the record and forwards its controls
// here.
class DownloadSelections : public WriteDLActions {
public:
    DownloadSelections(DownloadEnv env, DownloadRecord& record);

    // When the dialog opens: boxes clear, names made, rates read, the list filled with every
    // entry marked for download and the estimate computed.
    void SetupWindow();

    bool MslFormatEnabled() const override;
    bool LogoffEnabled() const override;
    void MoveToRejected() override;
    void MoveToDownload() override;
    void MslFormatClicked() override;
    bool Ok() override;

    // The estimate for the lines of the download list.
    void RecomputeEstimate();

    std::string DownloadPath;     // where an MSL script stores the files; found when needed
    std::string RequestFileName;  // the catalog's .dow file
    std::string ScriptFileName;   // the catalog's .scr file

private:
    void fillList();
    void move(ListLines& from, ListLines& to);

    DownloadEnv env_;
    DownloadRecord& record_;
};

}  // namespace shelvo
