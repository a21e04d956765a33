#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("-- Shelvo --  "));
    window.resize(600, 300);
    window.show();
    return app.exec();
}
