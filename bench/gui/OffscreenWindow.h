#pragma once

#include <QApplication>

#include "MainWindow.h"
#include "shell/platform/FileSystem.h"

// The program's main window on Qt's offscreen platform, shown and settled, as the window
// benchmarks measure it: no display is needed, and the settings are never the person's own
// unless SHELVO_INI names a file.
struct OffscreenWindow {
    // Runs before the application exists: Qt reads the platform when it starts.
    struct Environment {
        Environment() {
            qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
            if (qEnvironmentVariableIsEmpty("SHELVO_INI")) {
                qputenv("SHELVO_INI", QByteArrayLiteral("/nonexistent/shelvo-bench.ini"));
            }
        }
    } environment;
    QApplication app;
    shelvo::MainWindow window{shelvo::realFileSystem()};

    // argc must outlive the application (Qt keeps a reference to it).
    OffscreenWindow(int& argc, char** argv) : app(argc, argv) {
        window.show();
        QCoreApplication::processEvents();
    }
};
