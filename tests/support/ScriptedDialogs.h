#pragma once

#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "search/FindDialog.h"
#include "shell/ui/Dialogs.h"

namespace shelvo::test {

// Dialogs that end as the test scripted them; an unscripted dialog is cancelled.
class ScriptedDialogs : public Dialogs {
public:
    struct OpenStep {
        DialogResult result;
        std::string fileName;
        bool append = false;
    };
    std::deque<OpenStep> opens;
    std::deque<std::pair<DialogResult, std::string>> saves;
    DialogResult aboutResult = DialogResult::Ok;

    // What the person does in the next Download File Selections and Configuration dialogs:
    // each step works the controls through the record and the actions, and gives how the
    // dialog ended. An unscripted dialog is cancelled at once.
    using WriteDLStep = std::function<DialogResult(DownloadRecord&, WriteDLActions&)>;
    using ConfigStep = std::function<DialogResult(TSettings&, OptDialogActions&)>;
    std::deque<WriteDLStep> writeDLs;
    std::deque<ConfigStep> configs;
    std::vector<DownloadRecord> writeDLRecords;  // as each dialog opened
    std::vector<TSettings> configRecords;

    std::vector<FileOpenRecord> openRecords;  // the records as the dialog received them
    std::vector<FileSaveAsRecord> saveRecords;
    int aboutRuns = 0;

    DialogResult runFileOpen(FileOpenRecord& record) override {
        openRecords.push_back(record);
        if (opens.empty()) return DialogResult::Cancel;
        OpenStep step = opens.front();
        opens.pop_front();
        record.fileName = step.fileName;
        record.append = step.append;
        return step.result;
    }
    DialogResult runFileSaveAs(FileSaveAsRecord& record) override {
        saveRecords.push_back(record);
        if (saves.empty()) return DialogResult::Cancel;
        auto step = saves.front();
        saves.pop_front();
        record.fileName = step.second;
        return step.first;
    }
    DialogResult runAbout() override {
        ++aboutRuns;
        return aboutResult;
    }
    DialogResult runWriteDL(DownloadRecord& record, WriteDLActions& actions) override {
        writeDLRecords.push_back(record);
        if (writeDLs.empty()) return DialogResult::Cancel;
        WriteDLStep step = std::move(writeDLs.front());
        writeDLs.pop_front();
        return step(record, actions);
    }
    DialogResult runConfiguration(TSettings& record, OptDialogActions& actions) override {
        configRecords.push_back(record);
        if (configs.empty()) return DialogResult::Cancel;
        ConfigStep step = std::move(configs.front());
        configs.pop_front();
        return step(record, actions);
    }

    // One use of the Find dialog: the controls set to a record, then the buttons pressed in
    // order (the ids 1 "&Search", 2 Cancel, 3706 "S&ave Default"); the dialog ends at the first
    // Cancel, or at a "&Search" that passes the checks. Without a closing press it is
    // cancelled. CannotCreate as the only press: the dialog cannot be created.
    struct FindStep {
        SearchSettings controls;
        std::vector<int> presses;
        bool cannotCreate = false;
    };
    std::deque<FindStep> finds;
    std::vector<SearchSettings> findRecords;  // what the controls showed on opening
    std::vector<int> findFocus;               // controls the checks gave the focus to

    DialogResult runFind(FindDialogActions& dialog) override {
        if (!finds.empty() && finds.front().cannotCreate) {
            finds.pop_front();
            return DialogResult::CannotCreate;
        }
        findRecords.push_back(dialog.settings());
        if (finds.empty()) return DialogResult::Cancel;
        FindStep step = finds.front();
        finds.pop_front();
        for (int press : step.presses) {
            if (press == kIdCancel) return DialogResult::Cancel;
            if (press == kIdFindSaveDefault) {
                dialog.PressSaveDefault(step.controls);
            } else if (press == kIdOk) {
                int focus = dialog.PressSearch(step.controls);
                if (focus == 0) return DialogResult::Ok;
                findFocus.push_back(focus);
            }
        }
        return DialogResult::Cancel;
    }
};

}  // namespace shelvo::test
