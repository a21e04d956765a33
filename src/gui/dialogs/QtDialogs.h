#pragma once

#include <QPointer>
#include <QWidget>

#include "shell/platform/FileSystem.h"
#include "shell/text/Messages.h"
#include "shell/ui/Dialogs.h"
#include "shell/ui/Host.h"

namespace shelvo {

// The modal dialogs core runs, as Qt windows over one owner (the main window): each run
// builds its dialog from the exchange record, shows it modally and writes the answer back.
// Every dialog of the program is reached through here, so the main window keeps only its
// menus, keys and the View.
class QtDialogs : public Dialogs {
public:
    QtDialogs(QWidget* owner, FileSystem& fs, Host& host);

    // The reporter lives in core, which is made after this layer (core takes the dialogs at
    // construction); it must be set before the first dialog runs.
    void setReporter(MessageReporter& reporter) { reporter_ = &reporter; }

    DialogResult runFileOpen(FileOpenRecord& record) override;
    DialogResult runFileSaveAs(FileSaveAsRecord& record) override;
    DialogResult runAbout() override;
    DialogResult runWriteDL(DownloadRecord& record, WriteDLActions& actions) override;
    DialogResult runConfiguration(TSettings& record, OptDialogActions& actions) override;
    DialogResult runFind(FindDialogActions& logic) override;

private:
    QPointer<QWidget> owner_;
    FileSystem& fs_;
    Host& host_;
    MessageReporter* reporter_ = nullptr;
};

}  // namespace shelvo
