#pragma once

#include "FileDialogBase.h"
#include "shell/ui/Dialogs.h"

namespace shelvo {

// "File Open": chooses an existing catalog, and may append it to the loaded one.
class TFileOpenDialog : public FileDialogBase {
    Q_OBJECT
public:
    static constexpr int kDialogId = 32512;
    static constexpr int kAppendId = 4096;

    TFileOpenDialog(QWidget* parent, const FileOpenRecord& record, const std::string& startDir,
                    FileSystem& fs, MessageReporter& reporter, Host& host);

    bool appendTicked() const;
    QCheckBox* appendBox() const { return append_; }

protected:
    FileOkResult check(const std::string& typed) override;

private:
    FileSystem& fs_;
    MessageReporter& reporter_;
    QCheckBox* append_;
};

}  // namespace shelvo
