// Time from the open command to the first entry on screen, offscreen: the program's own
// window, reader and progress dialog, as a person would wait for them.
//   gui_open_bench CATALOG
#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QEvent>
#include <chrono>
#include <cstdio>
#include <string>

#include "CatalogView.h"
#include "MainWindow.h"
#include "OffscreenWindow.h"
#include "browser/TCatWindow.h"

namespace {
// Notes the first paint of the catalog view that shows an entry.
class FirstEntryPaint : public QObject {
public:
    explicit FirstEntryPaint(shelvo::TCatWindow& w) : window_(w) {}
    bool seen = false;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint && window_.EntryToPaint()) seen = true;
        return false;
    }

private:
    shelvo::TCatWindow& window_;
};
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gui_open_bench CATALOG\n");
        return 2;
    }
    OffscreenWindow offscreen(argc, argv);
    shelvo::MainWindow& window = offscreen.window;
    FirstEntryPaint probe(window.core().catWindow());
    window.catalogView()->viewport()->installEventFilter(&probe);

    const std::string path = argv[1];
    auto start = std::chrono::steady_clock::now();
    window.core().catWindow().OpenCatalog(path);
    while (!probe.seen && window.core().catWindow().EntryToPaint()) {
        QCoreApplication::processEvents();
    }
    auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start);
    std::printf("open to first entry shown: %.1f ms, %d entries\n", ms.count(),
                int(window.core().catWindow().catalog().entries.count()));
    return window.core().catWindow().EntryToPaint() ? 0 : 1;
}
