#include "TOptDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "DialogUnits.h"
#include "QtText.h"

namespace shelvo {

namespace {

// The dialog's size in dialog units: the controls reach to 144 + 10 down and 131 across.
constexpr int kWidth = 136;
constexpr int kHeight = 162;

}  // namespace

TOptDialog::TOptDialog(QWidget* parent, TSettings& record, OptDialogActions& actions)
    : QDialog(parent), record_(record), actions_(actions) {
    setObjectName(QStringLiteral("optDialog"));
    setWindowTitle(QStringLiteral("-- Configuration --"));
    // Modal to the main window only: the help window that Help opens is a window of its own
    // and must stay readable, scrollable and closable while this dialog waits.
    setWindowModality(Qt::WindowModal);
    const DialogUnits du(font());
    setFixedSize(du.size(kWidth, kHeight));

    auto frame = [&](const QString& title, int l, int t, int w, int h) {
        auto* box = new QGroupBox(title, this);
        box->setGeometry(du.rect(l, t, w, h));
        box->lower();
    };
    auto label = [&](const QString& text, int l, int t, int w) {
        auto* lab = new QLabel(text, this);
        lab->setGeometry(du.rect(l, t, w, 10));
        return lab;
    };
    frame(tr("Catalog Type"), 5, 5, 126, 25);
    frame(tr("Directories"), 5, 35, 126, 43);
    frame(tr("Download Information"), 5, 83, 82, 43);
    frame(tr("Options"), 5, 131, 82, 26);

    tapcis_ = new QRadioButton(QStringLiteral("TapCIS"), this);
    tapcis_->setObjectName(QStringLiteral("tapcisRadio"));
    tapcis_->setGeometry(du.rect(8, 17, 37, 10));
    wincis_ = new QRadioButton(QStringLiteral("WinCIS"), this);
    wincis_->setObjectName(QStringLiteral("wincisRadio"));
    wincis_->setGeometry(du.rect(87, 17, 37, 10));
    auto* group = new QButtonGroup(this);
    group->addButton(tapcis_);
    group->addButton(wincis_);

    label(QStringLiteral("*.CAT; *.LBR :"), 10, 51, 48);
    catalogDir_ = edit(kCtlCatalogDir, 58, 49, 70, kDirLength, "catalogDirEdit");
    label(QStringLiteral("*.SEC :"), 10, 64, 48);
    sectionDir_ = edit(kCtlSectionDir, 58, 62, 70, kDirLength, "sectionDirEdit");
    // Empty is a valid choice for both: each catalog's own directory.
    catalogDir_->setPlaceholderText(tr("beside the catalog"));
    sectionDir_->setPlaceholderText(tr("beside the catalog"));
    label(tr("Char/Sec:"), 8, 99, 36);
    charPerSec_ = edit(3732, 44, 97, 28, kRateLength, "charPerSecEdit");
    label(tr("$/Hr:"), 8, 111, 36);
    costPerHour_ = edit(3733, 44, 110, 28, kRateLength, "costPerHourEdit");

    retain_ = new QCheckBox(tr("Retain backups"), this);
    retain_->setObjectName(QStringLiteral("retainBackupsCheck"));
    retain_->setGeometry(du.rect(10, 144, 70, 10));

    auto button = [&](const QString& text, int top, const char* name) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(du.rect(97, top, 32, 20));
        return b;
    };
    QPushButton* ok = button(tr("OK"), 86, "okButton");
    ok->setDefault(true);
    QPushButton* cancel = button(tr("Cancel"), 111, "cancelButton");
    QPushButton* help = button(tr("Help"), 136, "helpButton");
    connect(ok, &QPushButton::clicked, this, &TOptDialog::okPressed);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The help takes the keyboard until it is closed; back in the dialog, Enter is OK, not
    // another Help: a click does not move the focus to the button.
    help->setAutoDefault(false);
    help->setFocusPolicy(Qt::TabFocus);
    connect(help, &QPushButton::clicked, this, [this, help, ok] {
        actions_.Help();
        if (!focusWidget() || focusWidget() == help) ok->setFocus();
    });

    // Set up: the controls take their values from the record.
    tapcis_->setChecked(record_.TapCIS == 1);
    wincis_->setChecked(record_.TapCIS != 1);
    catalogDir_->setText(fromFileName(record_.CatalogDir));
    sectionDir_->setText(fromFileName(record_.SectionDir));
    // A long path shows its beginning, as a person reads it, not its last characters.
    catalogDir_->setCursorPosition(0);
    sectionDir_->setCursorPosition(0);
    charPerSec_->setText(fromProgramText(record_.CharPerSec));
    costPerHour_->setText(fromProgramText(record_.CostPerHour));
    retain_->setChecked(record_.RetainBackups != 0);
}

QLineEdit* TOptDialog::edit(int id, int left, int top, int width, int maxLength, const char* name) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QLatin1String(name));
    e->setProperty("controlId", id);
    e->setMaxLength(maxLength);
    e->setGeometry(DialogUnits(font()).rect(left, top, width, 12));
    return e;
}

void TOptDialog::exchangeFromControls() {
    record_.TapCIS = tapcis_->isChecked() ? 1 : 0;
    record_.WinCIS = record_.TapCIS == 1 ? 0 : 1;
    record_.SectionDir = toFileName(sectionDir_->text());
    record_.CatalogDir = toFileName(catalogDir_->text());
    record_.RetainBackups = retain_->isChecked() ? 1 : 0;
    record_.CharPerSec = toProgramText(charPerSec_->text());
    record_.CostPerHour = toProgramText(costPerHour_->text());
}

void TOptDialog::okPressed() {
    exchangeFromControls();
    const int refused = actions_.Ok();
    if (refused == 0) {
        accept();
        return;
    }
    QLineEdit* box = refused == kCtlSectionDir ? sectionDir_ : catalogDir_;
    box->setFocus();
    box->selectAll();
}

}  // namespace shelvo
