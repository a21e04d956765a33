#pragma once

#include <QFontMetrics>
#include <QString>

namespace shelvo {

// One text item of a status-bar box. Its width is fixed by a sample text when it is made, so
// the boxes do not jump about as the texts change; a longer text is cut at the item's edge.
class TSBStatic {
public:
    enum Alignment { Left = 0, Centred = 1, Right = 2 };

    TSBStatic(const QString& sample, int alignment, const QString& initial,
              const QFontMetrics& metrics);

    // Shows text when it differs from the text shown; true when it changed, so the caller
    // repaints only then.
    bool SetText(const QString& text);
    const QString& text() const { return text_; }
    int alignment() const { return alignment_; }

    // The width taken now: the extent of the sample text, or more while a count needs it.
    int width = 0;
    int sampleWidth = 0;
    int height = 0;
    // Place within the box and the width left to it there (cut at the box's margin).
    int x = 0;
    int y = 5;
    int shownWidth = 0;

private:
    QString text_;
    int alignment_;
};

}  // namespace shelvo
