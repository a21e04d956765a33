#pragma once

#include <unistd.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FakeHost.h"
#include "FaultFileSystem.h"
#include "RecordingView.h"
#include "TempDir.h"
#include "mainwin/TMainWindow.h"
#include "shell/CommandIds.h"
#include "shell/Dialogs.h"

namespace shelvo::test {

using ScratchDir = TempDir;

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

// One long-listing record with CR LF line ends: id, file line, blank, title, keywords,
// blank, description lines, blank.
inline std::string entryRecord(int n, int lib = 1, int descLines = 1) {
    std::string id = std::to_string(70000 + n);
    std::string text = "[" + id + ",1] Lib: " + std::to_string(lib) + "\r\n";
    text += "F" + std::to_string(n) + ".ZIP/Bin  Bytes: 1000, Count: 5, 01-Feb-93\r\n\r\n";
    text += "Title " + std::to_string(n) + "\r\nKeywords: k" + std::to_string(n) + "\r\n\r\n";
    for (int k = 0; k < descLines; ++k) text += "Description " + std::to_string(n) + "\r\n";
    return text + "\r\n";
}

// A TapCIS catalog of captures; sizes[i] entries in capture i, numbered from first.
// Every capture ends with its closing "LIB n !" line, so capture i gets session number i.
inline std::string tapcisCatalog(const std::vector<int>& sizes, int first = 1) {
    std::string text;
    int n = first;
    for (int size : sizes) {
        text += "LIB 1\r\n!LONG!\r\n\r\n";
        for (int k = 0; k < size; ++k) text += entryRecord(n++);
        text += "LIB 1 !\b\r\n";
    }
    return text + "\r\n";
}

// Points the settings at a file of the scratch directory, so that no test reads or
// writes the settings of the person running it.
struct IniInDir {
    std::string path;
    explicit IniInDir(const ScratchDir& dir, const std::string& content = "")
        : path(dir.file("shelvo.ini")) {
        if (!content.empty()) dir.write("shelvo.ini", content);
        ::setenv("SHELVO_INI", path.c_str(), 1);
    }
};

// A main window over the fake desktop, set up as at start-up.
struct Harness {
    ScratchDir dir;
    IniInDir ini;
    FakeHost host;
    RecordingView view;
    ScriptedDialogs dialogs;
    FaultFileSystem fs;
    TMainWindow main{host, view, dialogs, fs};

    explicit Harness(const std::string& iniContent = "") : ini(dir, iniContent) {
        main.SetupWindow();
    }

    TCatWindow& cat() { return main.catWindow(); }
    CatWindowState& state() { return main.catWindow().State; }
    Catalog& model() { return main.catWindow().Cat; }

    std::string catalog(const std::string& name, const std::vector<int>& sizes, int first = 1) {
        return dir.write(name, tapcisCatalog(sizes, first));
    }
    void open(const std::string& path, bool append = false) {
        if (append) state().AppendMode = 1;
        cat().OpenCatalog(path);
    }
    // The file number of the current entry, from its id line "[7000n,1]".
    int currentNumber() {
        const TCatObject* entry = cat().CurrentEntry();
        if (!entry) return -1;
        return std::stoi(std::string(entry->Lines[0] + 1)) - 70000;
    }
    std::size_t beeps() const { return host.beeps.size(); }
};

}  // namespace shelvo::test
