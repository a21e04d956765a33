/*
 * Lays out and drives the shared file dialog around two pieces of state, dir_ and mask_, which
 * every listing reads. relist fills the file list, when there is one, and the directory list from
 * them. A click on a list entry either puts text in the name box or changes dir_ and lists again.
 * OK hands the typed text to the subclass's check and acts on the returned action: beep, list a
 * new directory and mask, stay open, or accept with the chosen path. files_ stays null without a
 * file list, so each use of it is guarded.
 */
#include "FileDialogBase.h"

#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "QtText.h"

namespace shelvo {

FileDialogBase::FileDialogBase(QWidget* parent, const QString& caption, bool withFileList,
                               const std::string& startDir, const std::string& mask, Host& host)
    : QDialog(parent), host_(host), dir_(startDir), mask_(mask) {
    setWindowTitle(caption);
    // Each box right after its label; the lists below, apart, so a wide list never pushes
    // a box away from its label.
    auto* fields = new QGridLayout;
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("fileName"));
    // As long a path as the command line and the recent files take.
    name_->setMaxLength(kMaxTypedName);
    auto* nameLabel = new QLabel(tr("File&name:"), this);
    nameLabel->setObjectName(QStringLiteral("fileNameLabel"));
    nameLabel->setBuddy(name_);
    dirText_ = new QLabel(this);
    dirText_->setObjectName(QStringLiteral("directoryText"));
    dirText_->setTextFormat(Qt::PlainText);
    dirText_->setMinimumWidth(220);
    fields->addWidget(nameLabel, 0, 0);
    fields->addWidget(name_, 0, 1);
    fields->addWidget(new QLabel(tr("Directory:"), this), 1, 0);
    fields->addWidget(dirText_, 1, 1);
    fields->setColumnStretch(1, 1);

    auto* grid = new QGridLayout;
    dirs_ = new QListWidget(this);
    dirs_->setObjectName(QStringLiteral("directoryList"));
    auto* dirsLabel = new QLabel(tr("&Directories:"), this);
    dirsLabel->setBuddy(dirs_);
    // The directory list takes column 1 when the file list fills column 0, and column 0 otherwise.
    int col = 0;
    if (withFileList) {
        files_ = new QListWidget(this);
        files_->setObjectName(QStringLiteral("fileList"));
        auto* filesLabel = new QLabel(tr("&Files:"), this);
        filesLabel->setBuddy(files_);
        grid->addWidget(filesLabel, 0, 0);
        grid->addWidget(files_, 1, 0);
        col = 1;
        connect(files_, &QListWidget::itemClicked, this, &FileDialogBase::fileClicked);
        // Activating a file (double-click or Enter) copies its name into the box and then runs OK
        // as if it had been pressed.
        connect(files_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
            fileClicked(item);
            okPressed();
        });
    }
    grid->addWidget(dirsLabel, 0, col);
    grid->addWidget(dirs_, 1, col);
    connect(dirs_, &QListWidget::itemClicked, this, &FileDialogBase::dirClicked);
    connect(dirs_, &QListWidget::itemActivated, this, &FileDialogBase::dirActivated);

    auto* form = new QVBoxLayout;
    form->addLayout(fields);
    form->addLayout(grid, 1);

    auto* buttons = new QVBoxLayout;
    ok_ = new QPushButton(tr("OK"), this);
    ok_->setObjectName(QStringLiteral("okButton"));
    ok_->setDefault(true);
    auto* cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    buttons->addWidget(ok_);
    buttons->addWidget(cancel);
    side_ = new QWidget(this);
    side_->setLayout(new QVBoxLayout);
    side_->layout()->setContentsMargins(0, 0, 0, 0);
    buttons->addWidget(side_);
    buttons->addStretch();
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);

    auto* top = new QHBoxLayout(this);
    top->addLayout(form, 1);
    top->addWidget(line);
    top->addLayout(buttons);

    connect(ok_, &QPushButton::clicked, this, &FileDialogBase::okPressed);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // OK is disabled while the box is empty; okPressed also returns early on empty text.
    connect(name_, &QLineEdit::textChanged, this,
            [this](const QString& t) { ok_->setEnabled(!t.isEmpty()); });

    // Setting the mask fires textChanged, so OK's enabled state is set before the first listing.
    name_->setText(fromFileName(mask_));
    relist();
    // Only with a file list: when nothing was listed and the start directory does not exist, the
    // mask widens to "*.*" and the lists are built again.
    if (files_ && files_->count() == 0 && !QDir(fromFileName(dir_)).exists()) {
        mask_ = "*.*";
        relist();
    }
    selectName();
}

void FileDialogBase::relist() {
    QDir dir(fromFileName(dir_));
    dirText_->setText(QDir::toNativeSeparators(dir.absolutePath()));
    // Hidden or not is core's rule, the same for files and directories; the listing asks
    // for every entry so that rule alone decides.
    if (files_) {
        files_->clear();
        const QStringList names =
            dir.entryList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
        for (const QString& n : names) {
            const std::string name = toFileName(n);
            // A file is listed only when both ListedInDialog and MatchesMask accept its name.
            if (ListedInDialog(name) && MatchesMask(name, mask_)) files_->addItem(n);
        }
    }
    dirs_->clear();
    QStringList subdirs =
        dir.entryList(QDir::Dirs | QDir::NoDot | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    // NoDot drops "." but keeps ".."; at a root ".." is removed as well, so the list offers no way
    // above it.
    if (dir.isRoot()) subdirs.removeAll(QStringLiteral(".."));
    for (const QString& d : subdirs) {
        // The brackets mark directories, and directoryName strips them again.
        if (ListedInDialog(toFileName(d))) dirs_->addItem(QStringLiteral("[%1]").arg(d));
    }
}

void FileDialogBase::showListing() {
    relist();
    name_->setText(fromFileName(mask_));
    selectName();
}

void FileDialogBase::selectName() {
    name_->setFocus();
    name_->selectAll();
}

void FileDialogBase::fileClicked(QListWidgetItem* item) {
    if (item) name_->setText(item->text());
}

namespace {
// The directory list shows "[name]".
QString directoryName(const QListWidgetItem* item) {
    // Drops the first and last characters: "[docs]" gives "docs".
    return item->text().mid(1, item->text().size() - 2);
}
}  // namespace

void FileDialogBase::dirClicked(QListWidgetItem* item) {
    if (item) name_->setText(directoryName(item) + QLatin1Char('/') + fromFileName(mask_));
}

void FileDialogBase::dirActivated(QListWidgetItem* item) {
    if (!item) return;
    // cleanPath folds ".." away: "/home/a" joined with ".." becomes "/home".
    dir_ = toFileName(QDir::cleanPath(fromFileName(dir_) + QLatin1Char('/') + directoryName(item)));
    showListing();
}

void FileDialogBase::okPressed() {
    // OK while the directory list has the focus opens the highlighted directory.
    if (dirs_->hasFocus() && dirs_->currentItem()) {
        dirActivated(dirs_->currentItem());
        return;
    }
    if (name_->text().isEmpty()) return;
    FileOkResult r = check(toFileName(name_->text()));
    switch (r.action) {
        case FileOkAction::Invalid:
            // Invalid: beep, then select the name for retyping.
            host_.beep(MsgIcon::Exclamation);
            selectName();
            break;
        case FileOkAction::Refresh:
            // Refresh: check supplied the directory and mask to list next.
            dir_ = r.directory;
            mask_ = r.mask;
            showListing();
            break;
        case FileOkAction::StayOpen:
            selectName();
            break;
        case FileOkAction::Accept:
            // chosen_ is set before accept, so chosenPath is ready when exec returns.
            chosen_ = r.path;
            accept();
            break;
    }
}

}  // namespace shelvo
