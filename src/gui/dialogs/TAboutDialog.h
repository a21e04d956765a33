#pragma once

#include <QDialog>

namespace shelvo {

// The About box (dialog 32550): the product's name and version above OK, in the middle of
// the screen.
class TAboutDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 32550;

    explicit TAboutDialog(QWidget* parent);

    // Left edge (screen width - box width) / 2 + 4, cut down to a multiple of 8; top edge
    // (screen height - box height) / 2.
    static QPoint centredPosition(const QSize& screen, const QSize& box);

protected:
    void showEvent(QShowEvent* event) override;
};

}  // namespace shelvo
