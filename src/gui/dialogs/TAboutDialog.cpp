/*
 * Builds the About box: the product name in a larger bold font, a description line and the
 * version, all centred above OK. When shown, it places itself with centredPosition over its owner
 * window when that is visible, and over the whole screen otherwise. It then clamps that point so
 * the box lies within the screen's available area.
 */
#include "TAboutDialog.h"

#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "shell/settings/Settings.h"
#include "shell/text/Messages.h"

namespace shelvo {

TAboutDialog::TAboutDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("aboutDialog"));
    setWindowTitle(QString::fromStdString(CaptionText()));
    auto* layout = new QVBoxLayout(this);
    auto* name = new QLabel(QStringLiteral("Shelvo"), this);
    name->setObjectName(QStringLiteral("productName"));
    QFont big = name->font();
    // The name is 1.6 times the label's own point size.
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    name->setFont(big);
    auto* what = new QLabel(QStringLiteral("CompuServe library catalog browser"), this);
    auto* version = new QLabel(QStringLiteral("Version ") + QLatin1String(kProgramVersion), this);
    version->setObjectName(QStringLiteral("version"));
    for (QLabel* l : {name, what, version}) {
        l->setAlignment(Qt::AlignCenter);
        layout->addWidget(l);
    }
    auto* ok = new QPushButton(tr("OK"), this);
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setDefault(true);
    layout->addSpacing(8);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    setMinimumWidth(260);
}

QPoint TAboutDialog::centredPosition(const QSize& screen, const QSize& box) {
    // Worked example: a screen width of 1024 and a box width of 300 give 724 / 2 + 4 = 366, cut to
    // 360. A screen height of 768 and a box height of 200 give a top of 284.
    int left = ((screen.width() - box.width()) / 2 + 4) / 8 * 8;
    int top = (screen.height() - box.height()) / 2;
    return {left, top};
}

void TAboutDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    QScreen* s = screen();
    // Without a screen the dialog stays where Qt put it.
    if (!s) return;
    // Over the window it belongs to, where the person is looking; on the screen's middle only
    // without one. Either way wholly on the screen.
    const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    const QRect area = owner && owner->isVisible() ? owner->frameGeometry() : s->geometry();
    const QRect screenArea = s->availableGeometry();
    const QSize box = frameGeometry().size();
    QPoint at = area.topLeft() + centredPosition(area.size(), box);
    // The max keeps the upper bound at or above the lower one for a box wider than the area, which
    // then sits at the left edge. For example, with the area running from 0 to 1919 and a box
    // width of 300, x is kept between 0 and 1620.
    at.setX(std::clamp(at.x(), screenArea.left(),
                       std::max(screenArea.left(), screenArea.right() + 1 - box.width())));
    at.setY(std::clamp(at.y(), screenArea.top(),
                       std::max(screenArea.top(), screenArea.bottom() + 1 - box.height())));
    move(at);
}

}  // namespace shelvo
