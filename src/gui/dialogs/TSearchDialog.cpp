/*
 * Builds the Find dialog at fixed dialog-unit positions, fills its controls from the settings held
 * by FindDialogActions, and passes each button press back to that object. Each control is named
 * "control<id>" when placed, and control(id) maps the same ids back to widgets, so the id that the
 * logic returns from a search can be turned into a widget to focus. The recessed frames are drawn
 * first and pushed to the back. The direction, Match Case and Highlight controls are narrowed to
 * their frames only after everything is placed. The settings are loaded once the layout is fixed.
 */
#include "dialogs/TSearchDialog.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

#include "QtText.h"
#include "dialogs/DialogUnits.h"

namespace shelvo {

namespace {

// Converts the dialog-unit rectangle through du and names the widget after its id, so id 1 becomes
// "control1". It returns the same pointer, which lets creation, placement and the member
// assignment happen in one expression.
template <typename W>
W* place(W* widget, const DialogUnits& du, int x, int y, int w, int h, int id) {
    widget->setGeometry(du.rect(x, y, w, h));
    widget->setObjectName(QStringLiteral("control%1").arg(id));
    return widget;
}

// The recessed frames around the groups; they only draw. An etched box rather than a sunken
// panel: a panel's right and bottom edges are in the light colour, which vanishes against
// the dialog's face.
QFrame* frame(QWidget* parent, const DialogUnits& du, int x, int y, int w, int h,
              const char* name) {
    auto* f = new QFrame(parent);
    f->setObjectName(QLatin1String(name));
    f->setFrameShape(QFrame::Box);
    f->setFrameShadow(QFrame::Sunken);
    f->setGeometry(du.rect(x, y, w, h));
    // The frames are created before the controls they surround, and lowering keeps them beneath
    // those controls in the stacking order so they do not paint over them.
    f->lower();
    return f;
}

// Keeps a control clear of its frame's right edge, taking no more room than its text needs.
void fitInside(QWidget* control, const QFrame* frame) {
    // Sets the last pixel column the control may reach, 2 pixels inside the frame's border. For
    // example, a frame whose right edge is 200 with a frameWidth of 1 gives 197, so a control at x
    // 150 gets at most 48 pixels, or its size hint if that is smaller; std::max keeps the width at
    // least 1 when the control starts past the limit.
    const int right = frame->geometry().right() - frame->frameWidth() - 2;
    const int width = std::min(control->sizeHint().width(), right - control->x() + 1);
    control->resize(std::max(1, width), control->height());
}

// With a buddy, the "&" letter in the label's text moves focus to that control: "Find &What:" with
// Alt+W focuses the edit field.
QLabel* label(QWidget* parent, const DialogUnits& du, const QString& text, int x, int y, int w,
              int h, QWidget* buddy = nullptr) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(du.rect(x, y, w, h));
    if (buddy) l->setBuddy(buddy);
    return l;
}

}  // namespace

TSearchDialog::TSearchDialog(QWidget* parent, FindDialogActions& logic)
    : QDialog(parent), logic_(logic) {
    setObjectName(QStringLiteral("findDialog"));
    setWindowTitle(QStringLiteral("Find"));
    // Every coordinate below is in dialog units and is turned into pixels for this font by du.
    const DialogUnits du(font());

    frame(this, du, 47, 3, 91, 16, "editFrame");
    frame(this, du, 4, 23, 62, 82, "searchWhatFrame");
    QFrame* direction = frame(this, du, 69, 23, 70, 27, "directionFrame");
    QFrame* matchCase = frame(this, du, 69, 50, 70, 14, "caseFrame");
    QFrame* highlight = frame(this, du, 69, 65, 70, 14, "highlightFrame");

    edit_ = place(new QLineEdit(this), du, 50, 5, 85, 12, kIdFindString);
    edit_->setMaxLength(static_cast<int>(SearchSettings::kMaxSearchString));
    label(this, du, QStringLiteral("Find &What:"), 10, 7, 38, 8, edit_);
    label(this, du, QStringLiteral("Search What:"), 7, 26, 52, 8);
    id_ = place(new QCheckBox(QStringLiteral("CIS &Id"), this), du, 10, 39, 52, 10, kIdFindId);
    file_ =
        place(new QCheckBox(QStringLiteral("&File Line"), this), du, 10, 52, 52, 10, kIdFindFile);
    title_ =
        place(new QCheckBox(QStringLiteral("&Title Line"), this), du, 10, 65, 52, 10, kIdFindTitle);
    keys_ =
        place(new QCheckBox(QStringLiteral("&Keywords"), this), du, 10, 78, 52, 10, kIdFindKeys);
    description_ = place(new QCheckBox(QStringLiteral("&Description"), this), du, 10, 91, 52, 10,
                         kIdFindDescription);
    label(this, du, QStringLiteral("Direction:"), 72, 26, 34, 8);
    up_ = place(new QRadioButton(QStringLiteral("&Up"), this), du, 74, 37, 25, 10, kIdFindUp);
    down_ =
        place(new QRadioButton(QStringLiteral("Dow&n"), this), du, 104, 37, 32, 10, kIdFindDown);
    case_ =
        place(new QCheckBox(QStringLiteral("&Match Case"), this), du, 74, 52, 59, 10, kIdFindCase);
    highlight_ = place(new QCheckBox(QStringLiteral("&Highlight Hits"), this), du, 74, 67, 60, 10,
                       kIdFindHighlight);
    // "Down" sits where "Up" ends, and all three stay clear of their frames' right edges.
    up_->resize(std::min(up_->width(), up_->sizeHint().width()), up_->height());
    // Down only ever moves left, to 4 dialog units past Up's narrowed right edge, closing the gap
    // that Up's shrinking left behind.
    down_->move(std::min(down_->x(), up_->geometry().right() + du.x(4)), down_->y());
    fitInside(down_, direction);
    fitInside(case_, matchCase);
    fitInside(highlight_, highlight);
    // Search and Cancel take ids 1 and 2, which control() maps back to these buttons.
    search_ = place(new QPushButton(QStringLiteral("&Search"), this), du, 147, 5, 32, 14, 1);
    // Enter presses Search while focus is in the edit field.
    search_->setDefault(true);
    cancel_ = place(new QPushButton(QStringLiteral("Cancel"), this), du, 147, 24, 32, 20, 2);
    saveDefault_ = place(new QPushButton(QStringLiteral("S&ave Default"), this), du, 78, 87, 52, 14,
                         kIdFindSaveDefault);
    setFixedSize(du.size(186, 110));

    // Loaded after the layout so that the values fill controls that already exist.
    const SearchSettings& s = logic_.settings();
    edit_->setText(fromProgramText(s.SearchString));
    id_->setChecked(s.ID != 0);
    file_->setChecked(s.File != 0);
    title_->setChecked(s.Title != 0);
    keys_->setChecked(s.Keys != 0);
    description_->setChecked(s.Description != 0);
    // One of the pair is always on: down unless the record says otherwise.
    (s.Down ? down_ : up_)->setChecked(true);
    case_->setChecked(s.Case != 0);
    highlight_->setChecked(s.Highlight != 0);

    // Tab enters the direction pair on the checked button, as it enters any group of choices;
    // the arrows move between the two.
    auto tabStopOnChecked = [this] {
        // Only the checked button takes Tab focus; the other can still be clicked. Up and Down are
        // the only radio buttons under this parent, so Qt's auto-exclusivity pairs them, and Up's
        // toggled signal fires on every change of the pair. That is why one connection is enough.
        for (QRadioButton* b : {up_, down_}) {
            b->setFocusPolicy(b->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
        }
    };
    // Runs once by hand for the direction loaded from the settings, because toggled only fires on
    // later changes.
    tabStopOnChecked();
    connect(up_, &QRadioButton::toggled, this, tabStopOnChecked);

    connect(search_, &QPushButton::clicked, this, &TSearchDialog::pressSearch);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(saveDefault_, &QPushButton::clicked, this, &TSearchDialog::pressSaveDefault);
    edit_->setFocus();
}

// Reads every control into a fresh record. The string is the UTF-8 text of the field, and both Up
// and Down are written, so exactly one of them is 1.
SearchSettings TSearchDialog::controls() const {
    SearchSettings s;
    // As typed: the Find dialog's logic turns it into the program's text, or refuses it.
    s.SearchString = edit_->text().toStdString();
    s.ID = id_->isChecked() ? 1 : 0;
    s.File = file_->isChecked() ? 1 : 0;
    s.Title = title_->isChecked() ? 1 : 0;
    s.Keys = keys_->isChecked() ? 1 : 0;
    s.Description = description_->isChecked() ? 1 : 0;
    s.Up = up_->isChecked() ? 1 : 0;
    s.Down = down_->isChecked() ? 1 : 0;
    s.Case = case_->isChecked() ? 1 : 0;
    s.Highlight = highlight_->isChecked() ? 1 : 0;
    return s;
}

// Lets the search logic name a control by id, for example the control to return to after a refused
// search. Any id not listed gives nullptr.
QWidget* TSearchDialog::control(int id) const {
    switch (id) {
        case kIdFindString:
            return edit_;
        case kIdFindId:
            return id_;
        case kIdFindFile:
            return file_;
        case kIdFindTitle:
            return title_;
        case kIdFindKeys:
            return keys_;
        case kIdFindDescription:
            return description_;
        case kIdFindUp:
            return up_;
        case kIdFindDown:
            return down_;
        case kIdFindCase:
            return case_;
        case kIdFindHighlight:
            return highlight_;
        case kIdFindSaveDefault:
            return saveDefault_;
        case 1:
            return search_;
        case 2:
            return cancel_;
        default:
            return nullptr;
    }
}

// The logic returns 0 to close the dialog with accept(). Any other value is the id of the control
// to focus, and the dialog stays open.
void TSearchDialog::pressSearch() {
    const int focus = logic_.PressSearch(controls());
    if (focus == 0) {
        accept();
        return;
    }
    // An id that control() does not know leaves focus where it was.
    if (QWidget* w = control(focus)) w->setFocus(Qt::OtherFocusReason);
}

// Saves the current controls as the default and leaves the dialog open.
void TSearchDialog::pressSaveDefault() { logic_.PressSaveDefault(controls()); }

}  // namespace shelvo
