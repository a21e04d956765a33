#include <QApplication>
#include <QTimer>
#include <string>
#include <vector>

#include "AppIcon.h"
#include "MainWindow.h"
#include "shell/platform/FileSystem.h"
#include "shell/ui/CommandIds.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("shelvo"));
    QApplication::setWindowIcon(shelvo::AppIcon::icon());

    shelvo::MainWindow window(shelvo::realFileSystem());
    // The whole text after the program's name is one path: arguments are joined with blanks.
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    window.core().setCommandLine(arguments);
    window.show();
    // Queued, so the catalog opens once the window is on the screen.
    QTimer::singleShot(0, &window, [&window] { window.dispatch(shelvo::kCmdOpenCommandLine); });
    return app.exec();
}
