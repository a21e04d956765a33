#pragma once

#include <unistd.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CatalogText.h"
#include "FakeHost.h"
#include "FaultFileSystem.h"
#include "RecordingView.h"
#include "ScriptedDialogs.h"
#include "TempDir.h"
#include "mainwin/TMainWindow.h"
#include "shell/ui/CommandIds.h"
#include "shell/ui/Dialogs.h"

namespace shelvo {

// Tests set up states that only a running program reaches: busy flags in the middle of an
// operation, entries added by hand.
struct CatWindowTestAccess {
    static CatWindowState& state(TCatWindow& window) { return window.State; }
    static Catalog& catalog(TCatWindow& window) { return window.Cat; }
};

}  // namespace shelvo

namespace shelvo::test {

// Points the settings at a file of the scratch directory, so that no test reads or
// writes the settings of the person running it.
struct IniInDir {
    std::string path;
    explicit IniInDir(const TempDir& dir, const std::string& content = "")
        : path(dir.file("shelvo.ini")) {
        if (!content.empty()) dir.write("shelvo.ini", content);
        ::setenv("SHELVO_INI", path.c_str(), 1);
    }
};

// A main window over the fake desktop, set up as at start-up.
struct Harness {
    TempDir dir;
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
    CatWindowState& state() { return CatWindowTestAccess::state(main.catWindow()); }
    Catalog& model() { return CatWindowTestAccess::catalog(main.catWindow()); }

    std::string catalog(const std::string& name, const std::vector<int>& sizes, int first = 1) {
        return dir.write(name, tapcisCatalog(sizes, first));
    }
    void open(const std::string& path, bool append = false) {
        if (append) state().AppendMode = 1;
        cat().OpenCatalog(path);
    }
    // The number of the current entry (see entryNumber), -1 without one.
    int currentNumber() {
        const TCatObject* entry = cat().CurrentEntry();
        return entry ? entryNumber(entry->Lines[0]) : -1;
    }
    std::size_t beeps() const { return host.beeps.size(); }
};

}  // namespace shelvo::test
