#pragma once

#include <QIcon>

namespace shelvo {

// The program's icon: a card-catalog drawer with a file card, drawn at run time at every size
// a desktop asks for.
class AppIcon {
public:
    static QIcon icon();
    static QPixmap pixmap(int size);
};

}  // namespace shelvo
