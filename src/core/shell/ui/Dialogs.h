#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "shell/settings/Settings.h"
#include "shell/ui/SearchRecord.h"

namespace shelvo {

// How a modal dialog ended. CannotCreate means the dialog never appeared (the caller reports
// the memory shortage); it is not an answer of the user.
enum class DialogResult { Ok, Cancel, CannotCreate };

// Exchange record of the File Open dialog.
struct FileOpenRecord {
    // In: the initial file name (the mask "*.cat" or "*.lbr"). Out on Ok: the chosen path,
    // in the case the user or the file system gave it.
    std::string fileName;
    // In: the loaded catalog's path, empty when none is loaded; the dialog selects the file
    // of that name in its list when it is there.
    std::string currentFile;
    // In: whether "Append" may be ticked (a catalog with entries is loaded).
    bool appendAllowed = false;
    // Out on Ok: "Append" was ticked. The box always starts clear.
    bool append = false;
};

// Exchange record of the File Save As dialog.
struct FileSaveAsRecord {
    // In: the initial file name (the mask). Out on Ok: the chosen path.
    std::string fileName;
};

// The lines of a list box and which of them are selected (indices into lines, ascending).
struct ListLines {
    std::vector<std::string> lines;
    std::vector<std::size_t> selected;
};

// Exchange record of the Download File Selections dialog. The main window keeps it between
// runs; the dialog shows it when it opens and after every action, and writes the lists'
// selections and the boxes' ticks back into it before an action.
struct DownloadRecord {
    std::string ScriptNameText;  // the file OK writes, as shown under "DL Script"
    ListLines DownloadLines;     // the files to request, sorted without regard to case
    ListLines RejectedLines;     // the files moved to "Reject Download"
    std::string CharPerSecText;  // transfer rate, characters per second
    std::string CostPerHourText;
    std::string MinutesText;  // estimated whole minutes
    std::string CostText;     // estimated cost in dollars, "%4.2f"
    std::int16_t MslFormat = 0;
    std::int16_t Logoff = 0;
};

// What the Download File Selections dialog's controls do. Core decides; the dialog writes its
// state into the record, calls one of these, and shows the record again.
class WriteDLActions {
public:
    virtual ~WriteDLActions() = default;
    virtual bool MslFormatEnabled() const = 0;
    virtual bool LogoffEnabled() const = 0;
    // "-->": the selected lines of DownloadLines go to RejectedLines; "<--" back again.
    virtual void MoveToRejected() = 0;
    virtual void MoveToDownload() = 0;
    // "&MSL Format" was clicked; MslFormat holds the box's new state.
    virtual void MslFormatClicked() = 0;
    // OK: writes the request; true when the dialog may close, false to stay open.
    virtual bool Ok() = 0;
};

// What the Configuration dialog's buttons do; the dialog edits the settings record itself.
class OptDialogActions {
public:
    virtual ~OptDialogActions() = default;
    // OK with the record as the controls hold it: 0 when the dialog may close, otherwise the
    // id of the edit box (3731 catalog directory, 3730 section directory) whose text is to
    // be selected while the dialog stays open.
    virtual int Ok() = 0;
    virtual void Help() = 0;
};

// What the Find dialog's buttons do. The decisions live with the search, a layer above; the
// dialog is handed them through this record.
class FindDialogActions {
public:
    virtual ~FindDialogActions() = default;
    // What the controls show when the dialog opens.
    virtual const SearchSettings& settings() const = 0;
    // "&Search" with the controls' values: 0 when the dialog may close, otherwise the control
    // to give the focus (a box has been shown). The controls' SearchString is the text as
    // typed, in UTF-8; the actions turn it into the program's Windows-1252.
    virtual int PressSearch(const SearchSettings& controls) = 0;
    // "S&ave Default" with the controls' values; the dialog stays open.
    virtual void PressSaveDefault(const SearchSettings& controls) = 0;
};

// Control ids of the Configuration dialog that OK may point back to.
constexpr int kCtlSectionDir = 3730;
constexpr int kCtlCatalogDir = 3731;

// The modal dialogs core runs. The Qt layer implements them; tests script them. What OK does
// with the typed text is decided in core (FileDialogLogic), so a dialog only presents it.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    virtual DialogResult runFileOpen(FileOpenRecord& record) = 0;
    virtual DialogResult runFileSaveAs(FileSaveAsRecord& record) = 0;
    // The About box; its only answer is Ok.
    virtual DialogResult runAbout() = 0;
    // Download File Selections: Ok once actions.Ok() let it close, Cancel otherwise.
    virtual DialogResult runWriteDL(DownloadRecord& record, WriteDLActions& actions) = 0;
    // Configuration: Ok once actions.Ok() gave 0; the record then holds what was typed.
    virtual DialogResult runConfiguration(TSettings& record, OptDialogActions& actions) = 0;
    // The Find dialog: its controls start from dialog.settings(), its buttons call dialog's
    // Press operations; Ok when it closed with "&Search".
    virtual DialogResult runFind(FindDialogActions& dialog) = 0;
};

}  // namespace shelvo
