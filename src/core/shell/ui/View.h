#pragma once

#include <string>
#include <vector>

namespace shelvo {

struct TextMetrics {
    int lineHeight = 16;  // height plus external leading
    int avgCharWidth = 8;
    int maxCharWidth = 8;
};

// Left, top, width and height of the main window, outer frame included.
struct WindowPlacement {
    int left = 100;
    int top = 100;
    int width = 600;
    int height = 300;
};

// One recent-file item of the File menu: the command it runs, the place number it shows as
// its mnemonic (1 to 4) and the path as stored.
struct RecentFileItem {
    int command = 0;
    int number = 0;
    std::string path;

    bool operator==(const RecentFileItem&) const = default;
};

// Colours are 0x00BBGGRR: low byte red, then green, then blue.
using Rgb = unsigned;

// What core asks of the windows a person sees: the main window's title and menu, the action
// bar, the status bar and the catalog window's scroller and painting. The Qt layer implements
// it; tests record the calls. Buttons are addressed by their command id.
class View {
public:
    virtual ~View() = default;

    // Main window.
    virtual void setTitle(const std::string& text) = 0;
    virtual void setMenuEnabled(int command, bool enabled) = 0;
    virtual void setMenuChecked(int command, bool checked) = 0;
    // The recent-file items in place of the grayed "File List", in menu order. An empty list
    // shows the grayed "File List" item.
    virtual void setRecentFileItems(const std::vector<RecentFileItem>& items) = 0;
    virtual void focusMainWindow() = 0;
    // Has the main window dispatch command once control is back in the event loop, after the
    // handler running now (and any dialog it showed) has finished.
    virtual void postCommand(int command) = 0;
    virtual void placeWindow(const WindowPlacement& placement) = 0;
    // The last normal placement: moves while minimised or maximised do not count.
    virtual WindowPlacement normalPlacement() const = 0;
    virtual Rgb systemWindowColor() const = 0;
    virtual Rgb systemWindowTextColor() const = 0;

    // Action bar.
    virtual void setButtonEnabled(int command, bool enabled) = 0;
    // The two mark buttons (24001, 24002): down or up.
    virtual void setButtonDown(int command, bool down) = 0;

    // Status bar: box and item as the status bar kit numbers them.
    virtual void setStatusText(int box, int item, const std::string& text) = 0;

    // Catalog window: repaint (erase false: draw over the old picture), scroller.
    virtual void repaintCatalog(bool erase = true) = 0;
    virtual void setScrollRanges(int xRange, int yRange) = 0;
    virtual void setScrollPos(int x, int y) = 0;
    virtual int scrollX() const = 0;
    virtual int scrollY() const = 0;
    virtual TextMetrics catalogMetrics() const = 0;
    virtual int catalogClientWidth() const = 0;
    virtual int catalogClientHeight() const = 0;
};

}  // namespace shelvo
