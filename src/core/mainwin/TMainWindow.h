#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "browser/CatWindowOwner.h"
#include "browser/TCatWindow.h"
#include "shell/platform/FileSystem.h"
#include "shell/settings/Settings.h"
#include "shell/text/Messages.h"
#include "shell/ui/Dialogs.h"
#include "shell/ui/Host.h"
#include "shell/ui/View.h"

namespace shelvo {

// One item of the status bar as the main window lays it out at start-up: the sample text
// fixes the item's width, alignment 0 left, 1 centred, 2 right; the initial text is shown
// until the catalog window writes the item.
struct StatusItemLayout {
    int box;
    int item;
    std::string sample;
    int alignment;
    std::string initial;
};

// The main window's logic: holds the settings, the recent files, CurrentFile and the
// catalog window, decides what every command does and whether it may run, and runs start-up
// and the closing sequence. The Qt main window turns menu items, keys and buttons into
// dispatch() calls and shows what View is told.
class TMainWindow : public CatWindowOwner {
public:
    TMainWindow(Host& host, View& view, Dialogs& dialogs, FileSystem& fs);
    TMainWindow(const TMainWindow&) = delete;
    TMainWindow& operator=(const TMainWindow&) = delete;

    // Start-up, once the window exists: window settings, then start-up settings, the status
    // bar's texts, the catalog directory made current, catalog commands grayed, the
    // recent-file menu built. The caller then dispatches kCmdOpenCommandLine once the window
    // is shown.
    void SetupWindow();

    // The program's arguments after its name; joined with single blanks they are the path
    // that command 24301 opens.
    void setCommandLine(const std::vector<std::string>& arguments);

    // Runs a command from the menu, a key or a button. A grayed command does nothing; in
    // help mode a command with a help topic opens its topic instead. Returns whether the
    // command was carried out (false: refused or shown as help).
    bool dispatch(int command);
    // F1 in an open menu on the highlighted command.
    bool dispatchHelp(int command);

    // The closing sequence: the catalog window is asked first and may refuse; then the window
    // settings are written and the help window closed. True when the window may close. Once
    // it has agreed, later calls agree at once without asking again.
    bool CanClose();

    // Menu state as the main window keeps it; unknown commands count as enabled.
    bool isEnabled(int command) const;
    bool isChecked(int command) const;

    // The status bar's items at start-up.
    static std::vector<StatusItemLayout> statusBarLayout();

    TCatWindow& catWindow() { return catWindow_; }
    Dialogs& dialogs() { return dialogs_; }

    // CatWindowOwner
    Host& host() override { return host_; }
    View& view() override { return view_; }
    MessageReporter& reporter() override { return reporter_; }
    FileSystem& fileSystem() override { return fs_; }
    bool tapcis() const override;
    void setLoadedType(std::optional<bool> tapcis) override { loadedType_ = tapcis; }
    std::string sectionDir() const override;
    const std::string& currentFile() const override { return CurrentFile; }
    void setCurrentFile(const std::string& path) override;
    std::int16_t& suspectedCorruption() override { return SuspectedCorruption; }
    void setMenuEnabled(int command, bool enabled) override;
    void setMenuChecked(int command, bool checked) override;
    void EnableCatalogCommands(bool enabled) override;
    void AddRecentFile() override;
    bool sendCommand(int command) override;
    bool saveCatalog() override;

    // Saves the loaded catalog to target: back to Standard order first, then the writer; on
    // success the window shows the entry's state again and the catalog is target from now on.
    // False when nothing was written (reported), or when the user declined to rewrite an
    // unchanged file: that counts as success.
    bool WriteCatalog(const std::string& target);

    // Shows the entry read seq-th of the catalog at path, as the archive search found it:
    // when that catalog is the one loaded, it only becomes the current entry; otherwise the
    // catalog is opened as File, Open opens one (the close check first), read as the type its
    // name says. False when the catalog was not opened or holds no such entry.
    bool ShowArchiveEntry(const std::string& path, std::int32_t seq);

    // The settings record, version, colour table and recent-file list, as read at start-up.
    shelvo::Settings& settings() { return settings_; }
    // The Download File Selections dialog's record, kept between its runs; the Configuration
    // dialog exchanges the two rates through it.
    shelvo::DownloadRecord& downloadRecord() { return downloadRecord_; }

private:
    shelvo::Settings settings_;

public:
    std::string CurrentFile;
    // The recent-file places, most recent first; kept in the settings.
    std::array<std::string, kRecentFileCount>& RecentFiles = settings_.RecentFiles;
    std::int16_t HelpMode = 0;
    std::int16_t SuspectedCorruption = 0;
    std::string CommandLine;
    // LastAnswer lives in the reporter: reporter().LastAnswer.

private:
    bool dispatchCommand(int command);
    void showCheckMark(int command, bool done);
    bool runCommand(int command);
    void open();
    void save();
    void saveAs();
    void copy();
    void about();
    // "&Write D/L File": the Download File Selections dialog over the marked entries.
    void openDownloadSelections();
    void find();
    void openRecent(int place);
    bool corruptionAllowsSave();
    // A plain box for what has no numbered message; it leaves LastAnswer alone.
    void inform(const std::string& what);
    void openHelpTopic(int topic);
    void buildRecentMenu();
    std::string fileMask() const;

    Host& host_;
    View& view_;
    Dialogs& dialogs_;
    FileSystem& fs_;
    MessageReporter reporter_;
    TCatWindow catWindow_;
    shelvo::DownloadRecord downloadRecord_;
    std::map<int, bool> enabled_;
    std::map<int, bool> checked_;
    bool closeAgreed_ = false;
    std::string startDirectory_;  // where the program was started, before set-up moved
    // The type of the catalog loaded when it was opened as another than the configured one.
    std::optional<bool> loadedType_;
};

}  // namespace shelvo
