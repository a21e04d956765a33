#pragma once

#include "FileDialogBase.h"

namespace shelvo {

// "File Save As": chooses the name to write the catalog to, guarding existing files.
class TFileSaveAsDialog : public FileDialogBase {
    Q_OBJECT
public:
    static constexpr int kDialogId = 32513;

    TFileSaveAsDialog(QWidget* parent, const std::string& mask, const std::string& startDir,
                      FileSystem& fs, Host& host);

protected:
    FileOkResult check(const std::string& typed) override;

private:
    FileSystem& fs_;
};

}  // namespace shelvo
