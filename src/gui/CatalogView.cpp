#include "CatalogView.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <cmath>

#include "QtText.h"
#include "browser/TCatWindow.h"
#include "model/TCatObject.h"
#include "search/FindOccurrence.h"

namespace shelvo {

namespace {
// The colour of each display line (1 to 7).
constexpr int kLineColor[8] = {0,
                               kColorIDLine,
                               kColorFileLine,
                               kColorFileLine,
                               kColorTitleLine,
                               kColorKeysLine,
                               kColorKeysLine,
                               kColorDescriptionLine};

// The "Search What" flag of each display line's group.
int lineFlag(const SearchSettings& s, int line) {
    switch (line) {
        case 1:
            return s.ID;
        case 2:
        case 3:
            return s.File;
        case 4:
            return s.Title;
        case 5:
        case 6:
            return s.Keys;
        default:
            return s.Description;
    }
}
}  // namespace

CatalogView::CatalogView(TCatWindow& catWindow, const ColorTable& colors, QWidget* parent)
    : QAbstractScrollArea(parent), catWindow_(catWindow), colors_(colors) {
    setObjectName(QStringLiteral("catalogView"));
    setFocusPolicy(Qt::NoFocus);
    viewport()->setFocusPolicy(Qt::NoFocus);
    horizontalScrollBar()->setFocusPolicy(Qt::NoFocus);
    verticalScrollBar()->setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFrameShape(QFrame::NoFrame);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // Catalog text was captured from a terminal in fixed columns; in the desktop's
    // fixed-pitch font every character is as wide as the widest, so the scroll range that
    // core works out from the longest line is exact.
    setFont(cellFont(QFontDatabase::systemFont(QFontDatabase::FixedFont)));
    setRanges(0, 0);
}

QColor CatalogView::toQColor(Rgb rgb) {
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

Rgb CatalogView::fromQColor(const QColor& c) { return MakeRgb(c.red(), c.green(), c.blue()); }

void CatalogView::setRanges(int xRange, int yRange) {
    horizontalScrollBar()->setRange(0, std::max(0, xRange));
    verticalScrollBar()->setRange(0, std::max(0, yRange));
    const TextMetrics m = metrics();
    verticalScrollBar()->setPageStep(std::max(1, viewport()->height() / m.lineHeight));
    horizontalScrollBar()->setPageStep(std::max(1, viewport()->width() / m.avgCharWidth));
}

void CatalogView::setPositions(int x, int y) {
    horizontalScrollBar()->setValue(x);
    verticalScrollBar()->setValue(y);
}

int CatalogView::positionX() const { return horizontalScrollBar()->value(); }
int CatalogView::positionY() const { return verticalScrollBar()->value(); }

TextMetrics CatalogView::metrics() const { return metricsOf(font()); }

QFont CatalogView::cellFont(QFont font) {
    if (!QFontInfo(font).fixedPitch()) return font;
    // A scaled font advances by a fraction of a pixel; over a long line the fractions add up
    // to characters the whole-pixel scroll range would not reach. A little spacing rounds
    // every advance up to whole pixels, as a terminal's character cells are.
    const qreal advance = QFontMetricsF(font).horizontalAdvance(QLatin1Char('0'));
    const qreal cell = std::ceil(advance);
    if (cell > advance) font.setLetterSpacing(QFont::AbsoluteSpacing, cell - advance);
    return font;
}

int CatalogView::textWidth() const {
    return std::max(0, viewport()->width() - 2 * metrics().avgCharWidth);
}

TextMetrics CatalogView::metricsOf(const QFont& font) {
    const QFontMetrics fm(font);
    TextMetrics m;
    m.lineHeight = std::max(1, fm.lineSpacing());
    if (QFontInfo(font).fixedPitch()) {
        // The catalog's characters all advance alike; the font's maximum would count glyphs
        // of other scripts that catalog text never holds.
        // Measured over a run of characters: a single character's advance leaves out the
        // letter spacing.
        constexpr int kRun = 100;
        const qreal advance =
            QFontMetricsF(font).horizontalAdvance(QString(kRun, QLatin1Char('0'))) / kRun;
        m.avgCharWidth = m.maxCharWidth = std::max(1, static_cast<int>(std::lround(advance)));
        return m;
    }
    m.avgCharWidth = std::max(1, fm.averageCharWidth());
    m.maxCharWidth = std::max(1, fm.maxWidth());
    return m;
}

void CatalogView::refreshTexts(const TCatObject* entry) {
    if (entry == cachedEntry_ && (!entry || entry->Lines[0] == cachedBlock_)) return;
    cachedEntry_ = entry;
    cachedBlock_ = entry ? entry->Lines[0] : nullptr;
    for (int n = 1; n <= 7; ++n) {
        const char* text = entry ? entry->Lines[n] : nullptr;
        present_[n - 1] = text != nullptr;
        lines_[n - 1] = text ? fromProgramLines(text) : QString();
    }
    description_ = lines_[6].split(QLatin1Char('\n'));
}

void CatalogView::paintEvent(QPaintEvent* event) {
    QPainter p(viewport());
    p.fillRect(event->rect(), toQColor(colors_[kColorWorkspace]));
    const TCatObject* entry = catWindow_.EntryToPaint();
    refreshTexts(entry);
    if (!entry) return;
    p.setFont(font());
    const QFontMetrics fm(font());
    const TextMetrics m = metrics();
    p.translate(-positionX() * m.avgCharWidth, -positionY() * m.lineHeight);
    // Line n's baseline; the text starts one average character width in.
    const int x = m.avgCharWidth;
    auto baseline = [&](int n) { return (n - 1) * m.lineHeight + fm.ascent(); };
    const SearchSettings& search = catWindow_.SearchSettings;
    const std::int16_t hit = catWindow_.state().SearchHit;
    // A line with its occurrences marked: text in the line colour, each occurrence in the
    // group's highlight colours on their background; the colour indices follow the line's.
    auto drawMarked = [&](std::string_view bytes, int color, int y) {
        int at = x;
        SplitAtOccurrences(bytes, search, [&](std::size_t offset, std::size_t length, bool mark) {
            const QString piece = fromProgramText(std::string(bytes.substr(offset, length)));
            const int width = fm.horizontalAdvance(piece);
            if (mark) {
                p.fillRect(QRect(at, y - fm.ascent(), width, m.lineHeight),
                           toQColor(colors_[color + 2]));
                p.setPen(toQColor(colors_[color + 1]));
            } else {
                p.setPen(toQColor(colors_[color]));
            }
            p.drawText(at, y, piece);
            at += width;
        });
    };
    for (int n = 1; n < 7; ++n) {
        if (!present_[n - 1]) continue;
        if (HighlightsLines(hit, search, lineFlag(search, n))) {
            drawMarked(entry->Lines[n], kLineColor[n], baseline(n));
            continue;
        }
        p.setPen(toQColor(colors_[kLineColor[n]]));
        p.drawText(x, baseline(n), lines_[n - 1]);
    }
    if (!present_[6]) return;
    if (HighlightsLines(hit, search, search.Description)) {
        int y = baseline(7);
        for (std::string_view line : DescriptionLines(entry->Lines[7])) {
            drawMarked(line, kLineColor[7], y);
            y += m.lineHeight;
        }
        return;
    }
    // The description whole, one line per line break, "&" shown as it is.
    p.setPen(toQColor(colors_[kLineColor[7]]));
    int y = baseline(7);
    for (const QString& line : description_) {
        p.drawText(x, y, line);
        y += m.lineHeight;
    }
}

void CatalogView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    catWindow_.OnResize(window()->isMinimized());
}

void CatalogView::scrollContentsBy(int, int) { viewport()->update(); }

}  // namespace shelvo
