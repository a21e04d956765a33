/*
 * Each override keeps the last value it was given in a public member and appends one text line to
 * log, so a test can check both the final look of the window and the order of the calls; only the
 * scroller adjusts what it stores, keeping its position inside its ranges.
 */
#include "RecordingView.h"

#include <algorithm>

namespace shelvo {

void RecordingView::setTitle(const std::string& text) {
    title = text;
    log.push_back("title:" + text);
}

void RecordingView::setMenuEnabled(int command, bool enabled) {
    menuEnabledState[command] = enabled;
    log.push_back("menuEnabled:" + std::to_string(command) + ":" + (enabled ? "1" : "0"));
}

void RecordingView::setMenuChecked(int command, bool checked) {
    menuCheckedState[command] = checked;
    log.push_back("menuChecked:" + std::to_string(command) + ":" + (checked ? "1" : "0"));
}

void RecordingView::setRecentFileItems(const std::vector<RecentFileItem>& items) {
    recentItems = items;
    log.push_back("recent:" + std::to_string(items.size()));
}

void RecordingView::focusMainWindow() {
    ++focusCalls;
    log.push_back("focus");
}

void RecordingView::placeWindow(const WindowPlacement& p) {
    placement = p;
    log.push_back("place");
}

void RecordingView::setButtonEnabled(int command, bool enabled) {
    buttonEnabledState[command] = enabled;
    log.push_back("buttonEnabled:" + std::to_string(command) + ":" + (enabled ? "1" : "0"));
}

void RecordingView::setButtonDown(int command, bool down) {
    buttonDownState[command] = down;
    log.push_back("buttonDown:" + std::to_string(command) + ":" + (down ? "1" : "0"));
}

// Keyed by the (box, item) pair, so every item of every box keeps its own last text.
void RecordingView::setStatusText(int box, int item, const std::string& text) {
    statusTexts[{box, item}] = text;
    log.push_back("status:" + std::to_string(box) + "," + std::to_string(item) + ":" + text);
}

// Gives "<unset>" for a pair never set, where the per-command getters throw through at.
std::string RecordingView::status(int box, int item) const {
    auto it = statusTexts.find({box, item});
    return it == statusTexts.end() ? std::string("<unset>") : it->second;
}

void RecordingView::repaintCatalog(bool erase) {
    ++repaints;
    log.push_back(erase ? "repaint" : "repaint:noerase");
}

// Lowers a position that now lies past its range: x 50 with a new xRange of 30 becomes 30.
void RecordingView::setScrollRanges(int xr, int yr) {
    xRange = xr;
    yRange = yr;
    x = std::min(x, xRange);
    y = std::min(y, yRange);
    log.push_back("ranges:" + std::to_string(xr) + "," + std::to_string(yr));
}

// max(0, range) keeps a negative range from inverting the clamp bounds; the log records the
// requested values, not the clamped ones.
void RecordingView::setScrollPos(int nx, int ny) {
    x = std::clamp(nx, 0, std::max(0, xRange));
    y = std::clamp(ny, 0, std::max(0, yRange));
    log.push_back("pos:" + std::to_string(nx) + "," + std::to_string(ny));
}

}  // namespace shelvo
