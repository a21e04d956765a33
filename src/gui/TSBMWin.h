#pragma once

#include <QMainWindow>

class QVBoxLayout;

namespace shelvo {

class TSBBar;

// A main window with a status bar along the bottom of its client area; what a derived window
// adds goes above it, in the order added.
class TSBMWin : public QMainWindow {
    Q_OBJECT
public:
    explicit TSBMWin(QWidget* parent = nullptr);

    TSBBar* StatusBar = nullptr;

protected:
    // Adds a widget above the status bar; stretch as in QBoxLayout.
    void addClientWidget(QWidget* widget, int stretch = 0);

private:
    QVBoxLayout* layout_ = nullptr;
};

}  // namespace shelvo
