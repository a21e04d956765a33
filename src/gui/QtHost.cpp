#include "QtHost.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QMessageBox>
#include <QScreen>
#include <QSessionManager>
#include <QSpacerItem>
#include <QTextBrowser>
#include <QUrl>
#include <algorithm>
#include <new>

#include "HelpWindow.h"
#include "QtProgressDialog.h"
#include "QtText.h"

namespace shelvo {

namespace {

// Pumping more often than this gains nothing a person could notice, and the long operations
// call the pump once per entry: skipping keeps a million calls cheap.
constexpr auto kPumpInterval = std::chrono::milliseconds(5);

QMessageBox::Icon qtIcon(MsgIcon icon) {
    switch (icon) {
        case MsgIcon::Exclamation:
            return QMessageBox::Warning;
        case MsgIcon::Question:
            return QMessageBox::Question;
        case MsgIcon::Information:
            return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons qtButtons(MsgButtons buttons) {
    switch (buttons) {
        case MsgButtons::Ok:
            return QMessageBox::Ok;
        case MsgButtons::YesNo:
        case MsgButtons::YesNoDefaultNo:
            return QMessageBox::Yes | QMessageBox::No;
        case MsgButtons::YesNoCancel:
            return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

// Puts the help window on the side of the dialog with more room, narrowed to that room,
// so the question and the help can be read together. Left where it is when neither side
// has a useful width.
void placeBeside(QWidget* help, const QWidget* dialog) {
    const QScreen* screen = dialog->screen();
    if (!screen) return;
    // setGeometry places the inside of the window; the gap leaves room for its frame.
    constexpr int kGap = 12;
    constexpr int kNarrowest = 320;
    const QRect area = screen->availableGeometry();
    const QRect d = dialog->frameGeometry();
    const int rightRoom = area.right() - d.right() - kGap;
    const int leftRoom = d.left() - area.left() - kGap;
    const int room = std::max(rightRoom, leftRoom);
    if (room < kNarrowest) return;
    const int width = std::min(help->width(), room);
    const int x = rightRoom >= leftRoom ? d.right() + kGap : d.left() - kGap - width;
    // The dialog's own title bar tells how much frame lies above a window's inside; the
    // help's title bar must stay on the screen, or it can be neither moved nor read.
    const int titleBar = std::max(dialog->geometry().top() - d.top(), 0);
    const int height = std::min(help->height(), area.height() - kGap - titleBar);
    const int y = std::clamp(d.top() + titleBar, area.top() + titleBar,
                             std::max(area.top() + titleBar, area.bottom() + 1 - height));
    help->setGeometry(x, y, width, height);
}

}  // namespace

int TitleRoomWidth(const QWidget& window) {
    // Window managers draw titles bold, a little larger than the text of the window, beside
    // an icon and three buttons; a box narrower than that cuts its title, and with it the
    // message number at its end.
    QFont titleFont = window.font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.1);
    const QFontMetrics metrics(titleFont);
    constexpr int kDecoration = 4;  // icon and buttons, each about one line high
    return metrics.horizontalAdvance(window.windowTitle()) + kDecoration * (metrics.height() + 8) +
           16;
}

void QtHost::keepTitleWhole(QMessageBox& box) {
    // A message box sizes itself to its text and ignores a minimum width; an empty item
    // across the bottom row of its grid makes it wide enough all the same.
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid) return;
    grid->addItem(
        new QSpacerItem(TitleRoomWidth(box), 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
        grid->rowCount(), 0, 1, grid->columnCount());
}

QtHost::QtHost(QWidget* owner) : owner_(owner) {
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::commitDataRequest, this, &QtHost::refuseShutdown);
    }
}

QtHost::~QtHost() { closeHelp(); }

int QtHost::messageBox(const std::string& text, const std::string& caption, MsgButtons buttons,
                       MsgIcon icon) {
    QMessageBox box(qtIcon(icon), fromPathText(caption), fromPathText(text), qtButtons(buttons),
                    owner_);
    box.setTextFormat(Qt::PlainText);
    if (buttons == MsgButtons::YesNoCancel) box.setEscapeButton(QMessageBox::Cancel);
    keepTitleWhole(box);
    if (buttons == MsgButtons::YesNoDefaultNo) box.setDefaultButton(QMessageBox::No);
    const int pressed = box.exec();
    // The keyboard goes back to the main window, also when the box came up while no window
    // of the program was active (after a progress window, say).
    QWidget* active = QApplication::activeWindow();
    if (owner_ && owner_->isVisible() && (!active || active == &box)) owner_->activateWindow();
    switch (pressed) {
        case QMessageBox::Yes:
            return kIdYes;
        case QMessageBox::No:
            return kIdNo;
        case QMessageBox::Cancel:
            return kIdCancel;
        case QMessageBox::Ok:
            return kIdOk;
        default:
            return buttons == MsgButtons::Ok ? kIdOk : kIdCancel;
    }
}

void QtHost::beep(MsgIcon kind) {
    beeps_.push_back(kind);
    QApplication::beep();
}

std::unique_ptr<ProgressDialog> QtHost::createProgress() {
    try {
        auto* window = new ProgressWindow(owner_, *this);
        ++openProgress_;
        auto dialog = std::make_unique<QtProgressDialog>(window, [this] {
            --openProgress_;
            if (openProgress_ == 0 && beforePump_) beforePump_();
        });
        window->show();
        // The caller pumps once so the dialog paints; that pump must not be skipped.
        lastPump_ = {};
        return dialog;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void QtHost::pumpMessages() {
    auto now = std::chrono::steady_clock::now();
    if (now - lastPump_ < kPumpInterval) return;
    lastPump_ = now;
    if (beforePump_) beforePump_();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void QtHost::requestQuit() {
    // Queued: the program ends once the handler that reported the fault has returned.
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                              Qt::QueuedConnection);
}

QString QtHost::findHelpBook() const {
    if (!helpOverride_.isEmpty()) return helpOverride_;
    const QString name = QString::fromLatin1(kHelpBookName);
    const QString appDir = QCoreApplication::applicationDirPath();
    QStringList places = {appDir + QLatin1Char('/') + name,
                          appDir + QStringLiteral("/../share/shelvo/") + name};
#ifdef SHELVO_RESOURCE_DIR
    places << QStringLiteral(SHELVO_RESOURCE_DIR) + QLatin1Char('/') + name;
#endif
    for (const QString& p : places) {
        if (QFileInfo(p).isFile()) return QDir::cleanPath(QFileInfo(p).absoluteFilePath());
    }
    return {};
}

bool QtHost::openHelp(int topic) {
    QString path = findHelpBook();
    // The caller tells the user; a second box from here would say the same again.
    if (path.isEmpty() || !QFileInfo(path).isFile()) return false;
    if (!help_) help_ = new HelpWindow;
    QUrl url = QUrl::fromLocalFile(path);
    url.setFragment(QStringLiteral("topic-%1").arg(topic));
    help_->browser()->setSource(url);
    help_->browser()->scrollToAnchor(url.fragment());
    // Asked for from a dialog that waits for an answer, the help is shown beside it, in front
    // and with the keyboard, as from the main window: a window shown without the keyboard is
    // put below the active one by window managers, where no key reaches it. Closing it gives
    // the keyboard back to the dialog, which stays open meanwhile.
    QWidget* dialog = QApplication::activeModalWidget();
    if (dialog && !help_->isVisible()) placeBeside(help_, dialog);
    help_->setReturnTo(dialog);
    help_->show();
    help_->raise();
    help_->activateWindow();
    return true;
}

void QtHost::closeHelp() {
    if (help_) {
        help_->close();
        delete help_.data();
    }
}

void QtHost::setClipboardText(const std::string& text) {
    // Plain text on this desktop ends its lines in LF alone.
    if (QClipboard* cb = QGuiApplication::clipboard()) cb->setText(fromProgramLines(text));
}

void QtHost::refuseShutdown(QSessionManager& manager) {
    if (openProgress_ > 0) {
        manager.cancel();
        beep(MsgIcon::Exclamation);
    }
}

}  // namespace shelvo
