/*
 * Builds a main window whose central widget is a zero-margin column with the status bar last.
 * addClientWidget inserts before that last slot, so added widgets stack above the bar in the order
 * added.
 */
#include "TSBMWin.h"

#include <QVBoxLayout>

#include "TSBBar.h"

namespace shelvo {

TSBMWin::TSBMWin(QWidget* parent) : QMainWindow(parent) {
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    layout_ = new QVBoxLayout(client);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    StatusBar = new TSBBar(client);
    layout_->addWidget(StatusBar);
    setCentralWidget(client);
}

void TSBMWin::addClientWidget(QWidget* widget, int stretch) {
    layout_->insertWidget(layout_->count() - 1, widget, stretch);
}

}  // namespace shelvo
