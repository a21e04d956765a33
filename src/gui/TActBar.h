#pragma once

#include <QColor>
#include <QWidget>
#include <functional>
#include <map>

namespace shelvo {

class TActButton;
class TMarkButton;

// The strip of buttons above the entry: five tool buttons, six navigation buttons and the two
// mark buttons. A press sends the button's command and gives the keyboard focus back to the
// main window; enabling and the mark states are set from outside.
class TActBar : public QWidget {
    Q_OBJECT
public:
    // commandSink handles a command before it returns; focusMain gives the main window the
    // keyboard focus.
    TActBar(QWidget* parent, std::function<void(int)> commandSink, std::function<void()> focusMain,
            const QColor& markDelete, const QColor& markDownload);

    void setButtonEnabled(int command, bool enabled);
    void setButtonDown(int command, bool down);
    void setMarkColors(const QColor& markDelete, const QColor& markDownload);
    // The caption colour of a mark that can no longer change.
    void setGrayColor(const QColor& gray);
    QWidget* button(int command) const;
    TMarkButton* markButton(int command) const;
    int barHeight() const { return barHeight_; }
    // The width that shows every button whole.
    int neededWidth() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void send(int command);

    std::function<void(int)> commandSink_;
    std::function<void()> focusMain_;
    std::map<int, QWidget*> buttons_;
    int barHeight_ = 0;
};

}  // namespace shelvo
