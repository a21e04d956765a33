#include "TMarkButton.h"

#include <QMouseEvent>
#include <QPainter>

namespace shelvo {

TMarkButton::TMarkButton(int command, const QString& caption, const QColor& markColor,
                         QWidget* parent)
    : QWidget(parent), command_(command), caption_(caption), markColor_(markColor) {
    setObjectName(QStringLiteral("button%1").arg(command));
    setFocusPolicy(Qt::NoFocus);
    setToolTip(QString(caption).remove(QLatin1Char('&')));
    setAccessibleName(toolTip());
}

void TMarkButton::SetState(int state) {
    if (state == state_) return;
    state_ = state;
    update();
}

void TMarkButton::setMarkColor(const QColor& color) {
    markColor_ = color;
    update();
}

void TMarkButton::setGrayColor(const QColor& color) {
    grayColor_ = color;
    update();
}

QColor TMarkButton::captionColor() const {
    if (state_ == 0) return palette().color(QPalette::Active, QPalette::ButtonText);
    return isEnabled() ? markColor_ : grayColor_;
}

void TMarkButton::press() {
    state_ = state_ == 0 ? 1 : 0;
    emit pressed(command_);
    update();
}

void TMarkButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    event->accept();
    pressSinceRelease_ = true;
    press();
}

// Each click of a double click toggles, so a double click ends as it began. On X the second
// click arrives as a double-click event alone, with no press; elsewhere (and from QTest) a
// press comes first and has already toggled. The press since the last release tells which.
void TMarkButton::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mouseDoubleClickEvent(event);
    event->accept();
    if (!pressSinceRelease_) press();
    pressSinceRelease_ = true;
}

void TMarkButton::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() == Qt::LeftButton) pressSinceRelease_ = false;
}

void TMarkButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QPalette& pal = palette();
    const QColor face = pal.color(QPalette::Active, QPalette::Button);
    const QColor light = pal.color(QPalette::Active, QPalette::Light);
    const QColor shadow = pal.color(QPalette::Active, QPalette::Dark);
    const int w = width(), h = height();

    // The rounded black outline, drawn inside the shape.
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);  // the fill a fresh drawing surface starts with
    p.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 2.5, 2.5);
    p.setRenderHint(QPainter::Antialiasing, false);

    // Captions keep their mnemonic underline. Up, the disabled state does not change the look
    // (no catalog, or no entry); down and disabled, the mark is one that can no longer change.
    const int flags = Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic;
    if (state_ == 0) {
        p.fillRect(QRect(3, 3, w - 6, h - 6), face);
        p.fillRect(QRect(2, 2, 2, h - 4), light);  // left edge, two wide
        p.fillRect(QRect(2, 2, w - 4, 2), light);  // top edge
        p.fillRect(QRect(1, h - 2, w - 2, 1), shadow);
        p.fillRect(QRect(w - 2, 1, 1, h - 2), shadow);
        p.fillRect(QRect(2, h - 3, w - 4, 1), shadow);
        p.fillRect(QRect(w - 3, 2, 1, h - 4), shadow);
        p.setPen(captionColor());
        p.drawText(QRect(0, 0, w, h), flags, caption_);
    } else {
        p.fillRect(QRect(1, 1, w - 2, h - 2), face);
        p.fillRect(QRect(1, 1, 1, h - 2), shadow);
        p.fillRect(QRect(1, 1, w - 2, 1), shadow);
        p.setPen(captionColor());
        p.drawText(QRect(1, 1, w, h), flags, caption_);
    }
}

}  // namespace shelvo
