#include "TWriteDLDialog.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include "DialogUnits.h"
#include "QtText.h"
#include "shell/ui/ItemWidths.h"

namespace shelvo {

namespace {

constexpr int kWidth = 218;
constexpr int kHeight = 145;
// Room left of the first column inside a list line.
constexpr int kLineMargin = 2;
// The list property that holds its column stop in pixels.
constexpr const char* kColumnStop = "columnStop";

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
        const int spacing = std::max(1, opt.widget ? opt.widget->property(kColumnStop).toInt() : 1);
        const QStringList columns = text.split(QLatin1Char('\t'));
        const int margin = kLineMargin;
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

// The widest text of a column over the lines of a list.
static int widestColumn(const QListWidget* list, int column, const QFontMetrics& metrics) {
    int widest = 0;
    for (int i = 0; i < list->count(); ++i) {
        const QString text = list->item(i)->text().section(QLatin1Char('\t'), column, column);
        widest = std::max(widest, metrics.horizontalAdvance(text));
    }
    return widest;
}

int TWriteDLDialog::columnStop(const QListWidget* list) {
    return list->property(kColumnStop).toInt();
}

void TWriteDLDialog::placeColumns() {
    // One stop for both lists, so a line keeps its look when it moves across.
    const QFontMetrics metrics(download_->font());
    const int gap = metrics.horizontalAdvance(QLatin1Char(' '));
    const int time =
        std::max({metrics.horizontalAdvance(QStringLiteral("00:00")),
                  widestColumn(download_, 1, metrics), widestColumn(rejected_, 1, metrics)}) +
        gap;
    const int names =
        std::max(widestColumn(download_, 0, metrics), widestColumn(rejected_, 0, metrics));
    // The lists as laid out in dialog units, and wider when a name and its time need it.
    const int baseList = widening_[1].base.width();
    const int chrome = 2 * download_->frameWidth() +
                       download_->verticalScrollBar()->sizeHint().width() + 2 * kLineMargin;
    const int extra = std::max(0, names + gap + time - (baseList - chrome));
    for (const Widening& w : widening_) {
        w.widget->setGeometry(w.base.x() + w.shifts * extra, w.base.y(),
                              w.base.width() + w.grows * extra, w.base.height());
    }
    setFixedSize(baseSize_.width() + 2 * extra, baseSize_.height());
    const int visible = baseList + extra - chrome;
    const int stop = DownloadTimeColumn(visible, time, names, gap);
    for (QListWidget* list : {download_, rejected_}) {
        list->setProperty(kColumnStop, stop);
        list->viewport()->update();
    }
    timeHeading_->adjustSize();
    timeHeading_->move(download_->x() + download_->frameWidth() + kLineMargin + stop,
                       timeHeading_->y());
}

void TWriteDLDialog::placeRates() {
    // The rate texts are as long as what was typed in Configure; the row flows from the
    // frame's left edge so none is cut, and the frame grows when the row needs it.
    const DialogUnits du(font());
    const QFontMetrics metrics(font());
    int x = estimateFrame_->x() + du.x(3);
    for (QLabel* label : {charPerSec_, cps_, dollar_, costPerHour_, perHour_}) {
        const int w = metrics.horizontalAdvance(label->text()) + 2;
        label->setGeometry(x, label->y(), w, label->height());
        x +=
            w + (label == charPerSec_ || label == cps_ ? metrics.horizontalAdvance(QLatin1Char(' '))
                                                       : 0);
    }
    const int needed = x + du.x(3) - estimateFrame_->x();
    estimateFrame_->resize(std::max(du.x(72), needed), estimateFrame_->height());
}

void TWriteDLDialog::showScriptName() {
    // The whole name is what OK writes: elided in the middle when it must be, and whole in
    // the tool tip.
    const QString name = fromPathText(record_.ScriptNameText);
    scriptName_->setToolTip(name);
    scriptName_->setText(
        scriptName_->fontMetrics().elidedText(name, Qt::ElideMiddle, scriptName_->width()));
}

TWriteDLDialog::TWriteDLDialog(QWidget* parent, DownloadRecord& record, WriteDLActions& actions)
    : QDialog(parent), record_(record), actions_(actions) {
    setObjectName(QStringLiteral("writeDLDialog"));
    setWindowTitle(tr("Download File Selections"));
    const DialogUnits du(font());
    baseSize_ = du.size(kWidth, kHeight);
    setFixedSize(baseSize_);

    auto frame = [&](const QString& title, int l, int t, int w, int h,
                     const char* name) -> QWidget* {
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
        return f;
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
        return label;
    };

    frame(tr("DL Script"), 18, 5, 182, 21, "scriptFrame");
    // The heading names the two columns a person reads; "Time" is placed over its column
    // once the column's place is known.
    QWidget* downloadFrame = frame(tr("File"), 6, 30, 90, 60, "downloadFrame");
    QWidget* rejectFrame = frame(tr("Reject Download"), 122, 30, 90, 60, "rejectFrame");
    QWidget* arrowFrame = frame(QString(), 99, 51, 20, 27, "arrowFrame");
    estimateFrame_ = frame(QString(), 86, 99, 72, 37, "estimateFrame");
    frame(QString(), 15, 105, 58, 24, "optionsFrame");

    download_ = makeList(this, "downloadList", du.rect(8, 40, 86, 51));
    rejected_ = makeList(this, "rejectList", du.rect(124, 40, 86, 51));

    auto* toReject = new QPushButton(QStringLiteral("-->"), this);
    toReject->setObjectName(QStringLiteral("rejectButton"));
    toReject->setGeometry(du.rect(100, 53, 18, 10));
    auto* toDownload = new QPushButton(QStringLiteral("<--"), this);
    toDownload->setObjectName(QStringLiteral("restoreButton"));
    toDownload->setGeometry(du.rect(100, 66, 18, 10));
    // What widens when the widest name and time need more room: the download side grows,
    // everything to its right moves along, the reject side grows alike.
    for (QWidget* w : {downloadFrame, static_cast<QWidget*>(download_)}) {
        widening_.push_back({w, w->geometry(), 1, 0});
    }
    for (QWidget* w :
         {arrowFrame, static_cast<QWidget*>(toReject), static_cast<QWidget*>(toDownload)}) {
        widening_.push_back({w, w->geometry(), 0, 1});
    }
    for (QWidget* w : {rejectFrame, static_cast<QWidget*>(rejected_)}) {
        widening_.push_back({w, w->geometry(), 1, 1});
    }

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

    // As wide as the frame allows, so that a long path needs eliding only when it must.
    scriptName_ = text(22, 15, 174, "scriptName", Qt::AlignLeft);
    charPerSec_ = text(89, 101, 16, "charPerSec", Qt::AlignRight);
    costPerHour_ = text(125, 101, 19, "costPerHour", Qt::AlignRight);
    minutes_ = text(118, 113, 20, "minutes", Qt::AlignLeft);
    cost_ = text(123, 123, 32, "cost", Qt::AlignLeft);
    cps_ = fixed(QStringLiteral("cps"), 107, 101, 14);
    dollar_ = fixed(QStringLiteral("$"), 121, 101, 4);
    perHour_ = fixed(QStringLiteral("/hr"), 145, 101, 12);
    timeHeading_ = new QLabel(tr("Time"), this);
    timeHeading_->setObjectName(QStringLiteral("timeHeading"));
    // Over the frame's top line, as the frame's own title is.
    timeHeading_->setAutoFillBackground(true);
    timeHeading_->move(0, downloadFrame->y());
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
    showScriptName();
    showLines(download_, record_.DownloadLines);
    showLines(rejected_, record_.RejectedLines);
    placeColumns();
    charPerSec_->setText(fromProgramText(record_.CharPerSecText));
    costPerHour_->setText(fromProgramText(record_.CostPerHourText));
    placeRates();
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
