/*
 * Draws the action bar's button pictures at run time. picture() makes a pixmap of kWidth x kHeight
 * times the device pixel ratio, paints the raised or sunk face, then picks one symbol drawer by
 * command id. Ids it does not list go to drawNavigation, which draws nothing for an id it does not
 * know either, so the face stays bare. All coordinates are logical pixels on the 30 x 27 grid; the
 * painter scales them by the pixmap's ratio.
 */
#include "ButtonPictures.h"

#include <QPainter>
#include <QPolygonF>

#include "shell/ui/CommandIds.h"

namespace shelvo {

namespace {

const QColor kFace(192, 192, 192);
const QColor kShadow(128, 128, 128);
const QColor kFolder(255, 255, 0);
const QColor kFolderDark(128, 128, 0);

// The face is drawn without antialiasing so each one-pixel edge lands on whole pixels. The black
// outline is 29 x 26 because drawRect with a one-pixel pen covers one pixel more than the width
// and height, which fills the 30 x 27 picture.
void drawFace(QPainter& p, bool pressed) {
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(QRect(0, 0, 30, 27), kFace);
    p.setPen(Qt::black);
    p.drawRect(QRect(0, 0, 29, 26));
    // Pressed: a single grey line along the top and left looks sunk. Normal: two white lines top
    // and left and two grey lines bottom and right give a raised bevel.
    if (pressed) {
        p.setPen(kShadow);
        p.drawLine(1, 1, 28, 1);
        p.drawLine(1, 1, 1, 25);
    } else {
        p.setPen(Qt::white);
        p.drawLine(1, 1, 27, 1);
        p.drawLine(1, 1, 1, 24);
        p.drawLine(2, 2, 26, 2);
        p.drawLine(2, 2, 2, 23);
        p.setPen(kShadow);
        p.drawLine(1, 25, 28, 25);
        p.drawLine(28, 1, 28, 25);
        p.drawLine(2, 24, 27, 24);
        p.drawLine(27, 2, 27, 24);
    }
}

void drawFolder(QPainter& p, bool open) {
    p.setPen(QPen(Qt::black, 1));
    // Back of the folder with its tab.
    QPolygonF back({{6, 8}, {11, 8}, {13, 10}, {22, 10}, {22, 19}, {6, 19}});
    // An open folder darkens its back and lays the yellow front flap over the lower part; a closed
    // one is a plain yellow back.
    p.setBrush(open ? kFolderDark : kFolder);
    p.drawPolygon(back);
    if (open) {
        // The front flap tipped forward.
        QPolygonF front({{6, 19}, {9, 13}, {25, 13}, {22, 19}});
        p.setBrush(kFolder);
        p.drawPolygon(front);
    }
}

void drawOpen(QPainter& p) { drawFolder(p, true); }

void drawWriteDl(QPainter& p) {
    drawFolder(p, false);
    QFont f = p.font();
    f.setPixelSize(7);
    f.setBold(true);
    f.setStretch(QFont::Condensed);
    p.setFont(f);
    p.setPen(Qt::black);
    // The label sits in the folder body's rectangle (x 6 to 22, y 11 to 19), in a 7-pixel
    // condensed bold font so the three letters fit 16 pixels.
    p.drawText(QRectF(6, 11, 16, 8), Qt::AlignCenter, QStringLiteral("DOW"));
}

void drawCopy(QPainter& p) {
    // The page, its lines, an arrow to the clipboard.
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    // Half-pixel offsets put the antialiased one-pixel outline on pixel centres, so it stays
    // sharp: an edge at 4.5 covers exactly column 4.
    p.drawRect(QRectF(4.5, 5.5, 8, 11));
    p.setPen(kShadow);
    // Four grey text lines on the page, at y 8, 10, 12 and 14.
    for (int y = 8; y <= 14; y += 2) p.drawLine(QPointF(6, y + 0.5), QPointF(11, y + 0.5));
    p.setBrush(QColor(160, 96, 32));
    p.setPen(Qt::black);
    p.drawRect(QRectF(16.5, 8.5, 9, 12));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(18.5, 11.5, 5, 7));
    p.setBrush(kShadow);
    p.drawRect(QRectF(19.5, 7.5, 3, 2));
    p.setBrush(Qt::black);
    QPolygonF arrow({{9, 18}, {9, 21}, {13, 21}, {13, 23}, {16, 19.5}, {13, 16}, {13, 18}});
    p.drawPolygon(arrow);
}

void drawMagnifier(QPainter& p, qreal cx, qreal cy) {
    // The handle is drawn before the lens, so the filled lens covers the handle's inner end.
    p.setPen(QPen(Qt::black, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(cx + 3.5, cy + 3.5), QPointF(cx + 8, cy + 8));
    p.setPen(QPen(Qt::black, 1.4));
    p.setBrush(QColor(224, 240, 255));
    p.drawEllipse(QPointF(cx, cy), 4.6, 4.6);
}

void drawFind(QPainter& p) {
    drawMagnifier(p, 11, 11);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    // Three dots after the lens, at x 17, 20.2 and 23.4.
    for (int i = 0; i < 3; ++i) p.drawEllipse(QPointF(17 + 3.2 * i, 21.5), 1.1, 1.1);
}

void drawSearchAgain(QPainter& p) { drawMagnifier(p, 12, 11); }

// Navigation symbols: bars and triangles, black.
void triangle(QPainter& p, qreal x, bool right) {
    // Each triangle is 6 wide and 10 tall (y 8.5 to 18.5) with its point at y 13.5; x is its left
    // edge whichever way it points.
    const qreal w = 6, top = 8.5, bottom = 18.5, mid = 13.5;
    QPolygonF t = right ? QPolygonF({{x, top}, {x + w, mid}, {x, bottom}})
                        : QPolygonF({{x + w, top}, {x, mid}, {x + w, bottom}});
    p.drawPolygon(t);
}

void drawNavigation(QPainter& p, int command) {
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    switch (command) {
        case kCmdFirstEntry:
            // The bar spans x 9 to 11 and the triangle starts at 12, so they touch; the last-entry
            // case mirrors this with the bar at 19.
            p.drawRect(QRectF(9, 8.5, 2, 10));
            triangle(p, 12, false);
            break;
        case kCmdPrevSession:
            triangle(p, 8, false);
            triangle(p, 15, false);
            break;
        case kCmdPageUp:
            triangle(p, 12, false);
            break;
        case kCmdPageDown:
            triangle(p, 12, true);
            break;
        case kCmdNextSession:
            triangle(p, 9, true);
            triangle(p, 16, true);
            break;
        case kCmdLastEntry:
            triangle(p, 12, true);
            p.drawRect(QRectF(19, 8.5, 2, 10));
            break;
        default:
            break;
    }
}

}  // namespace

QPixmap ButtonPictures::picture(int command, State state, qreal dpr) {
    QPixmap pm(QSize(kWidth, kHeight) * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(kFace);
    QPainter p(&pm);
    const bool pressed = state == State::Pressed;
    drawFace(p, pressed);
    // Antialiasing, turned off for the face, comes back on for the symbols.
    p.setRenderHint(QPainter::Antialiasing, true);
    // Only the symbol moves one pixel right and down when pressed; the face is already drawn and
    // stays put.
    if (pressed) p.translate(1, 1);
    switch (command) {
        case kCmdOpen:
            drawOpen(p);
            break;
        case kCmdWriteDL:
            drawWriteDl(p);
            break;
        case kCmdCopy:
            drawCopy(p);
            break;
        case kCmdFind:
            drawFind(p);
            break;
        case kCmdSearchAgain:
            drawSearchAgain(p);
            break;
        default:
            drawNavigation(p, command);
            break;
    }
    return pm;
}

}  // namespace shelvo
