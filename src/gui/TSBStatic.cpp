/*
 * Holds one status item's text and alignment, sized once from the sample's advance and the font
 * height. SetText reports whether the text changed.
 */
#include "TSBStatic.h"

namespace shelvo {

TSBStatic::TSBStatic(const QString& sample, int alignment, const QString& initial,
                     const QFontMetrics& metrics)
    : text_(initial), alignment_(alignment) {
    width = metrics.horizontalAdvance(sample);
    height = metrics.height();
    // Count items shrink back to this width and never go below it.
    sampleWidth = width;
    shownWidth = width;
}

bool TSBStatic::SetText(const QString& text) {
    if (text == text_) return false;
    text_ = text;
    return true;
}

}  // namespace shelvo
