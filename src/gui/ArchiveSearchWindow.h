#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "archive/ArchiveChoices.h"
#include "archive/ArchiveResults.h"
#include "archive/ArchiveSearch.h"
#include "shell/settings/Settings.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableView;

namespace shelvo {

class ArchiveSearchModel;

// Search, Search Archive: a window of its own that searches every catalog under the chosen
// folders as the text is typed. The search runs on core's ArchiveSearch in the background;
// its findings come back to this thread as queued calls, so the window never waits for a
// catalog. Return or a double-click on a result hands the hit to the main window (openEntry).
class ArchiveSearchWindow : public QWidget {
    Q_OBJECT
public:
    // Shows the hit in the main window; true when it did.
    using OpenEntry = std::function<bool(const std::string& path, std::int32_t seq)>;

    // settings (the main window's) gives the folders, the Find dialog's lines, the catalog
    // type and the section-file directory, and keeps the folders chosen.
    ArchiveSearchWindow(Settings& settings, OpenEntry openEntry, QWidget* parent = nullptr);
    ~ArchiveSearchWindow() override;

    // The folders searched from now on; kept in the settings file. Restarts the search.
    void setFolders(const std::vector<std::string>& folders);
    const std::vector<std::string>& folders() const { return archive_.folders; }
    const ArchiveResults& results() const { return results_; }
    bool searching() const { return running_; }
    void focusSearchBox();
    // The progress line as shown.
    QString progressText() const;

    // Starts the search again with what the controls say; a search running is stopped first.
    void restart();
    // Stops the search running; what it found stays.
    void stop();
    // Shows the result of that row in the main window.
    bool openRow(int row);
    // The selected rows as text on the clipboard.
    void copySelected();
    // Writes every result to path as CSV; false (and told) when it could not be written.
    bool saveCsv(const QString& path);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    class Bridge;

    void buildControls();
    ArchiveChoices choices() const;
    void chooseFolder();
    void removeFolder();
    void showFolders();
    void showProgress();
    void addProblem(const QString& text);

    // What the search tells, on this thread; calls of a search that was replaced are dropped.
    void walked(unsigned run, const ArchiveWalk& walk);
    void hitsFound(unsigned run, const std::vector<ArchiveHit>& hits);
    void catalogFailed(unsigned run, std::uint32_t catalog, const std::string& message);
    void progressed(unsigned run, std::uint32_t done, std::uint64_t hits);
    void finished(unsigned run, bool canceled);

    Settings& settings_;
    OpenEntry openEntry_;
    ArchiveSettings archive_;
    ArchiveResults results_;
    ArchiveSearchModel* model_ = nullptr;
    // Declared after everything a search's calls reach, so it stops (and its thread ends)
    // before they go.
    std::unique_ptr<Bridge> bridge_;
    std::unique_ptr<ArchiveSearch> search_;
    unsigned run_ = 0;
    bool running_ = false;
    ArchiveRunState state_ = ArchiveRunState::Done;
    std::uint32_t done_ = 0;
    std::uint64_t hits_ = 0;
    // Return was pressed before the first result came: it opens that result when it comes.
    bool openFirstWhenFound_ = false;
    QString reason_;

    QListWidget* folderList_ = nullptr;
    QLineEdit* searchBox_ = nullptr;
    QCheckBox* lines_[5] = {};
    QCheckBox* matchCase_ = nullptr;
    QCheckBox* smartCase_ = nullptr;
    QTableView* table_ = nullptr;
    QListWidget* problems_ = nullptr;
    QLabel* progress_ = nullptr;
    QPushButton* stopButton_ = nullptr;
    QPushButton* saveButton_ = nullptr;
};

}  // namespace shelvo
