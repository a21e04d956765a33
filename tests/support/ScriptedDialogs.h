#pragma once

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "shell/Dialogs.h"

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
};

}  // namespace shelvo::test
