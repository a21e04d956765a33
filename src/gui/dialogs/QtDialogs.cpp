/*
 * Runs each dialog by building it on the stack over owner_, running exec, and copying results into
 * the record only when exec returns Accepted. Each run wraps construction and exec in a try that
 * turns std::bad_alloc into CannotCreate. File Open also needs the reporter from setReporter;
 * without it, it returns CannotCreate and builds nothing.
 */
#include "dialogs/QtDialogs.h"

#include <new>

#include "dialogs/TAboutDialog.h"
#include "dialogs/TFileOpenDialog.h"
#include "dialogs/TFileSaveAsDialog.h"
#include "dialogs/TOptDialog.h"
#include "dialogs/TSearchDialog.h"
#include "dialogs/TWriteDLDialog.h"

namespace shelvo {

QtDialogs::QtDialogs(QWidget* owner, FileSystem& fs, Host& host)
    : owner_(owner), fs_(fs), host_(host) {}

// A dialog that cannot be built is reported by core as a memory shortage; nothing else here
// throws.
DialogResult QtDialogs::runFileOpen(FileOpenRecord& record) {
    // Unwired, the dialog could not report a missing file: it does not appear.
    if (!reporter_) return DialogResult::CannotCreate;
    try {
        // The listing starts in the file system's current directory.
        TFileOpenDialog dialog(owner_, record, fs_.currentDirectory(), fs_, *reporter_, host_);
        if (dialog.exec() != QDialog::Accepted) return DialogResult::Cancel;
        // On Cancel the record keeps its old name and append flag.
        record.fileName = dialog.chosenPath();
        record.append = dialog.appendTicked();
        return DialogResult::Ok;
    } catch (const std::bad_alloc&) {
        return DialogResult::CannotCreate;
    }
}

DialogResult QtDialogs::runFileSaveAs(FileSaveAsRecord& record) {
    try {
        TFileSaveAsDialog dialog(owner_, record.fileName, fs_.currentDirectory(), fs_, host_);
        if (dialog.exec() != QDialog::Accepted) return DialogResult::Cancel;
        record.fileName = dialog.chosenPath();
        return DialogResult::Ok;
    } catch (const std::bad_alloc&) {
        return DialogResult::CannotCreate;
    }
}

DialogResult QtDialogs::runAbout() {
    try {
        TAboutDialog dialog(owner_);
        // The About box's answer is ignored: it returns Ok whenever it could be built.
        dialog.exec();
        return DialogResult::Ok;
    } catch (const std::bad_alloc&) {
        return DialogResult::CannotCreate;
    }
}

DialogResult QtDialogs::runWriteDL(DownloadRecord& record, WriteDLActions& actions) {
    try {
        // This dialog, Configuration and Find act through their record and actions objects; here
        // only accept or reject becomes Ok or Cancel.
        TWriteDLDialog dialog(owner_, record, actions);
        return dialog.exec() == QDialog::Accepted ? DialogResult::Ok : DialogResult::Cancel;
    } catch (const std::bad_alloc&) {
        return DialogResult::CannotCreate;
    }
}

DialogResult QtDialogs::runConfiguration(TSettings& record, OptDialogActions& actions) {
    try {
        TOptDialog dialog(owner_, record, actions);
        return dialog.exec() == QDialog::Accepted ? DialogResult::Ok : DialogResult::Cancel;
    } catch (const std::bad_alloc&) {
        return DialogResult::CannotCreate;
    }
}

DialogResult QtDialogs::runFind(FindDialogActions& logic) {
    try {
        TSearchDialog dialog(owner_, logic);
        return dialog.exec() == QDialog::Accepted ? DialogResult::Ok : DialogResult::Cancel;
    } catch (const std::bad_alloc&) {
        return DialogResult::CannotCreate;
    }
}

}  // namespace shelvo
