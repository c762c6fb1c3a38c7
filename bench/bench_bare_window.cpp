// The floor of bench_startup: a bare Qt window of the start screen's size,
// reporting its first paint the way the program does.
#include "app/FirstPaintReport.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    window.resize(760, 600);
    window.show();
    zorv::gui::ReportFirstPaintIfAsked(&window, [] { QCoreApplication::quit(); });
    return app.exec();
}
