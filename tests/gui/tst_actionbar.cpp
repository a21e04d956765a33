// The action bar: positions and sizes of its thirteen buttons, the pictures, the mark buttons'
// drawing, and that every press sends its command and hands the focus back.
#include <QAbstractButton>
#include <QApplication>
#include <QtTest>
#include <vector>

#include "ButtonPictures.h"
#include "TActBar.h"
#include "TMarkButton.h"
#include "shell/ui/CommandIds.h"

using namespace shelvo;

// Each test gets a fresh bar from init; the bar's first callback appends every command id it sends
// to sent and its second counts calls in focusCalls, so the tests read what a press did from these
// two fields alone.
class TestActionBar : public QObject {
    Q_OBJECT
private slots:
    void init() {
        sent.clear();
        focusCalls = 0;
        // The two colours are the constructor's last arguments; markButtonDrawsUpAndDown looks for
        // a caption pixel close to the second one (red under 60, green over 200, blue 90 to 170),
        // which 0, 255, 127 meets.
        bar = std::make_unique<TActBar>(
            nullptr, [this](int c) { sent.push_back(c); }, [this] { ++focusCalls; },
            QColor(255, 0, 0), QColor(0, 255, 127));
        // The bar is made 700 wide so that barIsLightGreyWithABlackBottomLine can sample x 690 and
        // expect the bar's own grey there.
        bar->resize(700, bar->barHeight());
        QFontMetrics fm(bar->font());
        // a is the gap that separates button groups in the expected layout, taken from the same
        // font the bar uses.
        a = fm.averageCharWidth();
        // w is the expected mark button width: the advance of "Download" plus one average
        // character on each side.
        w = fm.horizontalAdvance("Download") + 2 * a;
        // h is one and a half text heights, in integer steps; a 16-pixel font height gives 24, a
        // 17-pixel one gives 25.
        h = fm.height() * 6 / 4;
    }
    void cleanup() { bar.reset(); }

    // The eleven picture buttons are 30 by 27, placed 31 apart from x 0 at y -1; a gap of a opens
    // before First entry and another before the mark buttons, which stand at y 2, w wide and h
    // high. With a = 7, First entry starts at 162 and Mark Delete at 355.
    void buttonsStandWhereTheyBelong() {
        const struct {
            int command;
            QRect rect;
        } cases[] = {
            {kCmdOpen, {0, -1, 30, 27}},
            {kCmdWriteDL, {31, -1, 30, 27}},
            {kCmdCopy, {62, -1, 30, 27}},
            {kCmdFind, {93, -1, 30, 27}},
            {kCmdSearchAgain, {124, -1, 30, 27}},
            {kCmdFirstEntry, {155 + a, -1, 30, 27}},
            {kCmdPrevSession, {186 + a, -1, 30, 27}},
            {kCmdPageUp, {217 + a, -1, 30, 27}},
            {kCmdPageDown, {248 + a, -1, 30, 27}},
            {kCmdNextSession, {279 + a, -1, 30, 27}},
            {kCmdLastEntry, {310 + a, -1, 30, 27}},
            {kCmdMarkDelete, {341 + 2 * a, 2, w, h}},
            {kCmdMarkDownload, {341 + 3 * a + w, 2, w, h}},
        };
        for (const auto& c : cases) {
            QWidget* b = bar->button(c.command);
            QVERIFY2(b, qPrintable(QString::number(c.command)));
            QCOMPARE(b->geometry(), c.rect);
            // No button may take the keyboard focus, so a click leaves it where it was.
            QCOMPARE(b->focusPolicy(), Qt::NoFocus);
        }
        // The text's height and a half plus five, never lower than the pictures need.
        const int barHeight = std::max(h + 5, ButtonPictures::kHeight);
        // Both the height the bar reports and its real height must give this value, after init
        // resized the bar to barHeight.
        QCOMPARE(bar->barHeight(), barHeight);
        QCOMPARE(bar->height(), barHeight);
    }

    void barIsLightGreyWithABlackBottomLine() {
        QImage img = bar->grab().toImage();
        // The grab's pixel must be exactly 192 grey; the last row must be black.
        QCOMPARE(img.pixel(690, 5), QColor(192, 192, 192).rgb());
        QCOMPARE(QColor(img.pixel(690, bar->height() - 1)), QColor(Qt::black));
    }

    void everyPictureIsItsOwnAndPressedDiffers() {
        // Only the eleven picture commands are listed; the two mark buttons draw a caption rather
        // than a picture.
        const int commands[] = {kCmdOpen,        kCmdWriteDL,     kCmdCopy,        kCmdFind,
                                kCmdSearchAgain, kCmdFirstEntry,  kCmdPrevSession, kCmdPageUp,
                                kCmdPageDown,    kCmdNextSession, kCmdLastEntry};
        std::vector<QImage> seen;
        for (int c : commands) {
            QImage normal = ButtonPictures::picture(c, ButtonPictures::State::Normal).toImage();
            QImage pressed = ButtonPictures::picture(c, ButtonPictures::State::Pressed).toImage();
            QCOMPARE(normal.size(), QSize(30, 27));
            // Every picture must differ from its own pressed state and from every normal picture
            // seen before it, so no two commands share a picture.
            QVERIFY2(normal != pressed, qPrintable(QString::number(c)));
            for (const QImage& other : seen)
                QVERIFY2(other != normal, qPrintable(QString::number(c)));
            seen.push_back(normal);
        }
        // Sharp on a dense screen: drawn at twice the pixels, same size in layout.
        QPixmap hi = ButtonPictures::picture(kCmdOpen, ButtonPictures::State::Normal, 2.0);
        // A device pixel ratio of 2.0 doubles the pixmap to 60 by 54 while its layout size stays
        // 30 by 27.
        QCOMPARE(hi.size(), QSize(60, 54));
        QCOMPARE(hi.deviceIndependentSize(), QSizeF(30, 27));
    }

    void writeDlPictureIsAYellowFolder() {
        QImage img = ButtonPictures::picture(kCmdWriteDL, ButtonPictures::State::Normal).toImage();
        int yellow = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                QColor c = img.pixelColor(x, y);
                // A pixel counts as yellow when red and green are over 200 and blue under 80; more
                // than 40 of the 810 pixels must be yellow.
                if (c.red() > 200 && c.green() > 200 && c.blue() < 80) ++yellow;
            }
        QVERIFY(yellow > 40);
    }

    void pictureButtonShowsItsPictureUpAndDown() {
        auto* b = qobject_cast<QAbstractButton*>(bar->button(kCmdFind));
        // Both sides are converted to RGB32 so that a difference in image format alone cannot make
        // equal pixels compare unequal.
        auto picture = [](ButtonPictures::State state) {
            return ButtonPictures::picture(kCmdFind, state)
                .toImage()
                .convertToFormat(QImage::Format_RGB32);
        };
        auto shown = [b] { return b->grab().toImage().convertToFormat(QImage::Format_RGB32); };
        QCOMPARE(shown(), picture(ButtonPictures::State::Normal));
        // setDown shows the pressed state without a click, so no command is sent here.
        b->setDown(true);
        QCOMPARE(shown(), picture(ButtonPictures::State::Pressed));
        b->setDown(false);
        QCOMPARE(shown(), picture(ButtonPictures::State::Normal));
    }

    // One click must send kCmdPageDown once and call the focus callback once; once the button is
    // disabled, a second click must add nothing to sent.
    void pictureButtonSendsItsCommandAfterGivingTheFocusBack() {
        auto* b = qobject_cast<QAbstractButton*>(bar->button(kCmdPageDown));
        QTest::mouseClick(b, Qt::LeftButton);
        QCOMPARE(sent, std::vector<int>({kCmdPageDown}));
        QCOMPARE(focusCalls, 1);
        bar->setButtonEnabled(kCmdPageDown, false);
        QTest::mouseClick(b, Qt::LeftButton);
        QCOMPARE(sent.size(), std::size_t(1));
    }

    // A left click flips the state from 0 to 1 and sends the command; setButtonDown(false) then
    // puts it back to 0, so the button's state follows the bar as well as the mouse.
    void markButtonFlipsSendsAndFollowsSetState() {
        TMarkButton* del = bar->markButton(kCmdMarkDelete);
        QTest::mouseClick(del, Qt::LeftButton);
        QCOMPARE(del->state(), 1);
        QCOMPARE(sent, std::vector<int>({kCmdMarkDelete}));
        QCOMPARE(focusCalls, 1);
        bar->setButtonDown(kCmdMarkDelete, false);  // the handler decides
        QCOMPARE(del->state(), 0);
        // Right button: nothing.
        QTest::mouseClick(del, Qt::RightButton);
        QCOMPARE(sent.size(), std::size_t(1));
    }

    // Up, the bevel is raised: Light 2 pixels in from the top and left, Dark 2 in from the bottom
    // and right. Down, it is sunken: Dark 1 pixel in from the top and left, Button face at the
    // right. A black top row is expected in both states.
    void markButtonDrawsUpAndDown() {
        TMarkButton* dl = bar->markButton(kCmdMarkDownload);
        const QPalette pal = dl->palette();
        QImage up = dl->grab().toImage();
        // W and H come from the up image and are reused for the down grab, which is taken of the
        // same widget.
        const int W = up.width(), H = up.height();
        QCOMPARE(up.pixel(W / 2, 0), QColor(Qt::black).rgb());
        QCOMPARE(up.pixel(2, H / 2), QColor(pal.color(QPalette::Light)).rgb());
        QCOMPARE(up.pixel(W / 2, 2), QColor(pal.color(QPalette::Light)).rgb());
        QCOMPARE(up.pixel(W / 2, H - 2), QColor(pal.color(QPalette::Dark)).rgb());
        QCOMPARE(up.pixel(W - 2, H / 2), QColor(pal.color(QPalette::Dark)).rgb());
        dl->SetState(1);
        QImage down = dl->grab().toImage();
        QCOMPARE(down.pixel(W / 2, 0), QColor(Qt::black).rgb());
        QCOMPARE(down.pixel(1, H / 2), QColor(pal.color(QPalette::Dark)).rgb());
        QCOMPARE(down.pixel(W / 2, 1), QColor(pal.color(QPalette::Dark)).rgb());
        QCOMPARE(down.pixel(W - 2, H / 2), QColor(pal.color(QPalette::Button)).rgb());
        bool markColour = false;
        for (int y = 0; y < H && !markColour; ++y)
            for (int x = 0; x < W && !markColour; ++x) {
                QColor c = down.pixelColor(x, y);
                markColour = c.red() < 60 && c.green() > 200 && c.blue() > 90 && c.blue() < 170;
            }
        QVERIFY2(markColour, "caption not drawn in the Download mark colour");
    }

    // The mark buttons' face is the bar's grey, as the pictures' is, up and down.
    void markButtonsArePaintedOnTheBarsFace() {
        // The pixels 5 in from the top left and 6 in from the bottom right lie inside the bevel
        // and must be the bar's 192 grey in both states.
        const QColor barGrey = bar->palette().color(QPalette::Window);
        QCOMPARE(barGrey, QColor(192, 192, 192));
        for (int command : {kCmdMarkDelete, kCmdMarkDownload}) {
            TMarkButton* m = bar->markButton(command);
            for (int state : {0, 1}) {
                m->SetState(state);
                const QImage img = m->grab().toImage();
                QCOMPARE(img.pixelColor(5, 5), barGrey);
                QCOMPARE(img.pixelColor(img.width() - 6, img.height() - 6), barGrey);
            }
        }
    }

    // With a small font the bar still holds the pictures above its bottom line.
    void barIsNeverLowerThanThePictures() {
        // The application font is swapped only while tiny is built, so tiny takes the 6-pixel
        // font; it is put back at once so that later tests do not see it.
        const QFont saved = QApplication::font();
        QFont small = saved;
        small.setPixelSize(6);
        QApplication::setFont(small);
        TActBar tiny(nullptr, {}, {}, QColor(255, 0, 0), QColor(0, 255, 127));
        QApplication::setFont(saved);
        // This checks the premise: with this font, the height taken from the text would be below
        // the pictures' height, so the picture height must decide the bar's height.
        QVERIFY(QFontMetrics(tiny.font()).height() * 6 / 4 + 5 < ButtonPictures::kHeight);
        const QWidget* open = tiny.button(kCmdOpen);
        // The bottom line is the bar's last row; the picture ends above it.
        QVERIFY2(open->geometry().bottom() < tiny.barHeight() - 1,
                 qPrintable(QString("picture bottom %1, bar %2")
                                .arg(open->geometry().bottom())
                                .arg(tiny.barHeight())));
        QCOMPARE(tiny.height(), tiny.barHeight());
    }

    // The navigation buttons show only pictures, so their words must be carried by both the tool
    // tip and the accessible name.
    void navigationButtonsAreNamedInWords() {
        const struct {
            int command;
            const char* name;
        } cases[] = {
            {kCmdFirstEntry, "First entry"},   {kCmdPrevSession, "Previous session"},
            {kCmdPageUp, "Previous page"},     {kCmdPageDown, "Next page"},
            {kCmdNextSession, "Next session"}, {kCmdLastEntry, "Last entry"},
        };
        for (const auto& c : cases) {
            QWidget* b = bar->button(c.command);
            QCOMPARE(b->toolTip(), QString(c.name));
            QCOMPARE(b->accessibleName(), QString(c.name));
        }
    }

private:
    // Held by pointer so that cleanup can destroy the bar and init can build a new one for each
    // test.
    std::unique_ptr<TActBar> bar;
    std::vector<int> sent;
    int focusCalls = 0;
    // Derived from the bar's font in init and used in the expected geometry.
    int a = 0, w = 0, h = 0;
};

// QTEST_MAIN creates the QApplication the widgets need and runs each private slot as a test.
QTEST_MAIN(TestActionBar)
#include "tst_actionbar.moc"
