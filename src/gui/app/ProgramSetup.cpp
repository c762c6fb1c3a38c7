#include "ProgramSetup.h"

#include "App.h"
#include "ZorvApplication.h"
#include "app/Version.h"
#include "catalog/FigureWindow.h"
#include "collection/PlayerDBWindow.h"
#include "turns/GameTurnWindow.h"
#include "widgets/WidgetAccessibility.h"

#include <QGuiApplication>
#include <QIcon>
#include <QTimer>

namespace zorv::gui::ProgramSetup {

void wireWindows(App &app) {
    app.windowOpeners.turnTracker = [] { GameTurnWindow::showShared()->DoSetup(); };
    app.windowOpeners.catalogEditor = [&app] { FigureWindow::showShared(app); };
    app.setPlayerWindowFactory(
        [](App &a, const QString &file) -> QWidget * { return PlayerDBWindow::OpenWindow(a, file); });
}

int run(ZorvApplication &qapp, App &app) {
    QCoreApplication::setApplicationName(QStringLiteral("Zorv Manager"));
    QCoreApplication::setApplicationVersion(Version::longVersion());
    QGuiApplication::setDesktopFileName(QStringLiteral("zorvmanager"));
    // The developer switch: Alt held down while the program starts.
    const bool developer = QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier);
    InstallWidgetAccessibility();
    wireWindows(app);
    if (!app.Open(developer))
        return 1;
    // Documents opened from the desktop arrive as paths on the command line.
    const QStringList documents = qapp.arguments().mid(1);
    QTimer::singleShot(0, &app, [&app, documents] {
        for (const QString &file : documents)
            app.OpenDocument(file);
    });
    QObject::connect(&qapp, &QCoreApplication::aboutToQuit, &app, &App::Close);
    return qapp.exec();
}

} // namespace zorv::gui::ProgramSetup
