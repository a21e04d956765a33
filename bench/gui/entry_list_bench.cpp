// The entry list's cost, offscreen, in the program's own window:
//   entry_list_bench CATALOG open     open to first entry shown, the list as the settings say
//                                     (SHELVO_INI names them; [EntryList] Shown=1 shows it)
//   entry_list_bench CATALOG filter   with the list shown: keystrokes typed into the filter
//                                     box, each timed from the key to the finished result,
//                                     the longest time the window did not answer (one slice),
//                                     and a jump of the list to its end and middle
#include <QAbstractItemModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "CatalogView.h"
#include "EntryListPane.h"
#include "MainWindow.h"
#include "browser/TCatWindow.h"
#include "shell/platform/FileSystem.h"

namespace {

using Clock = std::chrono::steady_clock;
double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Notes the first paint of a widget after arm().
class PaintProbe : public QObject {
public:
    bool seen = false;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) seen = true;
        return false;
    }
};

// Runs the event loop until done() holds, noting the longest turn of the loop: the longest
// time a keystroke would have waited.
template <typename Done>
double pumpUntil(Done&& done, double& longestTurn) {
    auto start = Clock::now();
    longestTurn = 0;
    while (!done()) {
        auto turn = Clock::now();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        longestTurn = std::max(longestTurn, msSince(turn));
    }
    return msSince(start);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 || (std::strcmp(argv[2], "open") != 0 && std::strcmp(argv[2], "filter") != 0)) {
        std::fprintf(stderr, "usage: entry_list_bench CATALOG open|filter\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    if (qEnvironmentVariableIsEmpty("SHELVO_INI")) {
        qputenv("SHELVO_INI", QByteArrayLiteral("/nonexistent/shelvo-bench.ini"));
    }
    const bool filter = std::strcmp(argv[2], "filter") == 0;
    QApplication app(argc, argv);
    shelvo::MainWindow window(shelvo::realFileSystem());
    window.resize(1000, 600);
    if (filter) window.setEntryListShown(true);
    window.show();
    QCoreApplication::processEvents();
    shelvo::TCatWindow& cat = window.core().catWindow();

    PaintProbe entryPaint;
    window.catalogView()->viewport()->installEventFilter(&entryPaint);
    auto start = Clock::now();
    cat.OpenCatalog(argv[1]);
    double turn = 0;
    pumpUntil([&] { return entryPaint.seen && cat.EntryToPaint(); }, turn);
    std::printf("open to first entry shown: %.1f ms, %d entries, list %s\n", msSince(start),
                int(cat.catalog().entries.count()), window.entryListShown() ? "shown" : "hidden");
    if (!filter) return cat.EntryToPaint() ? 0 : 1;

    shelvo::EntryListPane* pane = window.entryList();
    QLineEdit* box = pane->filterBox();
    QTableView* table = pane->table();
    // Keystrokes as a person types a file name: each one narrows the last, then a backspace,
    // a text nothing holds, and capitals (matched with case). The first one is the first look
    // at the entries after the open.
    auto typeAll = [&](std::initializer_list<const char*> texts, const char* order) {
        for (const char* text : texts) {
            PaintProbe listPaint;
            table->viewport()->installEventFilter(&listPaint);
            start = Clock::now();
            box->setText(QString::fromLatin1(text));
            const double ms =
                pumpUntil([&] { return !pane->list().filtering() && listPaint.seen; }, turn);
            table->viewport()->removeEventFilter(&listPaint);
            std::printf(
                "filter \"%s\"%s: %d rows shown after %.1f ms; longest unanswered %.1f ms\n", text,
                order, int(table->model()->rowCount()), ms, turn);
        }
    };
    typeAll({"p", "pk", "pkz", "pkzi", "pkz", "xqzjvw", "PKZ", "ZIP"}, "");
    // The scan alone, in one go on this thread: wall time and the processor time it got (on a
    // loaded machine the two differ by what other processes took).
    for (const char* text : {"xqzjvw", "pkzip"}) {
        timespec cpu0{};
        timespec cpu1{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu0);
        start = Clock::now();
        pane->list().setFilter(text);
        pane->list().filterStep(0);
        const double wall = msSince(start);
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu1);
        const double cpu = (cpu1.tv_sec - cpu0.tv_sec) * 1e3 + (cpu1.tv_nsec - cpu0.tv_nsec) / 1e6;
        std::printf("scan of every entry for \"%s\" in one go: %.1f ms, processor %.1f ms\n", text,
                    wall, cpu);
    }
    box->clear();
    QCoreApplication::processEvents();
    // A header sort by Size, and typing in that order.
    start = Clock::now();
    emit table->horizontalHeader()->sectionClicked(static_cast<int>(shelvo::EntryColumn::Size));
    pumpUntil([&] { return !cat.Busy(); }, turn);
    std::printf("header sort by Size: %.1f ms\n", msSince(start));
    typeAll({"p", "pk", "pkz", "pk", "xqzjvw"}, " in Size order");
    box->clear();
    QCoreApplication::processEvents();
    for (double place : {1.0, 0.5}) {
        PaintProbe listPaint;
        table->viewport()->installEventFilter(&listPaint);
        start = Clock::now();
        QScrollBar* bar = table->verticalScrollBar();
        bar->setValue(int(bar->maximum() * place));
        pumpUntil([&] { return listPaint.seen; }, turn);
        table->viewport()->removeEventFilter(&listPaint);
        std::printf("list scrolled to %.0f%%: rows painted after %.1f ms\n", place * 100,
                    msSince(start));
    }
    return 0;
}
