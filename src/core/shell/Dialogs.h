#pragma once

#include <string>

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

// The modal dialogs core runs. The Qt layer implements them; tests script them. What OK does
// with the typed text is decided in core (FileDialogLogic), so a dialog only presents it.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    virtual DialogResult runFileOpen(FileOpenRecord& record) = 0;
    virtual DialogResult runFileSaveAs(FileSaveAsRecord& record) = 0;
    // The About box; its only answer is Ok.
    virtual DialogResult runAbout() = 0;
};

}  // namespace shelvo
