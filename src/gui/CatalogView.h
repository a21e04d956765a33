#pragma once

#include <QAbstractScrollArea>
#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QString>
#include <QStringList>
#include <array>

#include "shell/settings/Settings.h"
#include "shell/ui/View.h"

namespace shelvo {

class TCatObject;
class TCatWindow;

// The catalog window on screen: paints the current entry line by line in its groups'
// colours on the workspace colour, and carries the scroll bars whose ranges and positions
// core sets. It takes no keyboard focus; keys reach core through the main window.
class CatalogView : public QAbstractScrollArea {
    Q_OBJECT
public:
    // colors: the settings' colour table, read at every paint.
    CatalogView(TCatWindow& catWindow, const ColorTable& colors, QWidget* parent);

    static QColor toQColor(Rgb rgb);
    static Rgb fromQColor(const QColor& color);

    void setRanges(int xRange, int yRange);
    void setPositions(int x, int y);
    int positionX() const;
    int positionY() const;
    TextMetrics metrics() const;
    // The width the entry's text has: the viewport less the one-character indent on the left
    // and a margin as wide on the right. Core's scroll range counts whole characters from
    // it, so End brings the longest line's last character into view.
    int textWidth() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    static TextMetrics metricsOf(const QFont& font);
    // The font with whole-pixel character cells.
    static QFont cellFont(QFont font);
    // Unicode texts of the entry last painted; rebuilt only when another entry is painted,
    // so repainting the same entry converts nothing.
    void refreshTexts(const TCatObject* entry);

    TCatWindow& catWindow_;
    const ColorTable& colors_;
    const TCatObject* cachedEntry_ = nullptr;
    const char* cachedBlock_ = nullptr;
    std::array<QString, 7> lines_;
    std::array<bool, 7> present_{};
    QStringList description_;
};

}  // namespace shelvo
