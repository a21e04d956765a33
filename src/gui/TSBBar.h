#pragma once

#include <QWidget>
#include <memory>
#include <vector>

#include "TSBBox.h"

namespace shelvo {

// The status bar: boxes side by side from the left edge, each with a raised frame around a
// sunken field, holding text items. Boxes and items are drawn regions of this one widget.
class TSBBar : public QWidget {
    Q_OBJECT
public:
    explicit TSBBar(QWidget* parent = nullptr);
    ~TSBBar() override;

    void AddBox(int box);
    // sample null: nothing is added; initial null: the sample is shown. extraStyle is kept for
    // the callers' sake and has no look of its own here.
    void AddItem(int box, int item, const QString& sample, int alignment, int extraStyle,
                 const QString& initial);
    // Repaints the item only when its text changed.
    void SetItemText(int box, int item, const QString& text);

    // Fits a count item to text: wide enough for it in full after a blank, and back to its
    // sample's width when it fits there; the boxes to its right move along.
    void FitCountItem(int box, int item, const QString& text);

    QString itemText(int box, int item) const;
    // The item's rectangle in the bar, as laid out now; empty for a missing item.
    QRect itemRect(int box, int item) const;
    QRect boxRect(int box) const;
    // The bar's height for its font: character height plus 9.
    int barHeight() const;
    // The width boxes 0 to lastBox take in full, side by side.
    int widthThrough(int lastBox) const;

    // The look of the bar and of each box, in their own coordinates.
    static void DrawFrame(QPainter& p, const QPalette& pal, int w, int h);

    std::vector<std::unique_ptr<TSBBox>> Boxes;  // slots may be empty

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    TSBBox* box(int index) const;
    // Lays the boxes out again when the bar's size changed since the last time; a hidden bar
    // gets no resize events, so every reader of the layout asks first.
    void ensureLayout() const;
    void layoutBoxes() const;
    mutable QSize laidOutFor_;
};

}  // namespace shelvo
