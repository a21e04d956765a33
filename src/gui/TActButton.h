#pragma once

#include <QAbstractButton>
#include <QPixmap>

namespace shelvo {

// A picture push button of the action bar. It never takes the keyboard focus.
class TActButton : public QAbstractButton {
    Q_OBJECT
public:
    TActButton(int command, QWidget* parent);

    int command() const { return command_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int command_;
    // The up and down pictures, drawn once for the screen density they were drawn at rather
    // than at every paint.
    QPixmap pictures_[2];
    qreal picturesRatio_ = 0;
};

}  // namespace shelvo
