#include "ProgramSetup.h"

#include "App.h"
#include "Artwork.h"
#include "ZorvApplication.h"
#include "app/DataFolders.h"
#include "app/DocumentChannel.h"
#include "catalog/FigureWindow.h"
#include "catalog/SAPediaWindow.h"
#include "collection/PlayerDBWindow.h"
#include "turns/GameTurnWindow.h"
#include "widgets/WidgetAccessibility.h"

#include <QGuiApplication>
#include <QIcon>

namespace zorv::gui::ProgramSetup {

void wireWindows(App &app) {
    app.windowOpeners.turnTracker = [&app] { GameTurnWindow::showIn(app.childWindows())->DoSetup(); };
    app.windowOpeners.catalogEditor = [&app] { FigureWindow::showShared(app); };
    app.windowOpeners.saPedia = [&app] { SAPediaWindow::showShared(app); };
    app.setPlayerWindowFactory(
        [](App &a, const QString &file) -> QWidget * { return PlayerDBWindow::OpenWindow(a, file); });
}

int run(ZorvApplication &qapp, App &app) {
    DataFolders::NameTheProgram();
    QGuiApplication::setDesktopFileName(QStringLiteral("zorvmanager"));
    QGuiApplication::setWindowIcon(Artwork::programIcon());
    // The developer switch: Alt held down while the program starts.
    const bool developer = QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier);
    // Documents opened from the desktop arrive as paths on the command line.
    const QStringList documents = qapp.arguments().mid(1);
    // A program already running on this data folder takes them; this launch ends.
    DocumentChannel channel(app.paths().instanceSocket);
    if (channel.Claim(documents) == DocumentChannel::Role::HandedOver)
        return 0;
    QObject::connect(&channel, &DocumentChannel::documentsArrived, &app, &App::OpenDocuments);
    InstallWidgetAccessibility();
    wireWindows(app);
    if (!app.Open(developer))
        return 1;
    app.OpenDocuments(documents);
    // Other ways the session may end (the desktop logging out) still write the preferences.
    QObject::connect(&qapp, &QCoreApplication::aboutToQuit, &app, &App::Close);
    return qapp.exec();
}

} // namespace zorv::gui::ProgramSetup
