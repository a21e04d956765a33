// The window's search through every entry, offscreen: "Search again" from the first entry for
// a string that is absent, until its "not found" box appears, with the progress dialog, the
// status bar following the scan and the event pump, as a person would wait for it.
//   gui_search_bench CATALOG NEEDLE
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <string>

#include "MainWindow.h"
#include "OffscreenWindow.h"
#include "browser/TCatWindow.h"
#include "shell/ui/CommandIds.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: gui_search_bench CATALOG NEEDLE\n");
        return 2;
    }
    OffscreenWindow offscreen(argc, argv);
    shelvo::MainWindow& window = offscreen.window;
    shelvo::TCatWindow& cat = window.core().catWindow();
    cat.OpenCatalog(argv[1]);
    if (cat.catalog().entries.isEmpty()) return 1;
    window.dispatch(shelvo::kCmdFirstEntry);
    // Parsed beforehand, as the headless search it is compared with has them.
    for (std::int32_t i = 0; i < cat.catalog().entries.count(); ++i) {
        if (!cat.catalog().entries.at(i)->Parsed) cat.catalog().entries.at(i)->Parse();
    }
    cat.SearchSettings.SearchString = argv[2];
    cat.SearchSettings.ID = cat.SearchSettings.File = cat.SearchSettings.Title = 1;
    cat.SearchSettings.Keys = cat.SearchSettings.Description = 1;
    cat.SearchSettings.Down = 1;
    cat.SearchSettings.Up = 0;

    for (bool matchCase : {true, false}) {
        cat.SearchSettings.Case = matchCase ? 1 : 0;
        std::chrono::steady_clock::time_point end;
        bool boxSeen = false;
        QTimer poll;
        poll.setInterval(1);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                if (!boxSeen) end = std::chrono::steady_clock::now();
                boxSeen = true;
                box->done(QMessageBox::Ok);
            }
        });
        poll.start();
        auto start = std::chrono::steady_clock::now();
        window.dispatch(shelvo::kCmdSearchAgain);
        poll.stop();
        if (!boxSeen) end = std::chrono::steady_clock::now();
        std::printf("window search %s: %.1f ms\n", matchCase ? "case" : "ignore-case",
                    std::chrono::duration<double, std::milli>(end - start).count());
    }
    return 0;
}
