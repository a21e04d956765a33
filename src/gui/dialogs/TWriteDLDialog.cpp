#include "TWriteDLDialog.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>

#include "DialogUnits.h"
#include "QtText.h"

namespace shelvo {

namespace {

constexpr int kWidth = 218;
constexpr int kHeight = 145;
constexpr int kTabWidths = 11;

// Paints a list line's tab-separated columns at multiples of the column spacing, as a list
// box that expands tabs does.
class ColumnDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QString text = opt.text;
        opt.text.clear();
        QStyle* style = opt.widget ? opt.widget->style() : nullptr;
        if (style) style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
        const bool selected = opt.state & QStyle::State_Selected;
        painter->save();
        painter->setPen(opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        const int spacing = TWriteDLDialog::columnSpacing(opt.font);
        const QStringList columns = text.split(QLatin1Char('\t'));
        const int margin = 2;
        int x = opt.rect.left() + margin;
        for (const QString& column : columns) {
            QRect r(x, opt.rect.top(), opt.rect.right() - x, opt.rect.height());
            if (r.width() > 0) painter->drawText(r, Qt::AlignLeft | Qt::AlignVCenter, column);
            const int used = opt.fontMetrics.horizontalAdvance(column) + 1;
            // The next column starts at the next stop past the text, as with tab stops.
            int next = x - opt.rect.left() - margin + used;
            next = (next / spacing + 1) * spacing;
            x = opt.rect.left() + margin + next;
        }
        painter->restore();
    }
};

QListWidget* makeList(QWidget* parent, const char* name, const QRect& geometry) {
    auto* list = new QListWidget(parent);
    list->setObjectName(QLatin1String(name));
    list->setGeometry(geometry);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // A disabled bar when the lines fit, as the list always had one.
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list->setItemDelegate(new ColumnDelegate(list));
    return list;
}

void showLines(QListWidget* list, const ListLines& lines) {
    list->clear();
    for (const std::string& line : lines.lines) list->addItem(fromProgramText(line));
    for (std::size_t i : lines.selected) {
        if (i < lines.lines.size()) list->item(static_cast<int>(i))->setSelected(true);
    }
}

void takeSelection(QListWidget* list, ListLines& lines) {
    lines.selected.clear();
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->isSelected()) lines.selected.push_back(static_cast<std::size_t>(i));
    }
}

}  // namespace

int TWriteDLDialog::columnSpacing(const QFont& font) {
    return std::max(1, kTabWidths * QFontMetrics(font).horizontalAdvance(QLatin1Char('w')));
}

TWriteDLDialog::TWriteDLDialog(QWidget* parent, DownloadRecord& record, WriteDLActions& actions)
    : QDialog(parent), record_(record), actions_(actions) {
    setObjectName(QStringLiteral("writeDLDialog"));
    setWindowTitle(tr("Download File Selections"));
    const DialogUnits du(font());
    setFixedSize(du.size(kWidth, kHeight));

    auto frame = [&](const QString& title, int l, int t, int w, int h, const char* name) {
        QWidget* f;
        if (title.isEmpty()) {
            auto* plain = new QFrame(this);
            plain->setFrameShape(QFrame::Box);
            plain->setFrameShadow(QFrame::Sunken);
            f = plain;
        } else {
            f = new QGroupBox(title, this);
        }
        f->setObjectName(QLatin1String(name));
        f->setGeometry(du.rect(l, t, w, h));
        f->lower();
    };
    auto text = [&](int l, int t, int w, const char* name, Qt::Alignment align) {
        auto* label = new QLabel(this);
        label->setObjectName(QLatin1String(name));
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(align | Qt::AlignVCenter);
        label->setGeometry(du.rect(l, t, w, 9));
        return label;
    };
    auto fixed = [&](const QString& s, int l, int t, int w) {
        auto* label = new QLabel(s, this);
        label->setGeometry(du.rect(l, t, w, 9));
    };

    frame(tr("DL Script"), 18, 5, 182, 21, "scriptFrame");
    frame(QStringLiteral("File                  Time   "), 6, 30, 90, 60, "downloadFrame");
    frame(tr("Reject Download"), 122, 30, 90, 60, "rejectFrame");
    frame(QString(), 99, 51, 20, 27, "arrowFrame");
    frame(QString(), 86, 99, 72, 37, "estimateFrame");
    frame(QString(), 15, 105, 58, 24, "optionsFrame");

    download_ = makeList(this, "downloadList", du.rect(8, 40, 86, 51));
    rejected_ = makeList(this, "rejectList", du.rect(124, 40, 86, 51));

    auto* toReject = new QPushButton(QStringLiteral("-->"), this);
    toReject->setObjectName(QStringLiteral("rejectButton"));
    toReject->setGeometry(du.rect(100, 53, 18, 10));
    auto* toDownload = new QPushButton(QStringLiteral("<--"), this);
    toDownload->setObjectName(QStringLiteral("restoreButton"));
    toDownload->setGeometry(du.rect(100, 66, 18, 10));

    msl_ = new QCheckBox(tr("&MSL Format"), this);
    msl_->setObjectName(QStringLiteral("mslCheck"));
    msl_->setGeometry(du.rect(17, 107, 53, 10));
    logoff_ = new QCheckBox(tr("&Logoff"), this);
    logoff_->setObjectName(QStringLiteral("logoffCheck"));
    logoff_->setGeometry(du.rect(17, 117, 53, 10));

    auto* ok = new QPushButton(tr("OK"), this);
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setGeometry(du.rect(171, 96, 32, 20));
    ok->setDefault(true);
    auto* cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setGeometry(du.rect(171, 119, 32, 20));

    scriptName_ = text(38, 16, 139, "scriptName", Qt::AlignLeft);
    charPerSec_ = text(89, 101, 16, "charPerSec", Qt::AlignRight);
    costPerHour_ = text(125, 101, 19, "costPerHour", Qt::AlignRight);
    minutes_ = text(118, 113, 20, "minutes", Qt::AlignLeft);
    cost_ = text(123, 123, 32, "cost", Qt::AlignLeft);
    fixed(QStringLiteral("cps"), 107, 101, 14);
    fixed(QStringLiteral("$"), 121, 101, 4);
    fixed(QStringLiteral("/hr"), 145, 101, 12);
    fixed(tr("Time:"), 97, 113, 20);
    fixed(tr("min."), 140, 113, 16);
    fixed(tr("Cost:"), 97, 123, 20);
    fixed(QStringLiteral("$"), 118, 123, 4);

    connect(toReject, &QPushButton::clicked, this, [this] {
        exchangeFromControls();
        actions_.MoveToRejected();
        exchangeToControls();
    });
    connect(toDownload, &QPushButton::clicked, this, [this] {
        exchangeFromControls();
        actions_.MoveToDownload();
        exchangeToControls();
    });
    connect(msl_, &QCheckBox::clicked, this, [this] {
        exchangeFromControls();
        actions_.MslFormatClicked();
        exchangeToControls();
    });
    connect(ok, &QPushButton::clicked, this, &TWriteDLDialog::okPressed);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    exchangeToControls();
    // A person starts in the list of files, choosing what to reject.
    download_->setFocus();
}

void TWriteDLDialog::exchangeFromControls() {
    takeSelection(download_, record_.DownloadLines);
    takeSelection(rejected_, record_.RejectedLines);
    record_.MslFormat = msl_->isChecked() ? 1 : 0;
    record_.Logoff = logoff_->isChecked() ? 1 : 0;
}

void TWriteDLDialog::exchangeToControls() {
    scriptName_->setText(fromPathText(record_.ScriptNameText));
    showLines(download_, record_.DownloadLines);
    showLines(rejected_, record_.RejectedLines);
    charPerSec_->setText(fromProgramText(record_.CharPerSecText));
    costPerHour_->setText(fromProgramText(record_.CostPerHourText));
    minutes_->setText(fromProgramText(record_.MinutesText));
    cost_->setText(fromProgramText(record_.CostText));
    msl_->setChecked(record_.MslFormat == 1);
    msl_->setEnabled(actions_.MslFormatEnabled());
    logoff_->setChecked(record_.Logoff == 1);
    logoff_->setEnabled(actions_.LogoffEnabled());
}

void TWriteDLDialog::okPressed() {
    exchangeFromControls();
    if (actions_.Ok()) {
        accept();
        return;
    }
    // A failed write has been reported; the lists stay as they are for another try.
    exchangeToControls();
}

}  // namespace shelvo
