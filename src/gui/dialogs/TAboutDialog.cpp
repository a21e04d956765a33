#include "TAboutDialog.h"

#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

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
    int left = ((screen.width() - box.width()) / 2 + 4) / 8 * 8;
    int top = (screen.height() - box.height()) / 2;
    return {left, top};
}

void TAboutDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (QScreen* s = screen()) {
        QRect area = s->geometry();
        move(area.topLeft() + centredPosition(area.size(), frameGeometry().size()));
    }
}

}  // namespace shelvo
