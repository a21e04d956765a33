#pragma once

#include <QWidget>
#include <functional>
#include <vector>

#include "shell/ui/View.h"

class QLabel;
class QVBoxLayout;

namespace shelvo {

// What the empty window shows before a catalog is open: how to open one, a button that does,
// and the recent files, each a button that opens it. The buttons send the same commands as
// the File menu's items.
class WelcomePanel : public QWidget {
    Q_OBJECT
public:
    WelcomePanel(std::function<void(int)> commandSink, QWidget* parent);

    // The File menu's recent files, most recent first.
    void setRecentFiles(const std::vector<RecentFileItem>& items);

private:
    std::function<void(int)> commandSink_;
    QVBoxLayout* recentLayout_;
    QLabel* recentLabel_;
};

}  // namespace shelvo
