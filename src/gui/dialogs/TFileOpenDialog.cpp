/*
 * Extends the shared file dialog with an Append box in its side area and preselects the loaded
 * catalog in the file list. check passes the typed text, the current directory and mask, the file
 * system and the reporter to FileOpenOk, which decides what OK does.
 */
#include "TFileOpenDialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

#include "QtText.h"
#include "shell/platform/Paths.h"

namespace shelvo {

TFileOpenDialog::TFileOpenDialog(QWidget* parent, const FileOpenRecord& record,
                                 const std::string& startDir, FileSystem& fs,
                                 MessageReporter& reporter, Host& host)
    : FileDialogBase(parent, QStringLiteral("File Open"), true, startDir, record.fileName, host),
      fs_(fs),
      reporter_(reporter) {
    setObjectName(QStringLiteral("fileOpenDialog"));
    auto* frame = new QGroupBox(sideArea());
    auto* layout = new QVBoxLayout(frame);
    append_ = new QCheckBox(tr("Append"), frame);
    append_->setObjectName(QStringLiteral("appendBox"));
    append_->setChecked(false);
    // Append always starts unticked and stays disabled when the record does not allow appending.
    append_->setEnabled(record.appendAllowed);
    layout->addWidget(append_);
    sideArea()->layout()->addWidget(frame);

    // The loaded catalog is selected in the list and offered in the box.
    if (!record.currentFile.empty()) {
        const QString part =
            fromFileName(record.currentFile.substr(FileNamePart(record.currentFile)));
        for (int i = 0; i < files_->count(); ++i) {
            // The match is a case-insensitive prefix test, and the first matching row wins.
            if (files_->item(i)->text().startsWith(part, Qt::CaseInsensitive)) {
                files_->setCurrentRow(i);
                nameBox()->setText(part);
                selectName();
                break;
            }
        }
    }
}

// A disabled box counts as unticked even if it is checked.
bool TFileOpenDialog::appendTicked() const { return append_->isEnabled() && append_->isChecked(); }

FileOkResult TFileOpenDialog::check(const std::string& typed) {
    return FileOpenOk(typed, directory(), mask(), fs_, reporter_);
}

}  // namespace shelvo
