#pragma once

#include <QColor>
#include <QWidget>

namespace shelvo {

// A two-state button of the action bar that shows whether the current entry carries a mark:
// up, or down with its caption in the mark colour; down and grayed (a mark that can no longer
// change, such as a download already requested) with its caption in the gray mark colour. A press
// flips the state and sends the command; the command's handler then sets the state the entry really
// has.
class TMarkButton : public QWidget {
    Q_OBJECT
public:
    TMarkButton(int command, const QString& caption, const QColor& markColor, QWidget* parent);

    int command() const { return command_; }
    int state() const { return state_; }
    // Stores and repaints only when the state differs.
    void SetState(int state);
    void setMarkColor(const QColor& color);
    void setGrayColor(const QColor& color);
    // The caption's colour as painted now; the text colour of the face when up.
    QColor captionColor() const;

signals:
    // A press; the receiver handles the command before this returns.
    void pressed(int command);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void press();

    int command_;
    QString caption_;
    QColor markColor_;
    QColor grayColor_{130, 130, 130};
    int state_ = 0;
    bool pressSinceRelease_ = false;
};

}  // namespace shelvo
