/*
 * Runs the main window around the catalog window: reads the settings at start-up, routes menu, key
 * and help-mode commands through the enabled and checked state it keeps, and handles its own
 * commands (opening, saving, copying, finding, configuring, the download dialog), passing every
 * other command to the catalog window. enabled_ and checked_ mirror what the view shows, so
 * commands can be refused and ticks restored without asking the view. Saving always goes through
 * WriteCatalog, which first brings the catalog back to standard order.
 */
#include "mainwin/TMainWindow.h"

#include "archive/CatalogNames.h"
#include "catfile/CatalogWriter.h"
#include "download/DownloadSelections.h"
#include "mainwin/ConfigureOptions.h"
#include "search/FindDialog.h"
#include "shell/platform/Paths.h"
#include "shell/text/MessageCodes.h"
#include "shell/text/TextIds.h"
#include "shell/ui/CommandIds.h"

namespace shelvo {

namespace {

// Copy puts the entry into a buffer of this size, terminator included.
constexpr std::size_t kCopyBufferSize = 5000;

// Help topics of the commands; commands without one run even in help mode.
int helpTopic(int command) {
    // A nonzero topic makes dispatchCommand open help instead of running the command while help
    // mode is on; 0 lets the command run.
    switch (command) {
        case kCmdOpen:
            return 266;
        case kCmdSave:
            return 267;
        case kCmdSaveAs:
            return 268;
        case kCmdWriteDL:
            return 269;
        case kCmdExit:
            return 271;
        case kCmdCopy:
            return 291;
        case kCmdFind:
            return 272;
        case kCmdSearchAgain:
            return 273;
        case kCmdMarkDownload:
            return 274;
        case kCmdMarkDelete:
            return 275;
        case kCmdConfigure:
            return 276;
        default:
            break;
    }
    // The recent-file, sort and bulk-mark ids are treated as consecutive ranges, each range
    // sharing one topic.
    if (command >= kCmdRecent1 && command <= kCmdRecent4) return 270;
    if (command >= kCmdSortStandard && command <= kCmdSortLibrary) return 292;
    if (command >= kCmdMarkDuplicates && command <= kCmdClearDeleteMarks) return 293;
    return 0;
}

// The Help menu's commands open their topic whether or not help mode is on.
int alwaysTopic(int command) {
    switch (command) {
        case kCmdHelpIndex:
            return 256;
        case kCmdHelpKeyboard:
            return 277;
        case kCmdHelpCommands:
            return 283;
        case kCmdHelpProcedures:
            return 288;
        default:
            return 0;
    }
}

// The commands EnableCatalogCommands switches.
constexpr int kCatalogCommands[] = {kCmdSave,         kCmdSaveAs,       kCmdCopy,
                                    kCmdFind,         kCmdSearchAgain,  kCmdMarkDownload,
                                    kCmdMarkDelete,   kCmdSortStandard, kCmdSortDate,
                                    kCmdSortFilename, kCmdSortLibrary};
// The bulk mark commands, switched with them.
constexpr int kBulkMarkCommands[] = {kCmdMarkDuplicates, kCmdMarkSuperseded, kCmdClearDeleteMarks};

// Action-bar buttons that need a catalog with entries.
constexpr int kEntryButtons[] = {kCmdCopy,         kCmdFind,        kCmdSearchAgain, kCmdMarkDelete,
                                 kCmdMarkDownload, kCmdFirstEntry,  kCmdPrevSession, kCmdPageUp,
                                 kCmdPageDown,     kCmdNextSession, kCmdLastEntry};

}  // namespace

// The current directory is captured here, before SetupWindow moves into the catalog directory;
// setCommandLine resolves relative names against it.
TMainWindow::TMainWindow(Host& host, View& view, Dialogs& dialogs, FileSystem& fs)
    : settings_(fs),
      host_(host),
      view_(view),
      dialogs_(dialogs),
      fs_(fs),
      reporter_(host),
      catWindow_(*this),
      startDirectory_(fs.currentDirectory()) {}

// ---- Start-up and closing -----------------------------------------------------------------

std::vector<StatusItemLayout> TMainWindow::statusBarLayout() {
    // Built from the loaded texts on each call; SetupWindow shows each item's initial text at its
    // box and place.
    std::string separator = LoadText(kTxtOfSeparator);
    std::string count = LoadText(kTxtCountSample);
    std::string zero = LoadText(kTxtZero);
    return {
        {0, 0, LoadText(kTxtCountLabel), 0, LoadText(kTxtCountLabel)},
        {0, 1, count, 2, zero},
        {0, 2, separator, 1, separator},
        {0, 3, count, 0, zero},
        {1, 0, LoadText(kTxtLibraryLabel), 0, LoadText(kTxtLibraryLabel)},
        {1, 1, LoadText(kTxtLibrarySample), 0, ""},
        {2, 0, LoadText(kTxtSessionLabel), 0, LoadText(kTxtSessionLabel)},
        {2, 1, count, 2, zero},
        {2, 2, separator, 1, separator},
        {2, 3, count, 0, zero},
        {3, 1, LoadText(kTxtWideSample), 0, ""},
    };
}

void TMainWindow::SetupWindow() {
    CurrentFile.clear();
    // The download record starts empty and then lives for the whole session, so Configure and the
    // download dialog both work on the same record.
    downloadRecord_ = {};
    settings_.ReadWindowSettings(host_, view_);
    settings_.ReadStartupSettings(host_);
    settings_.StartingUp = false;
    for (const StatusItemLayout& item : statusBarLayout()) {
        view_.setStatusText(item.box, item.item, item.initial);
    }
    // A missing catalog directory is no reason to stop: the program starts where it is.
    if (!settings_.Record.CatalogDir.empty()) fs_.changeDirectory(settings_.Record.CatalogDir);
    // No catalog is loaded yet, so the catalog commands start grayed.
    EnableCatalogCommands(false);
    catWindow_.SearchSettings = ReadSearchSettings(settings_.profile());
    buildRecentMenu();
    view_.setTitle(LoadText(kTxtCaption));
}

void TMainWindow::setCommandLine(const std::vector<std::string>& arguments) {
    CommandLine.clear();
    for (const std::string& argument : arguments) {
        // Arguments are joined with single blanks, so a name the shell split into "my" and
        // "cat.dow" becomes "my cat.dow" again.
        if (!CommandLine.empty()) CommandLine += ' ';
        CommandLine += argument;
    }
    // Start-up moves into the catalog directory, so a relative name given on the command line
    // is taken from the directory the program was started in.
    if (!CommandLine.empty() && CommandLine[0] != '/' && !startDirectory_.empty()) {
        CommandLine = AbsolutePath(CommandLine, startDirectory_);
    }
}

bool TMainWindow::CanClose() {
    // Once closing is agreed, a second call returns at once, without asking the catalog window
    // again or writing the window settings twice.
    if (closeAgreed_) return true;
    // If the catalog window refuses, nothing is written and the window stays open.
    if (!catWindow_.CanClose()) return false;
    settings_.WriteWindowSettings(host_, view_);
    host_.closeHelp();
    closeAgreed_ = true;
    return true;
}

// ---- Settings seen by the catalog window -------------------------------------------------

bool TMainWindow::tapcis() const { return loadedType_.value_or(settings_.Record.TapCIS == 1); }
std::string TMainWindow::sectionDir() const { return settings_.Record.SectionDir; }

void TMainWindow::setCurrentFile(const std::string& path) {
    CurrentFile = path;
    // The title is the caption text with the path appended directly.
    view_.setTitle(std::string(LoadText(kTxtCaption)) + path);
}

// ---- Menu state ------------------------------------------------------------------------

void TMainWindow::setMenuEnabled(int command, bool enabled) {
    // The stored state is what isEnabled reads, so a grayed command is refused even when it
    // arrives from a key.
    enabled_[command] = enabled;
    view_.setMenuEnabled(command, enabled);
}

void TMainWindow::setMenuChecked(int command, bool checked) {
    checked_[command] = checked;
    view_.setMenuChecked(command, checked);
}

bool TMainWindow::isEnabled(int command) const {
    auto it = enabled_.find(command);
    // A command that was never switched counts as enabled; in isChecked, one that was never ticked
    // counts as unchecked.
    return it == enabled_.end() || it->second;
}

bool TMainWindow::isChecked(int command) const {
    auto it = checked_.find(command);
    return it != checked_.end() && it->second;
}

void TMainWindow::EnableCatalogCommands(bool enabled) {
    for (int command : kCatalogCommands) setMenuEnabled(command, enabled);
    for (int command : kBulkMarkCommands) setMenuEnabled(command, enabled);
    const CatWindowState& state = catWindow_.State;
    // Only marking an entry enables Write D/L; this never does.
    if (state.DownloadCount == 0) setMenuEnabled(kCmdWriteDL, false);
    // The entry buttons follow whether the catalog holds entries, not the enabled argument; Open's
    // button is always on.
    bool entries = !catWindow_.Cat.entries.isEmpty();
    for (int button : kEntryButtons) view_.setButtonEnabled(button, entries);
    view_.setButtonEnabled(kCmdWriteDL, state.DownloadCount > 0);
    view_.setButtonEnabled(kCmdOpen, true);
}

// ---- Recent files ------------------------------------------------------------------------

void TMainWindow::buildRecentMenu() {
    std::vector<RecentFileItem> items;
    // An empty first slot means no recent files, and the menu gets no items. Later empty slots are
    // skipped, but the others keep their number and command, so slot index 2 stays number 3 with
    // kCmdRecent1 + 2.
    if (!RecentFiles[0].empty()) {
        for (std::size_t n = 0; n < RecentFiles.size(); ++n) {
            if (RecentFiles[n].empty()) continue;
            const int place = static_cast<int>(n);
            items.push_back({kCmdRecent1 + place, place + 1, RecentFiles[n]});
        }
    }
    // The file-list command is grayed whenever the menu is rebuilt.
    setMenuEnabled(kCmdFileList, false);
    view_.setRecentFileItems(items);
}

void TMainWindow::AddRecentFile() {
    // Paths keep their case on this system, so places compare exactly and nothing is
    // lower-cased on the way down the list.
    const std::string& file = CurrentFile;
    // Move to front: a file already listed leaves its own slot, and any other file pushes the last
    // one off. [A,B,C,D] with C gives [C,A,B,D]; with E it gives [E,A,B,C].
    std::size_t place = RecentFiles.size() - 1;
    for (std::size_t k = 0; k < RecentFiles.size(); ++k) {
        if (RecentFiles[k] == file) {
            place = k;
            break;
        }
    }
    for (std::size_t k = place; k > 0; --k) RecentFiles[k] = RecentFiles[k - 1];
    RecentFiles[0] = file;
    buildRecentMenu();
}

bool TMainWindow::ShowArchiveEntry(const std::string& path, std::int32_t seq) {
    // Compared through sameFile rather than as text, so two paths that sameFile treats as one file
    // do not load the catalog again.
    auto loaded = [&] { return !CurrentFile.empty() && fs_.sameFile(CurrentFile, path); };
    if (!loaded()) {
        catWindow_.OpenCatalog(path, CatalogTypeFromName(path));
        // If the catalog still is not loaded after the attempt, the caller gets false.
        if (!loaded()) return false;
    }
    const TCatObjArray& entries = catWindow_.Cat.entries;
    for (std::int32_t i = 0; i < entries.count(); ++i) {
        // The first entry with that sequence number becomes current; if none has it, the result is
        // false.
        if (entries.at(i)->SeqNo == seq) {
            catWindow_.setCurrent(i);
            return true;
        }
    }
    return false;
}

void TMainWindow::openRecent(int place) {
    const std::string path = RecentFiles[static_cast<std::size_t>(place)];
    if (path.empty()) return;
    catWindow_.OpenCatalog(path);
}

// ---- Commands ----------------------------------------------------------------------------

bool TMainWindow::dispatchHelp(int command) {
    // HelpMode lasts for this one command: dispatchCommand reads it and clears it.
    HelpMode = 1;
    return dispatch(command);
}

bool TMainWindow::dispatch(int command) {
    const bool done = dispatchCommand(command);
    // Ticks are corrected after every dispatched command, whatever the command did.
    showCheckMark(command, done);
    return done;
}

// A checkable menu item flips its own tick when chosen, before the command runs; only the
// item chosen flips. Whatever the command then did, the ticks shown are core's: the sort
// items always follow the order shown (refused, already shown, or sorted), and a mark item
// that did not run gets its tick back (one that ran has shown its own).
void TMainWindow::showCheckMark(int command, bool done) {
    if (command >= kCmdSortStandard && command <= kCmdSortLibrary) {
        // Every sort item is ticked from SortOrder, so with order 2 only the third item shows a
        // tick.
        for (int order = 0; order <= kCmdSortLibrary - kCmdSortStandard; ++order) {
            setMenuChecked(kCmdSortStandard + order, order == catWindow_.State.SortOrder);
        }
    } else if (!done && (command == kCmdMarkDownload || command == kCmdMarkDelete)) {
        // The view's tick goes back to the stored state, undoing the flip the menu made on its
        // own.
        view_.setMenuChecked(command, isChecked(command));
    }
}

bool TMainWindow::dispatchCommand(int command) {
    bool help = HelpMode == 1;
    HelpMode = 0;
    // Help menu commands skip both the enabled check and help mode.
    if (int topic = alwaysTopic(command)) {
        openHelpTopic(topic);
        return true;
    }
    // A grayed item cannot be chosen, from the menu or with its key, in help mode or not.
    if (!isEnabled(command)) return false;
    if (help) {
        if (int topic = helpTopic(command)) {
            openHelpTopic(topic);
            // The false means the command did not run, so showCheckMark puts a mark item's tick
            // back.
            return false;
        }
    }
    return runCommand(command);
}

bool TMainWindow::sendCommand(int command) {
    // Runs a command on the window's own behalf: no enabled check, and any pending help mode is
    // dropped.
    HelpMode = 0;
    return runCommand(command);
}

bool TMainWindow::runCommand(int command) {
    switch (command) {
        case kCmdOpen:
            open();
            return true;
        case kCmdSave:
            save();
            return true;
        case kCmdSaveAs:
            saveAs();
            return true;
        case kCmdCopy:
            copy();
            return true;
        case kCmdAbout:
            about();
            return true;
        case kCmdExit:
            if (CanClose()) host_.requestQuit();
            return true;
        case kCmdOpenCommandLine:
            if (!CommandLine.empty()) catWindow_.OpenCatalog(CommandLine);
            return true;
        case kCmdWriteDL:
            openDownloadSelections();
            return true;
        case kCmdFind:
            find();
            return true;
        case kCmdSearchAgain:
            catWindow_.SearchAgain();
            return true;
        case kCmdConfigure:
            RunConfigure(dialogs_, settings_, downloadRecord_, fs_, reporter_, host_);
            return true;
        default:
            break;
    }
    if (command >= kCmdSortStandard && command <= kCmdSortLibrary) {
        catWindow_.SortCommand(static_cast<std::int16_t>(command - kCmdSortStandard));
        return true;
    }
    if (command >= kCmdRecent1 && command <= kCmdRecent4) {
        openRecent(command - kCmdRecent1);
        return true;
    }
    // Everything not handled above goes to the catalog window, whose answer tells whether it ran.
    return catWindow_.HandleCommand(command);
}

void TMainWindow::inform(const std::string& what) {
    host_.messageBox(what, LoadText(kTxtCaption), MsgButtons::Ok, MsgIcon::Information);
}

void TMainWindow::openHelpTopic(int topic) {
    if (!host_.openHelp(topic)) inform("The help book could not be found.");
}

std::string TMainWindow::fileMask() const {
    // The configured type, whatever the catalog loaded was opened as.
    return LoadText(settings_.Record.TapCIS == 1 ? kTxtMaskTapCis : kTxtMaskWinCis);
}

void TMainWindow::open() {
    // The settings are read again so the mask follows the type configured now.
    settings_.ReadStartupSettings(host_);
    FileOpenRecord record;
    record.fileName = fileMask();
    record.currentFile = CurrentFile;
    // Append is offered only when a loaded catalog has entries, and it is used only if the user
    // chose it and it was offered; AppendMode is set before OpenCatalog runs.
    record.appendAllowed = !CurrentFile.empty() && !catWindow_.Cat.entries.isEmpty();
    DialogResult result = dialogs_.runFileOpen(record);
    if (result == DialogResult::CannotCreate) {
        reporter_.ReportMessage(kMsgNoMemory, "");
        return;
    }
    if (result != DialogResult::Ok) return;
    if (record.append && record.appendAllowed) catWindow_.State.AppendMode = 1;
    catWindow_.OpenCatalog(record.fileName);
}

bool TMainWindow::corruptionAllowsSave() {
    if (SuspectedCorruption != 1) return true;
    reporter_.ReportMessage(kMsgSuspectedCorruption, "");
    // Only Cancel and No stop the save; any other answer to the corruption message lets it go on.
    return reporter_.LastAnswer != kAnswerCancel && reporter_.LastAnswer != kAnswerNo;
}

bool TMainWindow::saveCatalog() { return WriteCatalog(CurrentFile); }

bool TMainWindow::WriteCatalog(const std::string& target) {
    CatWindowState& state = catWindow_.State;
    if (state.SortOrder != kSortStandard) {
        // sendCommand skips the enabled check, so the sort runs even while its item is grayed;
        // SortOrder is checked again afterwards because the sort can be refused.
        sendCommand(kCmdSortStandard);
        // Written in another order the sessions would be torn apart; the user has been told
        // why the order could not be restored.
        if (state.SortOrder != kSortStandard) return false;
    }
    // Backups are kept when RetainBackups is nonzero; the type written is the loaded catalog's
    // when known, else the configured one (see tapcis).
    WriterEnv env{host_,
                  reporter_,
                  fs_,
                  tapcis(),
                  settings_.Record.RetainBackups != 0,
                  CurrentFile,
                  state.DeleteCount,
                  SuspectedCorruption};
    env.readStatus = &catWindow_.DiskStatus();
    env.keepBackup = catWindow_.BackupMadeFor(target);
    if (!shelvo::WriteCatalog(catWindow_.Cat, env, target)) return false;
    catWindow_.ShowEntryState();
    // Only after a complete write do the target path and the title become current; a failed write
    // leaves both as they were.
    setCurrentFile(target);
    catWindow_.Saved(CurrentFile, env.retainBackups);
    return true;
}

void TMainWindow::save() {
    if (!corruptionAllowsSave()) return;
    // SaveBusy is 1 for the whole write; the download dialog's environment refers to the same
    // counter.
    catWindow_.State.SaveBusy = 1;
    saveCatalog();
    catWindow_.State.SaveBusy = 0;
}

void TMainWindow::saveAs() {
    FileSaveAsRecord record;
    record.fileName = fileMask();
    DialogResult result = dialogs_.runFileSaveAs(record);
    if (result == DialogResult::CannotCreate) {
        reporter_.ReportMessage(kMsgNoMemory, "");
        return;
    }
    if (result != DialogResult::Ok) return;
    // The corruption question comes after the name is chosen, so a cancelled dialog asks nothing.
    if (!corruptionAllowsSave()) return;
    catWindow_.State.SaveBusy = 1;
    // AddRecentFile reads CurrentFile, which WriteCatalog has just set to the new name; after a
    // failed write the list is untouched.
    if (WriteCatalog(record.fileName)) AddRecentFile();
    catWindow_.State.SaveBusy = 0;
}

void TMainWindow::copy() {
    TCatObject* entry = catWindow_.CurrentEntry();
    if (!entry) return;
    if (!entry->Parsed) entry->Parse();
    // The text is cut to what the buffer holds; a longer entry loses its end, never more.
    constexpr std::size_t limit = kCopyBufferSize - 1;
    std::string text;
    for (int line = 1; line <= 7 && text.size() < limit; ++line) {
        if (!entry->Lines[line]) continue;
        text += entry->Lines[line];
        text += "\r\n";
    }
    if (text.size() > limit) text.resize(limit);
    host_.setClipboardText(text);
}

void TMainWindow::find() {
    FindDialogLogic dialog(catWindow_.SearchSettings, host_, settings_.profile());
    DialogResult result = dialogs_.runFind(dialog);
    // Called before the result is looked at, even when the dialog could not be created.
    catWindow_.SearchSettingsChanged();
    if (result == DialogResult::CannotCreate) {
        reporter_.ReportMessage(kMsgNoMemory, "");
        return;
    }
    // Posted, so the search runs once the dialog has gone from the screen.
    if (result == DialogResult::Ok) view_.postCommand(kCmdSearchAgain);
}

void TMainWindow::about() {
    if (dialogs_.runAbout() == DialogResult::CannotCreate) {
        reporter_.ReportMessage(kMsgNoMemory, "");
    }
}

void TMainWindow::openDownloadSelections() {
    CatWindowState& state = catWindow_.State;
    DownloadEnv env{host_,
                    reporter_,
                    fs_,
                    catWindow_.Cat,
                    settings_.Record,
                    settings_.profile(),
                    CurrentFile,
                    state.SaveBusy,
                    state.DownloadCount,
                    [this] {
                        // Run by the download writers after marks became requests; with no marked
                        // entry left, Write D/L is grayed in both the menu and the action bar.
                        catWindow_.MarksChangedElsewhere();
                        if (catWindow_.State.DownloadCount == 0) {
                            setMenuEnabled(kCmdWriteDL, false);
                            view_.setButtonEnabled(kCmdWriteDL, false);
                        }
                    }};
    // The record belongs to the window, not to the dialog, so the rates Configure copied into it
    // reach the dialog.
    DownloadSelections selections(std::move(env), downloadRecord_);
    // SetupWindow fills the record before the dialog shows it.
    selections.SetupWindow();
    if (dialogs_.runWriteDL(downloadRecord_, selections) == DialogResult::CannotCreate) {
        reporter_.ReportMessage(kMsgNoMemory, "");
    }
}

}  // namespace shelvo
