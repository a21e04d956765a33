#pragma once

#include <QFont>
#include <QRect>
#include <QSize>

namespace shelvo {

// The dialogs were laid out in dialog units: a quarter of the font's average character width
// across and an eighth of its height down. Mapping through the font keeps their proportions
// at any font size or screen density.
class DialogUnits {
public:
    explicit DialogUnits(const QFont& font);

    int x(int units) const { return units * charWidth_ / 4; }
    int y(int units) const { return units * charHeight_ / 8; }
    QRect rect(int left, int top, int width, int height) const {
        return QRect(x(left), y(top), x(width), y(height));
    }
    QSize size(int width, int height) const { return QSize(x(width), y(height)); }

private:
    int charWidth_;
    int charHeight_;
};

}  // namespace shelvo
