#pragma once

#include <QDialog>
#include <string>

#include "mainwin/FileDialogLogic.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace shelvo {

// What the File Open and File Save As dialogs share: the file-name box, the directory shown,
// the list of matching files (Open only), the list of directories, OK and Cancel. What OK does
// with the typed text is decided in core; this class only lists and presents.
class FileDialogBase : public QDialog {
    Q_OBJECT
public:
    // The longest text the name box takes: far beyond any path this system opens.
    static constexpr int kMaxTypedName = 4096;

    // Lists startDir with the mask; a mask that lists nothing usable falls back to "*.*".
    FileDialogBase(QWidget* parent, const QString& caption, bool withFileList,
                   const std::string& startDir, const std::string& mask, Host& host);

    // The chosen full path once the dialog ended with OK.
    const std::string& chosenPath() const { return chosen_; }
    const std::string& directory() const { return dir_; }
    const std::string& mask() const { return mask_; }
    QLineEdit* nameBox() const { return name_; }

protected:
    virtual FileOkResult check(const std::string& typed) = 0;
    void relist();
    // Lists dir_ with mask_ again and offers the mask, selected, in the name box.
    void showListing();
    void selectName();
    // Room for the Open dialog's extras right of the buttons.
    QWidget* sideArea() const { return side_; }
    Host& host() const { return host_; }

    QListWidget* files_ = nullptr;

private slots:
    void okPressed();

private:
    void fileClicked(QListWidgetItem* item);
    void dirClicked(QListWidgetItem* item);
    void dirActivated(QListWidgetItem* item);

    Host& host_;
    QLineEdit* name_;
    QLabel* dirText_;
    QListWidget* dirs_;
    QPushButton* ok_;
    QWidget* side_;
    std::string dir_;
    std::string mask_;
    std::string chosen_;
};

}  // namespace shelvo
