/*
 * Save As uses the shared dialog without a file list, with the record's name as the mask, and
 * hands OK's text to FileSaveAsOk.
 */
#include "TFileSaveAsDialog.h"

namespace shelvo {

TFileSaveAsDialog::TFileSaveAsDialog(QWidget* parent, const std::string& mask,
                                     const std::string& startDir, FileSystem& fs, Host& host)
    : FileDialogBase(parent, QStringLiteral("File Save As"), false, startDir, mask, host), fs_(fs) {
    setObjectName(QStringLiteral("fileSaveAsDialog"));
}

FileOkResult TFileSaveAsDialog::check(const std::string& typed) {
    return FileSaveAsOk(typed, directory(), mask(), fs_, host());
}

}  // namespace shelvo
