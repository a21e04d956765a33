/*
 * Keeps a status box's items in index slots and lays them out left to right from the inner margin.
 * Each item is cut to the space left before the right margin. AddItem recomputes the width asked
 * for from all items, and FitCountItem adjusts it by the difference. The owning bar calls layout
 * with the width it can show.
 */
#include "TSBBox.h"

#include <algorithm>

#include "shell/ui/ItemWidths.h"

namespace shelvo {

TSBStatic* TSBBox::AddItem(int index, const QString& sample, int alignment, const QString& initial,
                           const QFontMetrics& metrics) {
    if (sample.isNull() || index < 0) return nullptr;
    if (static_cast<std::size_t>(index) >= Items.size()) Items.resize(index + 1);
    auto item = std::make_unique<TSBStatic>(sample, alignment, initial.isNull() ? sample : initial,
                                            metrics);
    Items[index] = std::move(item);
    // The width asked for holds every item in full, even while the bar has cut the box.
    int full = kMargin;
    for (const auto& it : Items) {
        if (it) full += it->width;
    }
    width = full + kMargin;
    // The box keeps its last position and height here, and items are placed at full width until
    // the bar lays the box out.
    layout(x, y, width, height);
    return Items[index].get();
}

bool TSBBox::FitCountItem(int index, int textWidth, int gapWidth) {
    TSBStatic* it = item(index);
    if (!it) return false;
    const int newWidth = CountItemWidth(it->sampleWidth, textWidth, gapWidth);
    if (newWidth == it->width) return false;
    // Only the difference is added, so the other items' share of the width is untouched.
    width += newWidth - it->width;
    it->width = newWidth;
    return true;
}

bool TSBBox::SetItemText(int index, const QString& text) {
    TSBStatic* it = item(index);
    return it && it->SetText(text);
}

TSBStatic* TSBBox::item(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= Items.size()) return nullptr;
    return Items[index].get();
}

void TSBBox::layout(int left, int top, int newWidth, int newHeight) {
    x = left;
    y = top;
    shownWidth = newWidth;
    height = newHeight;
    NextX = kMargin;
    for (auto& it : Items) {
        if (!it) continue;
        // Example: shown width 80 with items 40 and 60 puts the first at 7, 40 wide. The second
        // goes at 47, min(60, 80 - 47 - 7) = 26 wide.
        int w = std::max(0, std::min(it->width, newWidth - NextX - kMargin));
        it->x = NextX;
        it->shownWidth = w;
        NextX += w;
    }
}

}  // namespace shelvo
