/*
 * Makes the stat card of one unit for a window, or prints the cards of the whole collection. Both
 * paths build their own ROZTemplates from the extras folder and read the database of the given
 * main window. Printing runs through a chain of checks, and each one that fails ends the job
 * before a card is drawn.
 */
#include "ROZCards.h"

#include "ROZCardWindow.h"
#include "app/App.h"
#include "app/Interaction.h"
#include "cards/ROZCard.h"
#include "collection/PlayerDBWindow.h"
#include "print/PrintJobStarter.h"
#include "print/PrintSurface.h"
#include "print/ROZCardPrintout.h"

#include <QApplication>
#include <QPageLayout>
#include <QPrinter>

namespace zorv::gui::ROZCards {

namespace {

QString extrasFolder(App &app) {
    return app.paths().extrasDir();
}

// The wait cursor for the life of a scope.
struct WaitCursor {
    // Override cursors form a stack, so each one set must be restored once; the destructor does
    // this on every way out of the scope.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

QImage GenerateROZStatCard(PlayerDBWindow &window, qint64 unitRowId) {
    cards::ROZTemplates templates(extrasFolder(window.app()));
    return cards::GenerateROZStatCard(window.GetDatabase(), unitRowId, templates, [&window](const QString &message) {
        window.app().interaction().inform(&window, message);
    });
}

void ShowROZStatCard(PlayerDBWindow &window, qint64 unitRowId) {
    QImage card;
    {
        // The inner scope ends the wait cursor before the beep or the card window.
        const WaitCursor wait;
        card = GenerateROZStatCard(window, unitRowId);
    }
    if (card.isNull()) {
        window.app().interaction().beep();
        return;
    }
    auto *cardWindow = window.childWindows().add(new ROZCardWindow(card, &window));
    cardWindow->show();
}

void DoPrintOutROZCards(PlayerDBWindow &window, PrintJobStarter &printing) {
    App &app = window.app();
    QPrinter printer(QPrinter::HighResolution);
    if (!printing.preparePrinter(printer))
        return;
    store::Database &db = window.GetDatabase();
    const QList<print::ROZPrintUnit> units = print::ROZCardPrintList(db);
    if (units.isEmpty()) {
        app.interaction().beep();
        return;
    }
    cards::ROZTemplates templates(extrasFolder(app));
    // Checked before the PrintSurface exists, so a template problem starts no print job.
    if (const auto problem = print::CheckROZTemplates(units, templates); problem != cards::ROZCardProblem::None) {
        app.interaction().inform(&window, cards::ROZCardMessage(problem));
        return;
    }
    // The job reads the main window's connection: keep the window open meanwhile.
    const WindowLease lease = window.OpenedBattleManager();
    const WaitCursor wait;
    // The printable area in printer pixels: at 600 dpi, a half-inch left margin makes paper.left()
    // 300.
    const QRect paper = printer.pageLayout().paintRectPixels(printer.resolution());
    print::PrintSurface surface(printer, paper.left(), paper.top());
    if (!surface.isActive()) {
        app.interaction().inform(&window, QStringLiteral("The printout could not be started."),
                                 printer.outputFileName());
        return;
    }
    print::PrintROZCards(db, units, templates, surface);
    surface.finish();
}

} // namespace zorv::gui::ROZCards
