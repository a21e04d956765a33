// The status bar kit: layout of boxes and items, the frame, and repainting only on change.
#include <QPainter>
#include <QtTest>

#include "TSBBar.h"

using namespace shelvo;

namespace {
// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    // paints counts paint events and last holds the region of the latest one.
    int paints = 0;
    QRegion last;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) {
            ++paints;
            last = static_cast<QPaintEvent*>(e)->region();
        }
        // Returning false lets the event through, so counting does not stop the bar from painting.
        return false;
    }
};
}  // namespace

class TestStatusBar : public QObject {
    Q_OBJECT
private slots:
    // Each test gets a fresh bar, 600 pixels wide and barHeight high, and metrics for the bar's
    // own font so that expected widths match what it draws.
    void init() {
        bar = std::make_unique<TSBBar>();
        bar->resize(600, bar->barHeight());
        fm = std::make_unique<QFontMetrics>(bar->font());
    }
    void cleanup() { bar.reset(); }

    void boxesSitSideBySideAsWideAsTheirItems() {
        bar->AddBox(0);
        bar->AddItem(0, 0, "Count:", 0, 0, QString());
        bar->AddItem(0, 1, "0000", 2, 0, "0");
        bar->AddBox(1);
        bar->AddItem(1, 0, "Library:  ", 0, 0, QString());
        // The box is a 7-pixel margin on each side plus each item's sample width. The sample
        // "0000" sets the width, not the initial text "0".
        const int w0 = 7 + fm->horizontalAdvance("Count:") + fm->horizontalAdvance("0000") + 7;
        QCOMPARE(bar->boxRect(0), QRect(0, 0, w0, bar->height()));
        QCOMPARE(bar->boxRect(1).left(), w0);
        QCOMPARE(bar->itemRect(0, 0).left(), 7);
        QCOMPARE(bar->itemRect(0, 1).left(), 7 + fm->horizontalAdvance("Count:"));
        // Items start 5 pixels below the bar's top.
        QCOMPARE(bar->itemRect(0, 0).top(), 5);
        QCOMPARE(bar->itemRect(1, 0).left(), w0 + 7);
    }

    // A null initial text shows the sample itself, while an empty initial text shows nothing.
    void absentInitialTextShowsTheSample() {
        bar->AddBox(0);
        bar->AddItem(0, 0, "Count:", 0, 0, QString());
        bar->AddItem(0, 1, "0000", 2, 0, "0");
        bar->AddItem(0, 2, "0000", 0, 0, "");
        QCOMPARE(bar->itemText(0, 0), QString("Count:"));
        QCOMPARE(bar->itemText(0, 1), QString("0"));
        QCOMPARE(bar->itemText(0, 2), QString(""));
    }

    void itemWithoutSampleIsNotCreated() {
        bar->AddBox(0);
        // A null sample makes no item: its rect is empty, the box stays zero wide, and a later
        // SetItemText leaves the text null.
        bar->AddItem(0, 0, QString(), 0, 0, "x");
        QVERIFY(bar->itemRect(0, 0).isEmpty());
        QCOMPARE(bar->boxRect(0).width(), 0);
        bar->SetItemText(0, 0, "y");  // no item: nothing happens
        QVERIFY(bar->itemText(0, 0).isNull());
    }

    void itemAtIndexOneWithEmptySlotZeroStartsAtTheMargin() {
        bar->AddBox(0);
        // An empty slot 0 takes no room, so the item in slot 1 starts at the margin.
        bar->AddItem(0, 1, "000", 0, 0, "");
        QCOMPARE(bar->itemRect(0, 1).left(), 7);
        QCOMPARE(bar->boxRect(0).width(), 7 + fm->horizontalAdvance("000") + 7);
    }

    void lastBoxIsCutAtTheBarsEdgeAndItsItemsAtTheInnerMargin() {
        bar->AddBox(0);
        bar->AddItem(0, 0, QString(40, '0'), 0, 0, "");
        bar->AddBox(1);
        bar->AddItem(1, 0, QString(101, '0'), 0, 0, "");
        // This width leaves exactly 100 pixels after box 0, which is its sample plus 14 margin
        // pixels. Box 1 asks for 101 zero widths, so it is cut to 100 and its item to 100 minus
        // both 7-pixel margins.
        bar->resize(fm->horizontalAdvance(QString(40, '0')) + 14 + 100, bar->height());
        QRect b1 = bar->boxRect(1);
        QCOMPARE(b1.right(), bar->width() - 1);
        QCOMPARE(b1.width(), 100);
        QRect it = bar->itemRect(1, 0);
        QCOMPARE(it.left(), b1.left() + 7);
        QCOMPARE(it.width(), 100 - 14);
    }

    // Items added while the bar is too narrow still count in full once it is wide enough.
    void itemsAddedToACutBoxAreShownInFullAfterGrowing() {
        // At 20 pixels the box is cut as soon as items arrive; widening must restore the full
        // sample widths, not keep the cut ones.
        bar->resize(20, bar->height());
        bar->AddBox(0);
        bar->AddItem(0, 0, "Session:", 0, 0, QString());
        bar->AddItem(0, 1, "0000", 2, 0, "0");
        bar->resize(600, bar->height());
        const int full = 7 + fm->horizontalAdvance("Session:") + fm->horizontalAdvance("0000") + 7;
        QCOMPARE(bar->boxRect(0).width(), full);
        QCOMPARE(bar->itemRect(0, 1).width(), fm->horizontalAdvance("0000"));
    }

    void longerTextKeepsTheItemsWidth() {
        bar->AddBox(0);
        bar->AddItem(0, 0, "0000", 0, 0, "0");
        QRect before = bar->itemRect(0, 0);
        // Text longer than the sample keeps the sample's rectangle; only the shown text changes.
        bar->SetItemText(0, 0, "123456789");
        QCOMPARE(bar->itemRect(0, 0), before);
        QCOMPARE(bar->itemText(0, 0), QString("123456789"));
    }

    void unchangedTextIsNotRepainted_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("short") << "7";
        // Text as long as the sample shows that the check does not depend on a width change.
        QTest::newRow("as long as the sample") << "1234";
    }
    void unchangedTextIsNotRepainted() {
        QFETCH(QString, text);
        bar->AddBox(0);
        bar->AddItem(0, 0, "0000", 2, 0, "0");
        bar->show();
        QVERIFY(QTest::qWaitForWindowExposed(bar.get()));
        PaintCounter counter;
        bar->installEventFilter(&counter);
        bar->SetItemText(0, 0, text);
        // QTRY_COMPARE waits for the repaint to come through the event loop.
        QTRY_COMPARE(counter.paints, 1);
        // Only the item's rectangle was repainted.
        QCOMPARE(counter.last.boundingRect(), bar->itemRect(0, 0));
        bar->SetItemText(0, 0, text);
        bar->SetItemText(0, 0, text);
        // Several rounds of event processing let any pending repaint arrive, so a count still at 1
        // shows that repeating the same text scheduled none.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCOMPARE(counter.paints, 1);
        bar->SetItemText(0, 0, text + "9");
        QTRY_COMPARE(counter.paints, 2);
    }

    void frameIsRaisedOutsideAndSunkenInside() {
        bar->AddBox(0);
        bar->AddItem(0, 0, "Count:", 0, 0, "");
        const QPalette pal = bar->palette();
        // The expected colors come from the bar's palette: Light and Dark for the edges, Button
        // for the face, and a fixed black for the top line.
        const QColor black(Qt::black), light = pal.color(QPalette::Light),
                                       shadow = pal.color(QPalette::Dark),
                                       face = pal.color(QPalette::Button);
        QImage img = bar->grab().toImage();
        const int w = bar->boxRect(0).width(), h = bar->height();
        struct Case {
            int x, y;
            QColor color;
            const char* what;
        } cases[] = {
            {5, 0, black, "black top line"},
            {5, 1, light, "light top edge"},
            {0, h / 2, light, "light left edge"},
            {5, h - 1, shadow, "dark bottom edge"},
            {w - 1, h / 2, shadow, "dark right edge"},
            {3, h / 2, shadow, "dark inner left"},
            {6, 4, shadow, "dark inner top"},
            {6, h - 4, light, "light inner bottom"},
            {w - 4, h / 2, light, "light inner right"},
            {1, h / 2, face, "face between the edges"},
        };
        // If Light equalled Dark, the edge checks would pass even with raised and sunken swapped.
        QVERIFY(shadow != light);
        for (const Case& c : cases) {
            // The packed ARGB values are compared, and on failure the message names the spot and
            // both colors.
            QVERIFY2(img.pixel(c.x, c.y) == c.color.rgb(),
                     qPrintable(QString("%1 at %2,%3: %4 instead of %5")
                                    .arg(c.what)
                                    .arg(c.x)
                                    .arg(c.y)
                                    .arg(img.pixelColor(c.x, c.y).name(), c.color.name())));
        }
    }

    void countItemsKeepAGapAndNarrowBackWhenTheCountIsShortAgain() {
        bar->AddBox(0);
        bar->AddItem(0, 0, "Count:", 0, 0, QString());
        bar->AddItem(0, 1, "0000", 2, 0, "0");
        bar->AddBox(1);
        bar->AddItem(1, 0, "Library:  ", 0, 0, QString());
        // These rects are taken before any count is fitted, so the last step can check that a
        // short count restores them exactly.
        const QRect sampleItem = bar->itemRect(0, 1);
        const QRect nextBox = bar->boxRect(1);
        const int blank = fm->horizontalAdvance(QLatin1Char(' '));
        for (const QString& count : {QString("23509"), QString("105811"), QString("1234")}) {
            // The item is fitted to the count before the count is set as its text.
            bar->FitCountItem(0, 1, count);
            bar->SetItemText(0, 1, count);
            const QRect item = bar->itemRect(0, 1);
            // Right-aligned: the room left of the digits is the gap after the colon.
            QVERIFY2(item.width() - fm->horizontalAdvance(count) >= blank, qPrintable(count));
            // After every fit, box 1 still starts right after box 0, so widening one box moves the
            // next.
            QCOMPARE(bar->boxRect(1).left(), bar->boxRect(0).right() + 1);
        }
        // "2" is shorter than the sample "0000", so the item narrows back to the sample width, not
        // to the digit's width.
        bar->FitCountItem(0, 1, "2");
        bar->SetItemText(0, 1, "2");
        QCOMPARE(bar->itemRect(0, 1), sampleItem);
        QCOMPARE(bar->boxRect(1), nextBox);
    }

private:
    std::unique_ptr<TSBBar> bar;
    std::unique_ptr<QFontMetrics> fm;
};

QTEST_MAIN(TestStatusBar)
#include "tst_statusbar.moc"
