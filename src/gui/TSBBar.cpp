/*
 * Draws the status bar and its boxes and items as regions of one widget. Add and fit calls change
 * the widths a box asks for. layoutBoxes turns these into positions cut to the bar's width, and
 * readers and paint lay out again when the size has changed. Painting draws the bar's frame, then
 * each box's frame and text clipped to its shown part.
 */
#include "TSBBar.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <initializer_list>

namespace shelvo {

namespace {

// A polyline of horizontal and vertical pieces that covers each piece's first point but not
// its last, so that corners are not drawn twice in different colours.
void polyline(QPainter& p, const QColor& color, std::initializer_list<QPoint> points) {
    // Example: (5,0) to (2,0) starts at 3 and is 3 wide, covering 5, 4 and 3 but not 2. Diagonal
    // and zero-length pieces draw nothing.
    const QPoint* prev = nullptr;
    for (const QPoint& pt : points) {
        if (prev) {
            int x0 = prev->x(), y0 = prev->y(), x1 = pt.x(), y1 = pt.y();
            if (y0 == y1 && x0 != x1) {
                int from = x0 < x1 ? x0 : x1 + 1;
                p.fillRect(QRect(from, y0, std::abs(x1 - x0), 1), color);
            } else if (x0 == x1 && y0 != y1) {
                int from = y0 < y1 ? y0 : y1 + 1;
                p.fillRect(QRect(x0, from, 1, std::abs(y1 - y0)), color);
            }
        }
        prev = &pt;
    }
}

}  // namespace

TSBBar::TSBBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("statusBar"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedHeight(barHeight());
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

TSBBar::~TSBBar() = default;

int TSBBar::barHeight() const { return fontMetrics().height() + 9; }

int TSBBar::widthThrough(int lastBox) const {
    int total = 0;
    // Boxes are counted at their full width and empty slots add 0, so this can exceed the bar's
    // width.
    for (int i = 0; i <= lastBox && static_cast<std::size_t>(i) < Boxes.size(); ++i) {
        if (Boxes[i]) total += Boxes[i]->GetWidth();
    }
    return total;
}

TSBBox* TSBBar::box(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= Boxes.size()) return nullptr;
    return Boxes[index].get();
}

void TSBBar::AddBox(int index) {
    if (index < 0) return;
    // Growing leaves empty slots below the index; an existing box at the index is replaced by an
    // empty one.
    if (static_cast<std::size_t>(index) >= Boxes.size()) Boxes.resize(index + 1);
    Boxes[index] = std::make_unique<TSBBox>();
    layoutBoxes();
    update();
}

void TSBBar::AddItem(int boxIndex, int item, const QString& sample, int alignment,
                     int /*extraStyle*/, const QString& initial) {
    TSBBox* b = box(boxIndex);
    if (!b) return;
    // Layout and repaint happen only when an item was actually added, which needs a non-null
    // sample.
    if (b->AddItem(item, sample, alignment, initial, fontMetrics())) {
        layoutBoxes();
        update();
    }
}

void TSBBar::SetItemText(int boxIndex, int item, const QString& text) {
    TSBBox* b = box(boxIndex);
    // The text doesn't change the item's width, so only its rectangle is repainted.
    if (b && b->SetItemText(item, text)) update(itemRect(boxIndex, item));
}

void TSBBar::FitCountItem(int boxIndex, int item, const QString& text) {
    TSBBox* b = box(boxIndex);
    const QFontMetrics metrics = fontMetrics();
    if (b && b->FitCountItem(item, metrics.horizontalAdvance(text),
                             metrics.horizontalAdvance(QLatin1Char(' ')))) {
        // A width change shifts every box to the right, so the whole bar is laid out and
        // repainted.
        layoutBoxes();
        update();
    }
}

QString TSBBar::itemText(int boxIndex, int item) const {
    TSBBox* b = box(boxIndex);
    TSBStatic* it = b ? b->item(item) : nullptr;
    return it ? it->text() : QString();
}

QRect TSBBar::boxRect(int boxIndex) const {
    ensureLayout();
    TSBBox* b = box(boxIndex);
    return b ? QRect(b->x, b->y, b->shownWidth, b->height) : QRect();
}

QRect TSBBar::itemRect(int boxIndex, int item) const {
    ensureLayout();
    TSBBox* b = box(boxIndex);
    TSBStatic* it = b ? b->item(item) : nullptr;
    if (!it) return {};
    // An item inside a box the bar has cut short reports only the part within the box.
    return QRect(b->x + it->x, b->y + it->y, it->shownWidth, it->height)
        .intersected(boxRect(boxIndex));
}

void TSBBar::ensureLayout() const {
    if (laidOutFor_ != size()) layoutBoxes();
}

void TSBBar::layoutBoxes() const {
    laidOutFor_ = size();
    int x = 0;
    for (auto& b : Boxes) {
        if (!b) continue;
        // Each box gets at most what is left of the bar. Example: a bar 300 wide with boxes asking
        // 200 and 150 shows 200 and 100, and a third box gets 0 and is skipped when painting.
        int w = std::max(0, std::min(b->GetWidth(), width() - x));
        b->layout(x, 0, w, height());
        x += w;
    }
}

void TSBBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Layout follows the new size at once, so a later ensureLayout finds laidOutFor_ current.
    layoutBoxes();
}

void TSBBar::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The resize that follows the new fixed height lays the boxes out again.
    if (event->type() == QEvent::FontChange) setFixedHeight(barHeight());
}

void TSBBar::DrawFrame(QPainter& p, const QPalette& pal, int w, int h) {
    const QColor face = pal.color(QPalette::Button);
    const QColor light = pal.color(QPalette::Light);
    const QColor shadow = pal.color(QPalette::Dark);
    p.fillRect(QRect(0, 0, w, h), face);
    // The outer strokes make a raised edge (light at top and left, shadow at bottom and right).
    // The inner ones make a sunken field. The shadow strokes come after the light ones, so they
    // take the corner pixels both share.
    polyline(p, Qt::black, {{0, 0}, {w, 0}});
    polyline(p, light, {{3, h - 4}, {w - 4, h - 4}, {w - 4, 4}});
    polyline(p, light, {{0, h - 1}, {0, 1}, {w, 1}});
    polyline(p, shadow, {{3, h - 5}, {3, 4}, {w - 3, 4}});
    polyline(p, shadow, {{0, h - 1}, {w - 1, h - 1}, {w - 1, 0}});
}

void TSBBar::paintEvent(QPaintEvent* event) {
    ensureLayout();
    QPainter p(this);
    // Clipping to the update region keeps an item-only update from SetItemText from repainting the
    // rest.
    p.setClipRegion(event->region());
    DrawFrame(p, palette(), width(), height());
    p.setPen(palette().color(QPalette::ButtonText));
    for (std::size_t bi = 0; bi < Boxes.size(); ++bi) {
        const TSBBox* b = Boxes[bi].get();
        if (!b || b->shownWidth == 0) continue;
        p.save();
        // Frames and text are drawn in box coordinates, clipped to the shown width, so a cut box
        // never spills into its neighbour.
        p.setClipRect(QRect(b->x, b->y, b->shownWidth, b->height), Qt::IntersectClip);
        p.translate(b->x, b->y);
        DrawFrame(p, palette(), b->shownWidth, b->height);
        for (const auto& it : b->Items) {
            if (!it || it->shownWidth <= 0) continue;
            QRect r(it->x, it->y, it->shownWidth, it->height);
            int align = Qt::AlignVCenter;
            align |= it->alignment() == TSBStatic::Centred ? Qt::AlignHCenter
                     : it->alignment() == TSBStatic::Right ? Qt::AlignRight
                                                           : Qt::AlignLeft;
            p.save();
            p.setClipRect(r, Qt::IntersectClip);
            // Each item is clipped to its own rectangle, so text longer than its width is cut
            // rather than drawn over the next item.
            p.drawText(r, align | Qt::TextSingleLine, it->text());
            p.restore();
        }
        p.restore();
    }
}

}  // namespace shelvo
