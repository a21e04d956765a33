#include "TActBar.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

#include "ButtonPictures.h"
#include "TActButton.h"
#include "TMarkButton.h"
#include "shell/ui/CommandIds.h"

namespace shelvo {

TActBar::TActBar(QWidget* parent, std::function<void(int)> commandSink,
                 std::function<void()> focusMain, const QColor& markDelete,
                 const QColor& markDownload)
    : QWidget(parent), commandSink_(std::move(commandSink)), focusMain_(std::move(focusMain)) {
    setObjectName(QStringLiteral("actionBar"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(192, 192, 192));
    // The mark buttons paint their face in the button colour: the bar's own grey, as the
    // pictures have, so the mark colours read against the face they were chosen for.
    pal.setColor(QPalette::Button, QColor(192, 192, 192));
    // The bar keeps its grey under any desktop palette, so its text stays dark: a dark
    // palette's light text would be white on light grey.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(group, QPalette::ButtonText, Qt::black);
        pal.setColor(group, QPalette::WindowText, Qt::black);
        pal.setColor(group, QPalette::Light, Qt::white);
        pal.setColor(group, QPalette::Dark, QColor(128, 128, 128));
    }
    setPalette(pal);

    QFontMetrics fm(font());
    const int a = fm.averageCharWidth();
    const int w = fm.horizontalAdvance(QStringLiteral("Download")) + 2 * a;
    const int h = fm.height() * 6 / 4;

    struct Picture {
        int command;
        const char* text;
        int x;
    };
    const Picture pictures[] = {
        {kCmdOpen, "Open", 0},
        {kCmdWriteDL, "&Write D/L", 31},
        {kCmdCopy, "Copy", 62},
        {kCmdFind, "Find", 93},
        {kCmdSearchAgain, "Search again", 124},
        {kCmdFirstEntry, "First entry", 155 + a},
        {kCmdPrevSession, "Previous session", 186 + a},
        {kCmdPageUp, "Previous page", 217 + a},
        {kCmdPageDown, "Next page", 248 + a},
        {kCmdNextSession, "Next session", 279 + a},
        {kCmdLastEntry, "Last entry", 310 + a},
    };
    // The texts serve as tool tips and accessible names only, in words (a screen reader
    // would read the symbols as punctuation): as button texts their "&" would make
    // shortcuts that clash with the menu's keys.
    for (const Picture& pic : pictures) {
        auto* b = new TActButton(pic.command, this);
        b->setToolTip(QString::fromLatin1(pic.text).remove(QLatin1Char('&')));
        b->setAccessibleName(b->toolTip());
        b->move(pic.x, -1);
        connect(b, &QAbstractButton::clicked, this, [this, b] {
            // Focus first, so the command's own boxes return to the main window.
            if (focusMain_) focusMain_();
            send(b->command());
        });
        buttons_[pic.command] = b;
    }
    auto* del = new TMarkButton(kCmdMarkDelete, QStringLiteral("De&lete"), markDelete, this);
    del->setGeometry(341 + 2 * a, 2, w, h);
    auto* dl = new TMarkButton(kCmdMarkDownload, QStringLiteral("&Download"), markDownload, this);
    dl->setGeometry(341 + 3 * a + w, 2, w, h);
    for (TMarkButton* m : {del, dl}) {
        connect(m, &TMarkButton::pressed, this, [this](int command) {
            send(command);
            if (focusMain_) focusMain_();
        });
        buttons_[m->command()] = m;
    }
    // The pictures stand one pixel above the bar; the bar is never so low that its bottom
    // line cuts into them, whatever the font.
    const int picturesBottom = -1 + ButtonPictures::kHeight;
    barHeight_ = std::max(h + 5, picturesBottom + 1);
    setFixedHeight(barHeight_);
    setMinimumWidth(0);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

int TActBar::neededWidth() const {
    int right = 0;
    for (const auto& [command, b] : buttons_) right = std::max(right, b->geometry().right() + 1);
    return right + 2;
}

void TActBar::send(int command) {
    if (commandSink_) commandSink_(command);
}

QWidget* TActBar::button(int command) const {
    auto it = buttons_.find(command);
    return it == buttons_.end() ? nullptr : it->second;
}

TMarkButton* TActBar::markButton(int command) const {
    return qobject_cast<TMarkButton*>(button(command));
}

void TActBar::setButtonEnabled(int command, bool enabled) {
    if (QWidget* b = button(command)) b->setEnabled(enabled);
}

void TActBar::setButtonDown(int command, bool down) {
    if (TMarkButton* m = markButton(command)) m->SetState(down ? 1 : 0);
}

void TActBar::setMarkColors(const QColor& markDelete, const QColor& markDownload) {
    if (TMarkButton* m = markButton(kCmdMarkDelete)) m->setMarkColor(markDelete);
    if (TMarkButton* m = markButton(kCmdMarkDownload)) m->setMarkColor(markDownload);
}

void TActBar::setGrayColor(const QColor& gray) {
    for (int command : {kCmdMarkDelete, kCmdMarkDownload}) {
        if (TMarkButton* m = markButton(command)) m->setGrayColor(gray);
    }
}

void TActBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(QRect(0, height() - 1, width(), 1), Qt::black);
}

}  // namespace shelvo
