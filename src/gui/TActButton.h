#pragma once

#include <QAbstractButton>

namespace shelvo {

// A picture push button of the action bar. It never takes the keyboard focus.
class TActButton : public QAbstractButton {
    Q_OBJECT
public:
    TActButton(int command, const QString& text, QWidget* parent);

    int command() const { return command_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int command_;
};

}  // namespace shelvo
