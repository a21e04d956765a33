#pragma once

#include <QFontMetrics>
#include <QString>
#include <memory>
#include <vector>

#include "TSBStatic.h"

namespace shelvo {

// One box of the status bar: a row of items between inner margins of 7 pixels, as wide as its
// items need. A drawn region of the bar, not a window of its own.
class TSBBox {
public:
    static constexpr int kMargin = 7;

    TSBBox() = default;

    // A null sample adds nothing; a null initial text shows the sample. Returns the item, or
    // null when none was added.
    TSBStatic* AddItem(int index, const QString& sample, int alignment, const QString& initial,
                       const QFontMetrics& metrics);
    // True when the item's text changed (and so needs repainting).
    bool SetItemText(int index, const QString& text);
    // Gives the item (and the box) the width a count of textWidth needs after a gap of
    // gapWidth, never less than its sample; true when the width changed.
    bool FitCountItem(int index, int textWidth, int gapWidth);
    int GetWidth() const { return width; }
    TSBStatic* item(int index) const;

    // Places the box within the bar and its items within the box, cutting items at the inner
    // right margin.
    void layout(int left, int top, int newWidth, int newHeight);

    std::vector<std::unique_ptr<TSBStatic>> Items;  // slots may be empty
    int NextX = kMargin;
    int x = 0;
    int y = 0;
    int width = 0;  // what the box asks the bar for
    int shownWidth = 0;
    int height = 0;
};

}  // namespace shelvo
