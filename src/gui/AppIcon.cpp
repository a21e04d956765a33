/*
 * Draws the program icon with QPainter on a transparent square pixmap and gathers several sizes of
 * it into one QIcon.
 */
#include "AppIcon.h"

#include <QPainter>

namespace shelvo {

QPixmap AppIcon::pixmap(int size) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Scaling maps a 64-unit design grid onto the pixmap, so every coordinate below is in those
    // units; at size 32 each unit is half a pixel.
    p.scale(size / 64.0, size / 64.0);
    // The drawer.
    p.setPen(QPen(QColor(60, 40, 20), 2));
    p.setBrush(QColor(176, 120, 64));
    p.drawRoundedRect(QRectF(6, 22, 52, 36), 4, 4);
    // Cards standing in it.
    p.setPen(QPen(QColor(90, 90, 90), 1.5));
    p.setBrush(QColor(250, 250, 240));
    p.drawRect(QRectF(14, 8, 36, 22));
    p.setPen(QPen(QColor(40, 80, 200), 2));
    p.drawLine(QPointF(18, 14), QPointF(44, 14));
    p.drawLine(QPointF(18, 20), QPointF(38, 20));
    // The handle and label frame.
    p.setPen(QPen(QColor(60, 40, 20), 2));
    p.setBrush(QColor(230, 200, 120));
    p.drawRect(QRectF(24, 34, 16, 9));
    p.setBrush(QColor(60, 40, 20));
    p.drawRoundedRect(QRectF(26, 47, 12, 4), 2, 2);
    return pm;
}

QIcon AppIcon::icon() {
    QIcon icon;
    // Each listed size is drawn on its own, so a desktop picks the nearest size instead of scaling
    // a single picture.
    for (int size : {16, 24, 32, 48, 64, 128, 256}) icon.addPixmap(pixmap(size));
    return icon;
}

}  // namespace shelvo
