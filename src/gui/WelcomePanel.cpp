/*
 * Builds the panel shown while no catalog is open: an intro label, an open button and a column of
 * recent-file buttons. Every button passes a command number to the sink given at construction. The
 * constructor leaves the recent column empty and calls setRecentFiles with no items, which hides
 * its heading. Each later call rebuilds the column from scratch.
 */
#include "WelcomePanel.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "QtText.h"
#include "shell/ui/CommandIds.h"

namespace shelvo {

WelcomePanel::WelcomePanel(std::function<void(int)> commandSink, QWidget* parent)
    : QWidget(parent), commandSink_(std::move(commandSink)) {
    setObjectName(QStringLiteral("welcomePanel"));
    // The desktop's own font, not the fixed one of the entry view it lies over.
    setFont(QApplication::font());
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    auto* intro = new QLabel(
        tr("No catalog is open. Open a TapCIS catalog (*.cat) or a WinCIS catalog (*.lbr) "
           "with File, Open (Ctrl+O)."),
        this);
    intro->setObjectName(QStringLiteral("welcomeText"));
    intro->setWordWrap(true);
    layout->addWidget(intro);
    auto* open = new QPushButton(tr("Open a Catalog..."), this);
    open->setObjectName(QStringLiteral("welcomeOpen"));
    // The main window keeps the keyboard, as for the action bar's buttons.
    open->setFocusPolicy(Qt::NoFocus);
    connect(open, &QPushButton::clicked, this, [this] { commandSink_(kCmdOpen); });
    layout->addWidget(open, 0, Qt::AlignLeft);
    recentLabel_ = new QLabel(tr("Recent catalogs:"), this);
    layout->addWidget(recentLabel_);
    recentLayout_ = new QVBoxLayout;
    recentLayout_->setSpacing(2);
    layout->addLayout(recentLayout_);
    layout->addStretch(1);
    setRecentFiles({});
}

void WelcomePanel::setRecentFiles(const std::vector<RecentFileItem>& items) {
    // Every old row is taken out, and both its button and its layout item are deleted, so repeated
    // calls never stack buttons.
    while (QLayoutItem* item = recentLayout_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const RecentFileItem& item : items) {
        // A path is shown as it is: no "&" in it makes a mnemonic.
        QString label = fromPathText(item.path);
        label.replace(QLatin1Char('&'), QStringLiteral("&&"));
        auto* b = new QPushButton(label, this);
        b->setObjectName(QStringLiteral("welcomeRecent%1").arg(item.number));
        b->setFlat(true);
        b->setFocusPolicy(Qt::NoFocus);
        // The command is copied into the lambda, so each button sends its own item's command after
        // the loop has moved on.
        const int command = item.command;
        connect(b, &QPushButton::clicked, this, [this, command] { commandSink_(command); });
        recentLayout_->addWidget(b, 0, Qt::AlignLeft);
    }
    // With no items the heading hides, leaving only the intro and the open button.
    recentLabel_->setVisible(!items.empty());
}

}  // namespace shelvo
