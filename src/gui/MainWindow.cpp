#include "MainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QScreen>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "ArchiveSearchWindow.h"
#include "CatalogView.h"
#include "EntryListPane.h"
#include "QtText.h"
#include "TActBar.h"
#include "TSBBar.h"
#include "TSBBox.h"
#include "WelcomePanel.h"
#include "browser/EntryListLayout.h"
#include "browser/TCatWindow.h"
#include "shell/settings/Settings.h"
#include "shell/text/Messages.h"
#include "shell/text/TextIds.h"
#include "shell/ui/CommandIds.h"

namespace shelvo {

namespace {

// The accelerator table "MENUBAR1". Keys whose command is grayed do nothing: core refuses
// them, as it refuses the grayed menu item.
struct Accelerator {
    QKeyCombination key;
    int command;
};
const Accelerator kAccelerators[] = {
    {Qt::Key_Delete, kCmdMarkDelete},
    {Qt::CTRL | Qt::Key_X, kCmdMarkDelete},
    {Qt::ALT | Qt::Key_L, kCmdMarkDelete},
    {Qt::Key_Insert, kCmdMarkDownload},
    {Qt::ALT | Qt::Key_D, kCmdMarkDownload},
    {Qt::Key_F3, kCmdSearchAgain},
    {Qt::ALT | Qt::Key_W, kCmdWriteDL},
    {Qt::CTRL | Qt::Key_C, kCmdCopy},
    {Qt::CTRL | Qt::Key_Insert, kCmdCopy},
    {Qt::Key_Home, kCmdScrollHome},
    {Qt::CTRL | Qt::Key_Home, kCmdFirstEntry},
    {Qt::Key_End, kCmdScrollEnd},
    {Qt::CTRL | Qt::Key_End, kCmdLastEntry},
    {Qt::Key_Down, kCmdLineDown},
    {Qt::Key_Up, kCmdLineUp},
    {Qt::Key_PageUp, kCmdPageUp},
    {Qt::Key_PageDown, kCmdPageDown},
    {Qt::SHIFT | Qt::Key_PageUp, kCmdPrevSession},
    {Qt::SHIFT | Qt::Key_PageDown, kCmdNextSession},
    {Qt::Key_Left, kCmdScrollLeft},
    {Qt::Key_Right, kCmdScrollRight},
    // The keys every desktop program answers, beside the table's own.
    {Qt::CTRL | Qt::Key_O, kCmdOpen},
    {Qt::CTRL | Qt::Key_S, kCmdSave},
    {Qt::CTRL | Qt::Key_F, kCmdFind},
    {Qt::CTRL | Qt::Key_Q, kCmdExit},
    // The Help menu announces F1 for its index; outside a menu the key keeps that promise
    // (inside one, F1 shows the highlighted item's topic instead).
    {Qt::Key_F1, kCmdHelpIndex},
};

const char* const kCommandProperty = "shelvoCommand";

}  // namespace

MainWindow::MainWindow(FileSystem& fs, QWidget* parent)
    : TSBMWin(parent), fs_(fs), host_(this), dialogs_(this, fs, host_) {
    setObjectName(QStringLiteral("SHELVO"));
    core_ = std::make_unique<TMainWindow>(host_, *this, dialogs_, fs_);
    host_.setBeforePump([this] { showHeldStatus(); });
    dialogs_.setReporter(core_->reporter());

    const ColorTable& colors = core_->settings().Colors;
    catalogView_ = new CatalogView(core_->catWindow(), colors, this);
    actionBar_ = new TActBar(
        this, [this](int command) { dispatch(command); }, [this] { focusMainWindow(); },
        CatalogView::toQColor(colors[kColorMarkDelete]),
        CatalogView::toQColor(colors[kColorMarkDownload]));
    addClientWidget(actionBar_);
    // The entry list stands beside the entry view; hidden, the view has the whole width and
    // the window is as it always was.
    listPane_ = new EntryListPane(
        core_->catWindow(), [this](int command) { dispatch(command); },
        CatalogView::toQColor(colors[kColorMarkDelete]),
        CatalogView::toQColor(colors[kColorMarkDownload]), this);
    splitter_ = new QSplitter(Qt::Horizontal, this);
    splitter_->setObjectName(QStringLiteral("entrySplitter"));
    splitter_->setChildrenCollapsible(false);
    splitter_->addWidget(listPane_);
    splitter_->addWidget(catalogView_);
    splitter_->setStretchFactor(1, 1);
    listPane_->hide();
    addClientWidget(splitter_, 1);
    // Over the empty entry view until a catalog is open.
    welcome_ =
        new WelcomePanel([this](int command) { dispatch(command); }, catalogView_->viewport());
    auto* welcomeLayout = new QVBoxLayout(catalogView_->viewport());
    welcomeLayout->setContentsMargins(0, 0, 0, 0);
    welcomeLayout->addWidget(welcome_);
    connect(splitter_, &QSplitter::splitterMoved, this, [this] {
        if (entryListShown()) listSizes_ = splitter_->sizes();
    });
    connect(listPane_, &EntryListPane::shownTextChanged, this, [this](const QString& text) {
        setStatusText(kStatusListBox, kStatusCurrentItem, toProgramText(text));
    });

    for (const StatusItemLayout& item : TMainWindow::statusBarLayout()) {
        if (static_cast<std::size_t>(item.box) >= StatusBar->Boxes.size() ||
            !StatusBar->Boxes[item.box]) {
            StatusBar->AddBox(item.box);
        }
        StatusBar->AddItem(item.box, item.item, fromProgramText(item.sample), item.alignment, 0,
                           fromProgramText(item.initial));
        if (!item.sample.empty() &&
            item.sample.find_first_not_of("0123456789") == std::string::npos) {
            countItems_.insert({item.box, item.item});
        }
    }

    buildMenu();
    buildAccelerators();
    setFocusPolicy(Qt::StrongFocus);
    updateMinimumSize();
    resize(600, 300);
    rememberPlacement();
    core_->SetupWindow();
    // The mark colours as the settings gave them.
    actionBar_->setMarkColors(CatalogView::toQColor(colors[kColorMarkDelete]),
                              CatalogView::toQColor(colors[kColorMarkDownload]));
    actionBar_->setGrayColor(CatalogView::toQColor(colors[kColorMarkGray]));
    listPane_->setMarkColors(CatalogView::toQColor(colors[kColorMarkDelete]),
                             CatalogView::toQColor(colors[kColorMarkDownload]));
    applyEntryListLayout();
    // The keys the window binds (Del, Ctrl+C, Ctrl+End) work from the start, the list shown
    // or not: the filter box takes the focus only when asked (Ctrl+L, a click).
    setFocus(Qt::OtherFocusReason);
}

MainWindow::~MainWindow() {
    // Its search ends before the main window's parts it reaches go.
    delete archiveWindow_;
    archiveWindow_ = nullptr;
    // The entry list listens to core's catalog window: it goes before it.
    delete listPane_;
    listPane_ = nullptr;
    // Core's objects reach back into the widgets; they go first.
    core_.reset();
}

QAction* MainWindow::addItem(QMenu* menu, const char* text, int command, const char* name) {
    QAction* a = menu->addAction(QString::fromLatin1(text));
    a->setObjectName(QString::fromLatin1(name));
    bindCommand(a, command);
    menuActions_[command] = a;
    return a;
}

QMenu* MainWindow::setUpMenu(QMenu* menu, const char* name) {
    menu->setObjectName(QString::fromLatin1(name));
    menu->installEventFilter(this);
    return menu;
}

void MainWindow::bindCommand(QAction* action, int command) {
    action->setProperty(kCommandProperty, command);
    connect(action, &QAction::triggered, this, [this, command] { dispatch(command); });
}

void MainWindow::buildMenu() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MENUBAR1"));
    fileMenu_ = setUpMenu(bar->addMenu(QStringLiteral("&File")), "menuFile");
    addItem(fileMenu_, "&Open...\tCtrl+O", kCmdOpen, "actionOpen");
    addItem(fileMenu_, "&Save\tCtrl+S", kCmdSave, "actionSave");
    addItem(fileMenu_, "Save &As...", kCmdSaveAs, "actionSaveAs");
    fileMenu_->addSeparator();
    addItem(fileMenu_, "&Write D/L File\tAlt+W", kCmdWriteDL, "actionWriteDL");
    fileMenu_->addSeparator();
    fileList_ = addItem(fileMenu_, LoadText(kTxtFileList).c_str(), kCmdFileList, "actionFileList");
    fileList_->setEnabled(false);
    fileMenu_->addSeparator();
    addItem(fileMenu_, "E&xit\tCtrl+Q", kCmdExit, "actionExit");

    QMenu* edit = setUpMenu(bar->addMenu(QStringLiteral("&Edit")), "menuEdit");
    addItem(edit, "&Copy\tCtrl+C", kCmdCopy, "actionCopy");

    QMenu* search = setUpMenu(bar->addMenu(QStringLiteral("&Search")), "menuSearch");
    addItem(search, "&Find...\tCtrl+F", kCmdFind, "actionFind");
    addItem(search, "S&earch again\tF3", kCmdSearchAgain, "actionSearchAgain");
    search->addSeparator();
    // A window of its own over the catalogs in the chosen folders, not a command of the
    // catalog loaded: never grayed.
    QAction* archive = search->addAction(QStringLiteral("Search &Archive..."));
    archive->setObjectName(QStringLiteral("actionSearchArchive"));
    archive->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
    connect(archive, &QAction::triggered, this, [this] { showArchiveSearch(); });

    QMenu* mark = setUpMenu(bar->addMenu(QStringLiteral("&Mark")), "menuMark");
    addItem(mark, "&Download\tIns", kCmdMarkDownload, "actionMarkDownload")->setCheckable(true);
    addItem(mark, "D&elete\tDel", kCmdMarkDelete, "actionMarkDelete")->setCheckable(true);
    mark->addSeparator();
    addItem(mark, "D&uplicates for Deletion", kCmdMarkDuplicates, "actionMarkDuplicates");
    addItem(mark, "&Superseded for Deletion", kCmdMarkSuperseded, "actionMarkSuperseded");
    addItem(mark, "&Clear Delete Marks", kCmdClearDeleteMarks, "actionClearDeleteMarks");

    QMenu* view = setUpMenu(bar->addMenu(QStringLiteral("&View")), "menuView");
    QMenu* sort = setUpMenu(view->addMenu(QStringLiteral("&Sort")), "menuSort");
    addItem(sort, "&Standard", kCmdSortStandard, "actionSortStandard")->setCheckable(true);
    addItem(sort, "&Date", kCmdSortDate, "actionSortDate")->setCheckable(true);
    addItem(sort, "&Filename", kCmdSortFilename, "actionSortFilename")->setCheckable(true);
    addItem(sort, "&Library", kCmdSortLibrary, "actionSortLibrary")->setCheckable(true);
    view->addSeparator();
    // A choice of the window alone: no command of the catalog, so it is never grayed.
    listAction_ = view->addAction(QStringLiteral("&Entry List\tCtrl+L"));
    listAction_->setObjectName(QStringLiteral("actionEntryList"));
    listAction_->setCheckable(true);
    connect(listAction_, &QAction::triggered, this,
            [this](bool checked) { setEntryListShown(checked); });

    QMenu* options = setUpMenu(bar->addMenu(QStringLiteral("&Options")), "menuOptions");
    addItem(options, "&Configure...", kCmdConfigure, "actionConfigure");

    QMenu* help = setUpMenu(bar->addMenu(QStringLiteral("&Help")), "menuHelp");
    addItem(help, "&Index\tF1", kCmdHelpIndex, "actionHelpIndex");
    addItem(help, "&Keyboard", kCmdHelpKeyboard, "actionHelpKeyboard");
    addItem(help, "&Commands", kCmdHelpCommands, "actionHelpCommands");
    addItem(help, "&Procedures", kCmdHelpProcedures, "actionHelpProcedures");
    help->addSeparator();
    addItem(help, "&About...", kCmdAbout, "actionAbout");
}

void MainWindow::buildAccelerators() {
    // Ctrl+L is the entry list's own key, not one of the window's table: it belongs to the
    // splitter, which is always on screen.
    auto* filterKey = new QAction(splitter_);
    filterKey->setObjectName(QStringLiteral("keyEntryFilter"));
    filterKey->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    filterKey->setShortcutContext(Qt::WindowShortcut);
    connect(filterKey, &QAction::triggered, this, [this] { focusEntryFilter(); });
    splitter_->addAction(filterKey);
    int n = 0;
    for (const Accelerator& acc : kAccelerators) {
        auto* a = new QAction(this);
        a->setObjectName(QStringLiteral("key%1_%2").arg(acc.command).arg(++n));
        a->setShortcut(QKeySequence(acc.key));
        a->setShortcutContext(Qt::WindowShortcut);
        bindCommand(a, acc.command);
        addAction(a);
        keyActions_.emplace(acc.command, a);
    }
}

QAction* MainWindow::action(int command) const {
    auto it = menuActions_.find(command);
    if (it != menuActions_.end()) return it->second;
    for (QAction* a : recent_) {
        if (a->property(kCommandProperty).toInt() == command) return a;
    }
    auto k = keyActions_.find(command);
    return k == keyActions_.end() ? nullptr : k->second;
}

void MainWindow::dispatch(int command) {
    // Del and Ins in the entry list mark its selected rows; grayed, they are refused as the
    // menu item is, and in help mode they show their topic as always.
    const bool mark = command == kCmdMarkDelete || command == kCmdMarkDownload;
    if (mark && listPane_ && listPane_->isVisible() && listPane_->tableHasFocus() &&
        !core_->HelpMode && core_->isEnabled(command)) {
        listPane_->markSelected(command == kCmdMarkDelete ? MarkKind::Delete : MarkKind::Download);
        return;
    }
    core_->dispatch(command);
}

// ---- Search Archive ------------------------------------------------------------------------

ArchiveSearchWindow* MainWindow::showArchiveSearch() {
    if (!archiveWindow_) {
        archiveWindow_ = new ArchiveSearchWindow(
            core_->settings(),
            [this](const std::string& path, std::int32_t seq) {
                const bool shown = core_->ShowArchiveEntry(path, seq);
                if (shown) {
                    raise();
                    activateWindow();
                }
                return shown;
            },
            this);
    }
    archiveWindow_->show();
    archiveWindow_->raise();
    archiveWindow_->activateWindow();
    archiveWindow_->focusSearchBox();
    return archiveWindow_;
}

// ---- Entry list -----------------------------------------------------------------------------

bool MainWindow::entryListShown() const { return listPane_ && !listPane_->isHidden(); }

void MainWindow::setEntryListShown(bool shown) {
    if (listAction_) listAction_->setChecked(shown);
    if (shown == entryListShown()) return;
    if (!shown) {
        // Hidden, the list has no say: no filter or order of its own steers the moves, nothing
        // is counted.
        const bool hadFocus = listPane_->isAncestorOf(QApplication::focusWidget());
        if (splitter_->sizes().value(0) > 0) listSizes_ = splitter_->sizes();
        listPane_->clearFilter();
        listPane_->list().showCatalogOrder();
        listPane_->hide();
        if (hadFocus) focusMainWindow();
    } else {
        listPane_->show();
        if (listSizes_.size() == 2 && listSizes_[0] > 0) {
            splitter_->setSizes(listSizes_);
        } else if (splitter_->sizes().value(0) <= 0) {
            const int width = splitter_->width();
            splitter_->setSizes({width * 2 / 5, width - width * 2 / 5});
        }
    }
    saveEntryListLayout();
}

void MainWindow::focusEntryFilter() {
    if (!entryListShown()) setEntryListShown(true);
    listPane_->focusFilter();
}

void MainWindow::applyEntryListLayout() {
    const EntryListLayout layout = ReadEntryListLayout(core_->settings().profile());
    listPane_->setColumnWidths(layout.widths);
    if (layout.splitter.size() == 2) {
        listSizes_ = {layout.splitter[0], layout.splitter[1]};
        splitter_->setSizes(listSizes_);
    }
    if (listAction_) listAction_->setChecked(layout.shown);
    listPane_->setVisible(layout.shown);
}

void MainWindow::saveEntryListLayout() {
    EntryListLayout layout;
    layout.shown = entryListShown();
    const QList<int> sizes = splitter_->sizes();
    if (layout.shown && sizes.size() == 2 && sizes[0] > 0)
        layout.splitter = {sizes[0], sizes[1]};
    else if (listSizes_.size() == 2 && listSizes_[0] > 0)
        layout.splitter = {listSizes_[0], listSizes_[1]};
    else
        layout.splitter = ReadEntryListLayout(core_->settings().profile()).splitter;
    layout.widths = listPane_->columnWidths();
    ProfileFile profile = core_->settings().profile();
    WriteEntryListLayout(profile, layout);
}

// F1 on a highlighted menu item shows that command's help instead of running it.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    auto* menu = qobject_cast<QMenu*>(watched);
    if (menu && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
        QAction* a = menu->activeAction();
        QVariant command = a ? a->property(kCommandProperty) : QVariant();
        if (command.isValid()) {
            for (int open = 0; open < 8 && QApplication::activePopupWidget(); ++open) {
                QApplication::activePopupWidget()->close();
            }
            const int id = command.toInt();
            QTimer::singleShot(0, this, [this, id] { core_->dispatchHelp(id); });
        }
        return true;
    }
    return TSBMWin::eventFilter(watched, event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    event->setAccepted(core_->CanClose());
    if (event->isAccepted()) saveEntryListLayout();
    // The program ends with its main window: the Search Archive window must not keep it up.
    if (event->isAccepted() && archiveWindow_) archiveWindow_->close();
}

// ---- View ---------------------------------------------------------------------------------

void MainWindow::setTitle(const std::string& text) {
    setWindowTitle(fromPathText(text));
    // The title names the catalog whenever one is open, so it changes exactly when the
    // empty window's guidance comes and goes.
    if (welcome_ && core_) welcome_->setVisible(core_->CurrentFile.empty());
}

void MainWindow::setMenuEnabled(int command, bool enabled) {
    auto it = menuActions_.find(command);
    if (it != menuActions_.end()) it->second->setEnabled(enabled);
}

void MainWindow::setMenuChecked(int command, bool checked) {
    auto it = menuActions_.find(command);
    if (it == menuActions_.end()) return;
    it->second->setCheckable(true);
    it->second->setChecked(checked);
}

void MainWindow::setRecentFileItems(const std::vector<RecentFileItem>& items) {
    for (QAction* a : recent_) {
        fileMenu_->removeAction(a);
        delete a;
    }
    recent_.clear();
    for (const RecentFileItem& item : items) {
        // The place number is the mnemonic; an "&" in the path is shown as it is.
        QString label = fromPathText(item.path);
        label.replace(QLatin1Char('&'), QStringLiteral("&&"));
        auto* a = new QAction(QStringLiteral("&%1 ").arg(item.number) + label, this);
        a->setObjectName(QStringLiteral("actionRecent%1").arg(item.number));
        bindCommand(a, item.command);
        fileMenu_->insertAction(fileList_, a);
        recent_.push_back(a);
    }
    fileList_->setVisible(recent_.empty());
    if (welcome_) welcome_->setRecentFiles(items);
}

void MainWindow::postCommand(int command) {
    QTimer::singleShot(0, this, [this, command] { dispatch(command); });
}

void MainWindow::focusMainWindow() {
    activateWindow();
    setFocus(Qt::OtherFocusReason);
}

// The place is the frame's top-left corner; the size is the window's own, without the
// frame. A window manager reports the frame only some time after the window is shown, so a
// size with the frame would grow by the frame at every start.
void MainWindow::placeWindow(const WindowPlacement& stored) {
    // Kept on the screen it names (or the primary one) and within what that screen offers.
    QScreen* screen = QGuiApplication::screenAt(QPoint(stored.left, stored.top));
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    WindowPlacement p = stored;
    if (screen != nullptr) {
        const QRect area = screen->availableGeometry();
        p = FitPlacement(stored, {area.x(), area.y(), area.width(), area.height()}, minimumWidth(),
                         minimumHeight());
    }
    move(p.left, p.top);
    resize(std::max(p.width, minimumWidth()), std::max(p.height, minimumHeight()));
    rememberPlacement();
}

WindowPlacement MainWindow::normalPlacement() const { return normal_; }

void MainWindow::rememberPlacement() {
    if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) {
        return;
    }
    normal_ = {pos().x(), pos().y(), width(), height()};
}

void MainWindow::moveEvent(QMoveEvent* event) {
    TSBMWin::moveEvent(event);
    rememberPlacement();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    TSBMWin::resizeEvent(event);
    rememberPlacement();
}

Rgb MainWindow::systemWindowColor() const {
    return CatalogView::fromQColor(palette().color(QPalette::Base));
}

Rgb MainWindow::systemWindowTextColor() const {
    return CatalogView::fromQColor(palette().color(QPalette::Text));
}

void MainWindow::setButtonEnabled(int command, bool enabled) {
    if (actionBar_) actionBar_->setButtonEnabled(command, enabled);
}

void MainWindow::setButtonDown(int command, bool down) {
    if (actionBar_) actionBar_->setButtonDown(command, down);
}

void MainWindow::setStatusText(int box, int item, const std::string& text) {
    // Compared as bytes first: most calls repeat what is shown and need no conversion.
    std::string& shown = statusBytes_[{box, item}];
    if (shown == text && !shown.empty()) return;
    shown = text;
    // While a long operation runs, the reader refreshes the entry count for every entry, and
    // laying out a new text costs more than reading the entry. Nothing is painted before the
    // next pump anyway, so the latest text is shown then (or when the progress dialog closes).
    if (host_.openProgressCount() > 0) {
        heldStatus_.insert({box, item});
        return;
    }
    showStatusItem(box, item);
}

void MainWindow::showStatusItem(int box, int item) {
    const QString shownText = fromProgramText(statusBytes_[{box, item}]);
    // A count of more digits than the sample (a catalog of 10,000 entries and more) widens
    // its item rather than being cut, and a short one gives the room back.
    if (countItems_.count({box, item})) StatusBar->FitCountItem(box, item, shownText);
    StatusBar->SetItemText(box, item, shownText);
    if (countItems_.count({box, item}) || box == kStatusListBox) updateMinimumSize();
}

void MainWindow::updateMinimumSize() {
    if (!actionBar_ || !StatusBar || !catalogView_) return;
    // The last box is as wide as the longest text a status item may hold; only what it shows
    // now counts, with the box's margins.
    const QString listCount = StatusBar->itemText(kStatusListBox, kStatusCurrentItem);
    const int listWidth =
        listCount.isEmpty()
            ? 0
            : StatusBar->fontMetrics().horizontalAdvance(listCount) + 2 * TSBBox::kMargin + 4;
    const int width = std::max({StatusBar->widthThrough(kStatusSessionBox) + listWidth,
                                actionBar_->neededWidth(), menuBar()->sizeHint().width(), 300});
    constexpr int kEntryLines = 4;
    const int height = menuBar()->sizeHint().height() + actionBar_->barHeight() +
                       StatusBar->barHeight() + kEntryLines * catalogView_->fontMetrics().height() +
                       catalogView_->frameWidth() * 2;
    // Called at every count shown while paging; the window is laid out again only on a change.
    const QSize wanted(width, std::max(height, 150));
    if (minimumSize() != wanted) setMinimumSize(wanted);
}

void MainWindow::changeEvent(QEvent* event) {
    TSBMWin::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        updateMinimumSize();
    }
}

void MainWindow::showHeldStatus() {
    for (const auto& [box, item] : heldStatus_) showStatusItem(box, item);
    heldStatus_.clear();
}

void MainWindow::repaintCatalog(bool) {
    if (catalogView_) catalogView_->viewport()->update();
}

void MainWindow::setScrollRanges(int xRange, int yRange) {
    if (catalogView_) catalogView_->setRanges(xRange, yRange);
}

void MainWindow::setScrollPos(int x, int y) {
    if (catalogView_) catalogView_->setPositions(x, y);
}

int MainWindow::scrollX() const { return catalogView_ ? catalogView_->positionX() : 0; }
int MainWindow::scrollY() const { return catalogView_ ? catalogView_->positionY() : 0; }

TextMetrics MainWindow::catalogMetrics() const {
    return catalogView_ ? catalogView_->metrics() : TextMetrics{};
}

int MainWindow::catalogClientWidth() const { return catalogView_ ? catalogView_->textWidth() : 0; }

int MainWindow::catalogClientHeight() const {
    return catalogView_ ? catalogView_->viewport()->height() : 0;
}

}  // namespace shelvo
