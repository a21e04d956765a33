#include "DialogUnits.h"

#include <QFontMetrics>

namespace shelvo {

DialogUnits::DialogUnits(const QFont& font) {
    QFontMetrics fm(font);
    // The average width of the letters, as the dialog manager measured it, rather than
    // the font's own claim, which some fonts set far too wide.
    static const QString letters =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    charWidth_ = (fm.horizontalAdvance(letters) / 26 + 1) / 2;
    charHeight_ = fm.height();
    if (charWidth_ < 1) charWidth_ = 1;
    if (charHeight_ < 1) charHeight_ = 1;
}

}  // namespace shelvo
