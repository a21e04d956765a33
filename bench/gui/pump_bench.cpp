// How much a long operation pays for calling the event pump once per entry: a million calls
// of QtHost::pumpMessages with an idle window, offscreen.
#include <QApplication>
#include <QMainWindow>
#include <chrono>
#include <cstdio>

#include "QtHost.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(600, 300);
    window.show();
    shelvo::QtHost host(&window);
    auto progress = host.createProgress();
    constexpr long kCalls = 1000000;
    auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < kCalls; ++i) host.pumpMessages();
    auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start);
    std::printf("pumpMessages x %ld: %.1f ms (%.1f ns per call)\n", kCalls, ms.count(),
                ms.count() * 1e6 / kCalls);
    // For comparison: what an unthrottled pump would cost per call.
    constexpr long kRaw = 100000;
    start = std::chrono::steady_clock::now();
    for (long i = 0; i < kRaw; ++i) QCoreApplication::processEvents();
    ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start);
    std::printf("processEvents x %ld: %.1f ms (%.1f ns per call)\n", kRaw, ms.count(),
                ms.count() * 1e6 / kRaw);
    progress.reset();
    return 0;
}
