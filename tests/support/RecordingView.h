#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "shell/ui/View.h"

namespace shelvo {

// A View that remembers the last state of everything it was told and logs every call, so a
// test can check both what the window now shows and in which order things happened. The
// scroller clamps its position to its ranges, as a real scroll bar does.
class RecordingView : public View {
public:
    void setTitle(const std::string& text) override;
    void setMenuEnabled(int command, bool enabled) override;
    void setMenuChecked(int command, bool checked) override;
    void setRecentFileItems(const std::vector<RecentFileItem>& items) override;
    void focusMainWindow() override;
    void postCommand(int command) override { posted.push_back(command); }
    void placeWindow(const WindowPlacement& placement) override;
    WindowPlacement normalPlacement() const override { return placement; }
    Rgb systemWindowColor() const override { return windowColor; }
    Rgb systemWindowTextColor() const override { return windowTextColor; }

    void setButtonEnabled(int command, bool enabled) override;
    void setButtonDown(int command, bool down) override;
    void setStatusText(int box, int item, const std::string& text) override;

    void repaintCatalog(bool erase = true) override;
    void setScrollRanges(int xRange, int yRange) override;
    void setScrollPos(int x, int y) override;
    int scrollX() const override { return x; }
    int scrollY() const override { return y; }
    TextMetrics catalogMetrics() const override { return metrics; }
    int catalogClientWidth() const override { return clientWidth; }
    int catalogClientHeight() const override { return clientHeight; }

    // Last states; a command never told is absent.
    bool menuEnabled(int command) const { return menuEnabledState.at(command); }
    bool menuChecked(int command) const { return menuCheckedState.at(command); }
    bool buttonEnabled(int command) const { return buttonEnabledState.at(command); }
    bool buttonDown(int command) const { return buttonDownState.at(command); }
    std::string status(int box, int item) const;

    std::string title;
    std::map<int, bool> menuEnabledState;
    std::map<int, bool> menuCheckedState;
    std::map<int, bool> buttonEnabledState;
    std::map<int, bool> buttonDownState;
    std::map<std::pair<int, int>, std::string> statusTexts;
    std::vector<RecentFileItem> recentItems;
    WindowPlacement placement;
    Rgb windowColor = 0xFFFFFF;
    Rgb windowTextColor = 0x000000;
    int xRange = 0, yRange = 0;
    int x = 0, y = 0;
    int repaints = 0;
    int focusCalls = 0;
    // Commands posted and not yet dispatched, oldest first.
    std::vector<int> posted;

    // Settable by tests.
    TextMetrics metrics;
    int clientWidth = 640;
    int clientHeight = 320;

    // Every call, e.g. "title:...", "status:0,1:5", "repaint", "focus".
    std::vector<std::string> log;
};

}  // namespace shelvo
