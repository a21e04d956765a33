#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "QtHost.h"
#include "TSBMWin.h"
#include "dialogs/QtDialogs.h"
#include "mainwin/TMainWindow.h"
#include "shell/ui/View.h"

class QAction;
class QMenu;
class QSplitter;

namespace shelvo {

class ArchiveSearchWindow;
class CatalogView;
class EntryListPane;
class TActBar;
class WelcomePanel;

// The program's main window on screen: the menu "MENUBAR1", the accelerator keys, the action
// bar, the catalog view and the status bar. Every menu item, key and button becomes a command
// id handed to core's TMainWindow, which decides; this class shows what core tells it. The
// modal dialogs core runs are QtDialogs', over this window.
class MainWindow : public TSBMWin, public View {
    Q_OBJECT
public:
    explicit MainWindow(FileSystem& fs, QWidget* parent = nullptr);
    ~MainWindow() override;

    TMainWindow& core() { return *core_; }
    QtHost& host() { return host_; }
    QtDialogs& dialogs() { return dialogs_; }
    CatalogView* catalogView() const { return catalogView_; }
    // The empty window's guidance; shown while no catalog is open.
    WelcomePanel* welcomePanel() const { return welcome_; }
    TActBar* actionBar() const { return actionBar_; }
    EntryListPane* entryList() const { return listPane_; }
    QSplitter* splitter() const { return splitter_; }
    // Shows or hides the entry list beside the entry view (View, "Entry List"); the choice is
    // written to the settings file.
    void setEntryListShown(bool shown);
    bool entryListShown() const;
    // Writes whether the list is shown, the splitter's sizes and the column widths.
    void saveEntryListLayout();
    // The menu item or accelerator action of a command; null when there is none.
    QAction* action(int command) const;
    // The recent-file items shown now, in menu order.
    std::vector<QAction*> recentActions() const { return recent_; }
    // Runs a command as the menu would; the grayed state is checked by core.
    void dispatch(int command);
    // Search, Search Archive: shows its window (made at the first call) with the focus in its
    // search box.
    ArchiveSearchWindow* showArchiveSearch();

    // View
    void setTitle(const std::string& text) override;
    void setMenuEnabled(int command, bool enabled) override;
    void setMenuChecked(int command, bool checked) override;
    void setRecentFileItems(const std::vector<RecentFileItem>& items) override;
    void focusMainWindow() override;
    void postCommand(int command) override;
    void placeWindow(const WindowPlacement& placement) override;
    WindowPlacement normalPlacement() const override;
    Rgb systemWindowColor() const override;
    Rgb systemWindowTextColor() const override;
    void setButtonEnabled(int command, bool enabled) override;
    void setButtonDown(int command, bool down) override;
    void setStatusText(int box, int item, const std::string& text) override;
    void repaintCatalog(bool erase = true) override;
    void setScrollRanges(int xRange, int yRange) override;
    void setScrollPos(int x, int y) override;
    int scrollX() const override;
    int scrollY() const override;
    TextMetrics catalogMetrics() const override;
    int catalogClientWidth() const override;
    int catalogClientHeight() const override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildMenu();
    void buildAccelerators();
    QAction* addItem(QMenu* menu, const char* text, int command, const char* name);
    // Names a menu and watches it for F1 on its highlighted item.
    QMenu* setUpMenu(QMenu* menu, const char* name);
    // The one way an action runs a command: menu items, keys and recent files alike.
    void bindCommand(QAction* action, int command);
    void rememberPlacement();
    // Puts the remembered text of a status item on screen; shows every held item.
    void showStatusItem(int box, int item);
    void showHeldStatus();
    // Ctrl+L: the filter box gets the focus, the list shown first when it was hidden.
    void focusEntryFilter();
    void applyEntryListLayout();
    // The smallest size that shows the menu bar, every button of the action bar, the status
    // bar's boxes up to the session (and the entry list's count while it shows one) and a few
    // lines of the entry, in the fonts of the desktop.
    void updateMinimumSize();

    FileSystem& fs_;
    QtHost host_;
    QtDialogs dialogs_;
    std::unique_ptr<TMainWindow> core_;
    TActBar* actionBar_ = nullptr;
    CatalogView* catalogView_ = nullptr;
    WelcomePanel* welcome_ = nullptr;
    QSplitter* splitter_ = nullptr;
    // The divider's place as last set or read: a splitter whose list is hidden forgets it.
    QList<int> listSizes_;
    EntryListPane* listPane_ = nullptr;
    QAction* listAction_ = nullptr;
    QMenu* fileMenu_ = nullptr;
    QAction* fileList_ = nullptr;
    std::map<int, QAction*> menuActions_;
    std::map<int, QAction*> keyActions_;
    std::vector<QAction*> recent_;
    std::map<std::pair<int, int>, std::string> statusBytes_;
    // The status items whose sample is a number: they show counts.
    std::set<std::pair<int, int>> countItems_;
    // Items whose text changed while a progress dialog was open, shown at the next pump.
    std::set<std::pair<int, int>> heldStatus_;
    WindowPlacement normal_;
    ArchiveSearchWindow* archiveWindow_ = nullptr;
};

}  // namespace shelvo
