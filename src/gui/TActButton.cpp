/*
 * Paints a fixed-size picture button from two pixmaps fetched by command and state, with a grey
 * veil over it while disabled.
 */
#include "TActButton.h"

#include <QPainter>

#include "ButtonPictures.h"

namespace shelvo {

TActButton::TActButton(int command, QWidget* parent) : QAbstractButton(parent), command_(command) {
    setObjectName(QStringLiteral("button%1").arg(command));
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(ButtonPictures::kWidth, ButtonPictures::kHeight);
}

QSize TActButton::sizeHint() const { return {ButtonPictures::kWidth, ButtonPictures::kHeight}; }

void TActButton::paintEvent(QPaintEvent*) {
    const qreal ratio = devicePixelRatioF();
    // The pixmaps are fetched again only when the device pixel ratio changes, such as a move to a
    // 2x screen. The starting ratio of 0 forces the first fetch.
    if (ratio != picturesRatio_) {
        pictures_[0] = ButtonPictures::picture(command_, ButtonPictures::State::Normal, ratio);
        pictures_[1] = ButtonPictures::picture(command_, ButtonPictures::State::Pressed, ratio);
        picturesRatio_ = ratio;
    }
    QPainter p(this);
    p.drawPixmap(0, 0, pictures_[isDown() ? 1 : 0]);
    if (!isEnabled()) {
        // A grey veil over the symbol, inside the frame: the button does nothing now.
        p.fillRect(QRect(3, 3, width() - 6, height() - 6), QColor(192, 192, 192, 150));
    }
}

}  // namespace shelvo
