/*
 * Runs an archive search over the chosen folders while the person types, and lists its hits in a
 * table. Every change of the search text, a line choice, Match case, Smart case or the folder list
 * goes through restart. restart stops the running search, raises the run number, empties the
 * results and problems and starts a new search with a fresh Bridge tagged with that run. The
 * Bridge posts each report from the search threads to this window's thread, where the handlers
 * drop any report whose run is not the current one. running_, state_, done_, hits_ and reason_
 * feed showProgress, which sets the status line and the Stop and Save buttons.
 */
#include "ArchiveSearchWindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "ArchiveSearchModel.h"
#include "QtText.h"
#include "search/SearchSettings.h"
#include "shell/platform/SafeReplace.h"

namespace shelvo {

// Hands what a search thread tells to the window's thread, tagged with its run.
class ArchiveSearchWindow::Bridge final : public ArchiveListener {
public:
    // The run number is fixed when the Bridge is made, and restart makes a new Bridge for each
    // run, so reports from an older search carry an older number and are ignored by the window.
    Bridge(ArchiveSearchWindow* window, unsigned run) : window_(window), run_(run) {}

    // The walk is captured by copy because the queued call runs later, after this method has
    // returned on the search thread.
    void walked(const ArchiveWalk& walk) override {
        post([w = window_, r = run_, walk] { w->walked(r, walk); });
    }
    // The hits are moved into the queued call, so the vector the search thread passed in should
    // not be relied on after this returns.
    void hitsFound(std::vector<ArchiveHit>& hits) override {
        post([w = window_, r = run_, h = std::move(hits)] { w->hitsFound(r, h); });
    }
    void catalogFailed(std::uint32_t catalog, const std::string& message) override {
        post([w = window_, r = run_, catalog, message] { w->catalogFailed(r, catalog, message); });
    }
    void progressed(std::uint32_t done, std::uint64_t hits) override {
        post([w = window_, r = run_, done, hits] { w->progressed(r, done, hits); });
    }
    void finished(bool canceled) override {
        post([w = window_, r = run_, canceled] { w->finished(r, canceled); });
    }

private:
    // Each report becomes a lambda run on the window's thread, so the window's members are touched
    // only there and never from a search thread.
    template <typename F>
    void post(F&& call) {
        // Queued to the window: dropped by Qt if the window is gone by then.
        QMetaObject::invokeMethod(window_, std::forward<F>(call), Qt::QueuedConnection);
    }

    ArchiveSearchWindow* window_;
    unsigned run_;
};

// The order matters: archive_ and model_ must exist before buildControls uses them, and the
// controls must exist before showFolders and showProgress fill them. No search starts here, so the
// status line first shows the prompt to type.
ArchiveSearchWindow::ArchiveSearchWindow(Settings& settings, OpenEntry openEntry, QWidget* parent)
    : QWidget(parent, Qt::Window), settings_(settings), openEntry_(std::move(openEntry)) {
    setObjectName(QStringLiteral("ArchiveSearchWindow"));
    setWindowTitle(QStringLiteral("Search Archive -- Shelvo"));
    // Read first because buildControls sets the Smart case box, and whether Match case is enabled,
    // from this value.
    archive_ = ReadArchiveSettings(settings_.profile(), settings_.Record.CatalogDir);
    search_ = std::make_unique<ArchiveSearch>();
    // The model wraps results_ and must exist before buildControls hands it to the table.
    model_ = new ArchiveSearchModel(results_, this);
    buildControls();
    showFolders();
    showProgress();
    resize(760, 480);
}

// Stops first, so the search threads have ended before the members, including the Bridge they
// report to, are destroyed after this body.
ArchiveSearchWindow::~ArchiveSearchWindow() { stop(); }

void ArchiveSearchWindow::buildControls() {
    auto* layout = new QVBoxLayout(this);

    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(new QLabel(QStringLiteral("Folders:"), this), 0, Qt::AlignTop);
    folderList_ = new QListWidget(this);
    folderList_->setObjectName(QStringLiteral("archiveFolders"));
    // Keeps the folder list to about four text lines high.
    folderList_->setMaximumHeight(fontMetrics().height() * 4);
    folderRow->addWidget(folderList_, 1);
    auto* folderButtons = new QVBoxLayout;
    auto* add = new QPushButton(QStringLiteral("&Add Folder..."), this);
    add->setObjectName(QStringLiteral("archiveAddFolder"));
    connect(add, &QPushButton::clicked, this, [this] { chooseFolder(); });
    auto* remove = new QPushButton(QStringLiteral("&Remove"), this);
    remove->setObjectName(QStringLiteral("archiveRemoveFolder"));
    connect(remove, &QPushButton::clicked, this, [this] { removeFolder(); });
    folderButtons->addWidget(add);
    folderButtons->addWidget(remove);
    folderButtons->addStretch();
    folderRow->addLayout(folderButtons);
    layout->addLayout(folderRow);

    auto* searchRow = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("&Find:"), this);
    searchBox_ = new QLineEdit(this);
    searchBox_->setObjectName(QStringLiteral("archiveSearchText"));
    label->setBuddy(searchBox_);
    searchRow->addWidget(label);
    searchRow->addWidget(searchBox_, 1);
    layout->addLayout(searchRow);
    // Every keystroke restarts the search, so the results always belong to the text now in the
    // box.
    connect(searchBox_, &QLineEdit::textChanged, this, [this] { restart(); });
    // Return opens the first hit when there is one. While a search is still running without hits,
    // it asks for the first hit to open as soon as one arrives. Otherwise it does nothing.
    connect(searchBox_, &QLineEdit::returnPressed, this, [this] {
        if (results_.size() > 0) {
            openRow(0);
        } else if (running_) {
            openFirstWhenFound_ = true;
        }
    });

    // The Find dialog's lines, as the settings file keeps them; changed here for this window.
    const SearchSettings find = ReadSearchSettings(settings_.profile());
    auto* choiceRow = new QHBoxLayout;
    // Labels, object names and starting states of the five line check boxes. Their order is the
    // index order that choices() reads back from lines_.
    const struct {
        const char* text;
        const char* name;
        int on;
    } lines[] = {{"&ID", "archiveLineID", find.ID},
                 {"Fi&le", "archiveLineFile", find.File},
                 {"&Title", "archiveLineTitle", find.Title},
                 {"&Keywords", "archiveLineKeys", find.Keys},
                 {"&Description", "archiveLineDescription", find.Description}};
    for (int i = 0; i < 5; ++i) {
        lines_[i] = new QCheckBox(QString::fromLatin1(lines[i].text), this);
        lines_[i]->setObjectName(QString::fromLatin1(lines[i].name));
        // A flag counts as on when it is not zero, as in the settings record.
        lines_[i]->setChecked(lines[i].on != 0);
        // These connections are made after setChecked, so filling in the boxes here starts no
        // search; the same holds for Match case and Smart case below.
        connect(lines_[i], &QCheckBox::toggled, this, [this] { restart(); });
        choiceRow->addWidget(lines_[i]);
    }
    choiceRow->addSpacing(fontMetrics().averageCharWidth() * 3);
    matchCase_ = new QCheckBox(QStringLiteral("&Match case"), this);
    matchCase_->setObjectName(QStringLiteral("archiveMatchCase"));
    matchCase_->setChecked(find.Case != 0);
    smartCase_ = new QCheckBox(QStringLiteral("S&mart case"), this);
    smartCase_->setObjectName(QStringLiteral("archiveSmartCase"));
    smartCase_->setToolTip(QStringLiteral("Match case only when the text holds a capital"));
    smartCase_->setChecked(archive_.smartCase);
    // While Smart case is on, Match case is only disabled: its checked state stays and is still
    // passed on by choices().
    matchCase_->setEnabled(!archive_.smartCase);
    connect(matchCase_, &QCheckBox::toggled, this, [this] { restart(); });
    // Unlike the line choices and Match case, which change only for this window, Smart case is
    // written to the settings file at once.
    connect(smartCase_, &QCheckBox::toggled, this, [this](bool on) {
        matchCase_->setEnabled(!on);
        archive_.smartCase = on;
        ProfileFile profile = settings_.profile();
        WriteArchiveSettings(profile, archive_);
        restart();
    });
    choiceRow->addWidget(matchCase_);
    choiceRow->addWidget(smartCase_);
    choiceRow->addStretch();
    layout->addLayout(choiceRow);

    table_ = new QTableView(this);
    table_->setObjectName(QStringLiteral("archiveResults"));
    table_->setModel(model_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setTabKeyNavigation(false);
    table_->verticalHeader()->hide();
    // Row height is the font height plus four pixels of padding.
    table_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    table_->horizontalHeader()->setStretchLastSection(true);
    const int ch = fontMetrics().averageCharWidth();
    // Widths, in average characters, of the first five columns; Title, the last one, stretches to
    // fill the rest of the table.
    const int widths[] = {22, 16, 14, 13, 10};
    for (int c = 0; c < 5; ++c) table_->setColumnWidth(c, widths[c] * ch);
    // Return and a double-click activate a row.
    connect(table_, &QTableView::activated, this,
            [this](const QModelIndex& index) { openRow(index.row()); });
    // With a widget shortcut, Ctrl+C copies rows only while the table has focus, so the search box
    // keeps its own copy command.
    auto* copy = new QAction(table_);
    copy->setObjectName(QStringLiteral("archiveCopy"));
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetShortcut);
    connect(copy, &QAction::triggered, this, [this] { copySelected(); });
    table_->addAction(copy);
    layout->addWidget(table_, 1);

    // Hidden until addProblem shows the first problem; restart hides it again.
    problems_ = new QListWidget(this);
    problems_->setObjectName(QStringLiteral("archiveProblems"));
    problems_->setMaximumHeight(fontMetrics().height() * 5);
    problems_->hide();
    layout->addWidget(problems_);

    auto* bottom = new QHBoxLayout;
    progress_ = new QLabel(this);
    progress_->setObjectName(QStringLiteral("archiveProgress"));
    bottom->addWidget(progress_, 1);
    stopButton_ = new QPushButton(QStringLiteral("&Stop"), this);
    stopButton_->setObjectName(QStringLiteral("archiveStop"));
    // Disabled until showProgress sees a running search.
    stopButton_->setEnabled(false);
    connect(stopButton_, &QPushButton::clicked, this, [this] { stop(); });
    bottom->addWidget(stopButton_);
    saveButton_ = new QPushButton(QStringLiteral("Save as &CSV..."), this);
    saveButton_->setObjectName(QStringLiteral("archiveSaveCsv"));
    connect(saveButton_, &QPushButton::clicked, this, [this] {
        const QString path =
            QFileDialog::getSaveFileName(this, QStringLiteral("Save Results as CSV"), QString(),
                                         QStringLiteral("CSV files (*.csv);;All files (*)"));
        // An empty path means the file dialog was cancelled.
        if (!path.isEmpty()) saveCsv(path);
    });
    bottom->addWidget(saveButton_);
    layout->addLayout(bottom);

    // Escape closes the window, and closeEvent then stops the search.
    auto* close = new QAction(this);
    close->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(close, &QAction::triggered, this, &QWidget::close);
    addAction(close);
    searchBox_->setFocus();
}

// Reads the controls into the choices that MakeArchiveQuery turns into a query; lines_ indexes 0
// to 4 are ID, File, Title, Keys and Description.
ArchiveChoices ArchiveSearchWindow::choices() const {
    ArchiveChoices c;
    // QString::toStdString gives UTF-8 bytes, which are passed on unconverted.
    c.typed = searchBox_->text().toStdString();
    c.ID = lines_[0]->isChecked();
    c.File = lines_[1]->isChecked();
    c.Title = lines_[2]->isChecked();
    c.Keys = lines_[3]->isChecked();
    c.Description = lines_[4]->isChecked();
    c.matchCase = matchCase_->isChecked();
    c.smartCase = smartCase_->isChecked();
    return c;
}

// stop comes first so the old threads have ended. run_ is raised before the results are cleared,
// so any report of the old run still queued is dropped when it arrives. A pending Return from
// before the change does not carry over to the new search.
void ArchiveSearchWindow::restart() {
    stop();
    ++run_;
    model_->clear();
    problems_->clear();
    problems_->hide();
    done_ = 0;
    hits_ = 0;
    openFirstWhenFound_ = false;
    ArchiveQuery query;
    std::string reason;
    // When no query can be made, no search starts: state_ stays Done, running_ stays false, and
    // reason_ carries the explanation shown in the status line.
    const bool search = MakeArchiveQuery(choices(), archive_, settings_.Record, query, reason);
    reason_ = QString::fromStdString(reason);
    state_ = ArchiveRunState::Done;
    if (search) {
        // The new Bridge replaces the previous one, whose threads stop has already ended.
        bridge_ = std::make_unique<Bridge>(this, run_);
        running_ = true;
        state_ = ArchiveRunState::Walking;
        search_->start(std::move(query), *bridge_);
    }
    showProgress();
}

void ArchiveSearchWindow::stop() {
    if (!search_) return;
    // Waits for the search threads to end (within a piece of a catalog); what they told
    // before is still queued, and shown unless a new search has started meanwhile.
    search_->stop();
    // Only a search still marked running becomes Stopped; a finished one keeps its state. The Stop
    // button leaves run_ unchanged, so reports of this run still queued are shown, and a finished
    // report, if one is still queued, sets the state from its cancelled flag.
    if (running_) {
        running_ = false;
        state_ = ArchiveRunState::Stopped;
        openFirstWhenFound_ = false;
        showProgress();
    }
}

// Stores the run's walk in the results and lists each folder problem. A missing catalog and an
// unreadable folder get different texts; the unreadable case adds the reason in the local 8-bit
// encoding.
void ArchiveSearchWindow::walked(unsigned run, const ArchiveWalk& walk) {
    if (run != run_) return;
    results_.setWalk(walk);
    state_ = ArchiveRunState::Reading;
    for (const WalkProblem& p : walk.problems) {
        addProblem(fromFileName(p.path) +
                   (p.kind == WalkProblem::Kind::NoCatalog
                        ? QStringLiteral(": no catalog (*.cat, *.lbr) in this folder")
                        : QStringLiteral(": the folder could not be read (%1)")
                              .arg(QString::fromLocal8Bit(p.reason.c_str()))));
    }
    showProgress();
}

// Appends the hits through the model so the table grows. A Return pressed before any hit arrived
// opens row 0 once, here.
void ArchiveSearchWindow::hitsFound(unsigned run, const std::vector<ArchiveHit>& hits) {
    if (run != run_) return;
    model_->add(hits);
    if (openFirstWhenFound_ && results_.size() > 0) {
        openFirstWhenFound_ = false;
        openRow(0);
    }
}

// Records the failure in the results, so the status line's failure count includes it. catalog
// indexes results_.catalogs() for the message's catalog name.
void ArchiveSearchWindow::catalogFailed(unsigned run, std::uint32_t catalog,
                                        const std::string& message) {
    if (run != run_) return;
    results_.addFailure(catalog, message);
    addProblem(fromFileName(results_.catalogs()[catalog].relative) + QStringLiteral(": ") +
               fromPathText(message));
}

void ArchiveSearchWindow::progressed(unsigned run, std::uint32_t done, std::uint64_t hits) {
    if (run != run_) return;
    done_ = done;
    hits_ = hits;
    showProgress();
}

// Ends the run. Stopped or Done follows the search's own cancelled flag, and a pending Return is
// dropped.
void ArchiveSearchWindow::finished(unsigned run, bool canceled) {
    if (run != run_) return;
    running_ = false;
    openFirstWhenFound_ = false;
    state_ = canceled ? ArchiveRunState::Stopped : ArchiveRunState::Done;
    showProgress();
}

void ArchiveSearchWindow::addProblem(const QString& text) {
    problems_->addItem(text);
    problems_->show();
}

void ArchiveSearchWindow::focusSearchBox() {
    searchBox_->setFocus();
    searchBox_->selectAll();
}

QString ArchiveSearchWindow::progressText() const { return progress_->text(); }

// The status text comes from three sources in order: a query problem from reason_ first, then the
// prompt while the box is empty, then the progress line built from the state and counts. Save is
// enabled only while there are results.
void ArchiveSearchWindow::showProgress() {
    stopButton_->setEnabled(running_);
    saveButton_->setEnabled(results_.size() > 0);
    if (!reason_.isEmpty()) {
        progress_->setText(reason_);
    } else if (searchBox_->text().isEmpty()) {
        progress_->setText(QStringLiteral("Type a text to search every catalog in the folders."));
    } else {
        progress_->setText(QString::fromStdString(ArchiveProgressLine(
            state_, done_, results_.catalogs().size(), hits_, results_.failures().size())));
    }
}

// Fails on a row outside the results or without an openEntry callback. Otherwise the callback gets
// the hit's catalog path and entry sequence number, and its answer is returned.
bool ArchiveSearchWindow::openRow(int row) {
    if (row < 0 || static_cast<std::size_t>(row) >= results_.size()) return false;
    const ArchiveResults::Row r = results_.row(static_cast<std::size_t>(row));
    return openEntry_ && openEntry_(results_.catalogOf(r).path, r.seq);
}

// Copies the selected rows, or the current row when none is selected. Sorting puts the copied text
// in table order whatever order the rows were selected in. With no row at all, the clipboard is
// left alone.
void ArchiveSearchWindow::copySelected() {
    std::vector<std::size_t> rows;
    for (const QModelIndex& index : table_->selectionModel()->selectedRows()) {
        rows.push_back(static_cast<std::size_t>(index.row()));
    }
    if (rows.empty() && table_->currentIndex().isValid()) {
        rows.push_back(static_cast<std::size_t>(table_->currentIndex().row()));
    }
    std::sort(rows.begin(), rows.end());
    if (rows.empty()) return;
    QApplication::clipboard()->setText(QString::fromStdString(results_.rowsAsText(rows)));
}

// Builds the whole CSV text in memory, then writes it through SafeReplacement: prepare, write and
// commit run in turn, each only while the code so far is 0. The warning names the failing path
// when SafeReplacement reports one, otherwise the chosen file, together with the error code.
bool ArchiveSearchWindow::saveCsv(const QString& path) {
    const std::string csv = results_.csv();
    SafeReplacement file(realFileSystem(), toFileName(path));
    int code = file.prepare();
    if (code == 0) code = file.write(csv.data(), csv.size());
    if (code == 0) code = file.commit();
    if (code == 0) return true;
    QMessageBox::warning(
        this, windowTitle(),
        QStringLiteral("The results could not be written to %1 (error %2).")
            .arg(fromFileName(file.failedPath().empty() ? toFileName(path) : file.failedPath()))
            .arg(code));
    return false;
}

// The folder dialog opens at the first listed folder. A folder already in the list is not added
// twice, but setFolders still runs, so the settings are rewritten and the search restarts.
void ArchiveSearchWindow::chooseFolder() {
    const QString dir = QFileDialog::getExistingDirectory(
        this, QStringLiteral("Add a Folder to Search"),
        archive_.folders.empty() ? QString() : fromFileName(archive_.folders.front()));
    if (dir.isEmpty()) return;
    std::vector<std::string> folders = archive_.folders;
    const std::string chosen = toFileName(dir);
    if (std::find(folders.begin(), folders.end(), chosen) == folders.end()) {
        folders.push_back(chosen);
    }
    setFolders(folders);
}

// The list's row numbers match indexes in archive_.folders because showFolders lists the folders
// in that order.
void ArchiveSearchWindow::removeFolder() {
    const int row = folderList_->currentRow();
    if (row < 0 || static_cast<std::size_t>(row) >= archive_.folders.size()) return;
    std::vector<std::string> folders = archive_.folders;
    folders.erase(folders.begin() + row);
    setFolders(folders);
}

// Saves the folders to the settings file, refills the list and restarts the search over the new
// folder set.
void ArchiveSearchWindow::setFolders(const std::vector<std::string>& folders) {
    archive_.folders = folders;
    ProfileFile profile = settings_.profile();
    WriteArchiveSettings(profile, archive_);
    showFolders();
    restart();
}

void ArchiveSearchWindow::showFolders() {
    folderList_->clear();
    for (const std::string& folder : archive_.folders) folderList_->addItem(fromFileName(folder));
}

// Stops the search threads when the window closes, without waiting for the window to be destroyed.
void ArchiveSearchWindow::closeEvent(QCloseEvent* event) {
    stop();
    QWidget::closeEvent(event);
}

}  // namespace shelvo
