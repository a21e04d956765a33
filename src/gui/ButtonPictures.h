#pragma once

#include <QPixmap>

namespace shelvo {

// The pictures of the action bar's picture buttons, 30 x 27 on a raised grey face, drawn at
// run time so they stay sharp at any screen density.
class ButtonPictures {
public:
    static constexpr int kWidth = 30;
    static constexpr int kHeight = 27;
    enum class State { Normal, Pressed };

    // command: the button's command id; an unknown id gives the bare face.
    static QPixmap picture(int command, State state, qreal devicePixelRatio = 1.0);
};

}  // namespace shelvo
