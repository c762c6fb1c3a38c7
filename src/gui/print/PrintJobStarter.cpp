/*
 * Runs the print jobs of one main window in two stages. A request is stored in the mPrint fields
 * and a one-shot timer is started; when it fires, DoShowPrintDalog() makes sure a page setup
 * exists and picks the job by mode. Set printouts are handled here by printSet(), other modes by a
 * function registered beforehand with setJob(). Jobs get their printer from preparePrinter(),
 * which shares the page setup string stored in App.
 */
#include "PrintJobStarter.h"

#include "app/App.h"
#include "app/Interaction.h"
#include "app/PrintSetupString.h"
#include "collection/PlayerDBWindow.h"
#include "print/PrintSurface.h"
#include "print/SetPrintouts.h"

#include <QApplication>
#include <QPageLayout>
#include <QPrinter>
#include <QTimer>

namespace zorv::gui {

namespace {
// Both values are in dots per inch: the first is offered in the very first page setup, the second
// is the least that preparePrinter() accepts without asking again.
constexpr int FirstSetupResolution = 300;
constexpr int LowestResolution = 200;
} // namespace

// The window becomes the QObject parent and so deletes the starter, which lets mWindow be a plain
// reference.
PrintJobStarter::PrintJobStarter(PlayerDBWindow &window) : QObject(&window), mWindow(window) {
    setObjectName(QStringLiteral("PrintJobStarter"));
    PrintSheetTimer = new QTimer(this);
    PrintSheetTimer->setObjectName(QStringLiteral("PrintSheetTimer"));
    PrintSheetTimer->setSingleShot(true);
    PrintSheetTimer->setInterval(200);
    connect(PrintSheetTimer, &QTimer::timeout, this, &PrintJobStarter::DoShowPrintDalog);
}

// Overwrites the whole request. Starting a running timer restarts it, so a second request within
// the 200 ms replaces the first and one job runs.
void PrintJobStarter::arm(int mode, qint64 id, bool tactics, bool reports) {
    mPrintMode = mode;
    mPrintId = id;
    mPrintComment = tactics;
    mPrintReports = reports;
    PrintSheetTimer->start();
}

void PrintJobStarter::PrintBattleSetsDialogStarter(qint64 setId, bool tactics, bool reports) {
    arm(BattleSet, setId, tactics, reports);
}

void PrintJobStarter::PrintFormationSetsDialogStarter(qint64 setId, bool tactics, bool reports) {
    arm(FormationSet, setId, tactics, reports);
}

// Clears both flags so that the choices of an earlier set printout do not carry over.
void PrintJobStarter::startJob(int mode, qint64 id) {
    arm(mode, id, false, false);
}

void PrintJobStarter::DoShowPrintDalog() {
    App &app = mWindow.app();
    if (app.mPrintSettings.isEmpty()) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setResolution(FirstSetupResolution);
        // A cancel leaves mPrintSettings empty, so the next job asks for the setup again.
        if (!app.interaction().pageSetup(&mWindow, printer))
            return;
        app.mPrintSettings = PrintSetupString::from(printer);
    }
    switch (mPrintMode) {
    case BattleSet: DoPrintOutBattleSets(); break;
    case FormationSet: DoPrintOutFormations(); break;
    default:
        // find() is used because mJobs[mode] would insert an empty function for an unknown mode,
        // and calling that throws. A mode without a job does nothing.
        if (const auto job = mJobs.find(mPrintMode); job != mJobs.end())
            job->second(*this);
        break;
    }
}

bool PrintJobStarter::preparePrinter(QPrinter &printer) {
    App &app = mWindow.app();
    PrintSetupString::apply(app.mPrintSettings, printer);
    // A stored setup of 150 dpi is asked for again, while one of exactly 200 passes.
    if (printer.resolution() < LowestResolution) {
        // Too coarse for pictures: ask again, without the first setup's limit.
        QPrinter fine(QPrinter::HighResolution);
        PrintSetupString::apply(app.mPrintSettings, fine);
        // Applied after the stored string, which would otherwise bring its coarse resolution back;
        // the value comes from a fresh high-resolution printer.
        fine.setResolution(QPrinter(QPrinter::HighResolution).resolution());
        if (!app.interaction().pageSetup(&mWindow, fine))
            return false;
        app.mPrintSettings = PrintSetupString::from(fine);
        PrintSetupString::apply(app.mPrintSettings, printer);
    }
    return app.interaction().printDialog(&mWindow, printer);
}

void PrintJobStarter::DoPrintOutBattleSets() {
    printSet(true);
}

void PrintJobStarter::DoPrintOutFormations() {
    printSet(false);
}

bool PrintJobStarter::printSet(bool battle) {
    App &app = mWindow.app();
    store::Database &db = mWindow.GetDatabase();
    // Checked before any dialog, since the set may have been deleted after the request was made.
    const bool exists = battle ? print::BattleSetExists(db, mPrintId) : print::FormationSetExists(db, mPrintId);
    if (!exists) {
        app.interaction().beep();
        return false;
    }
    QPrinter printer(QPrinter::HighResolution);
    if (!preparePrinter(printer))
        return false;
    // The job reads the main window's connection: keep the window open meanwhile.
    const WindowLease lease = mWindow.OpenedBattleManager();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The paint area in device pixels; its left and top tell the surface how far the printable
    // area lies from the paper's edge.
    const QRect paper = printer.pageLayout().paintRectPixels(printer.resolution());
    print::PrintSurface surface(printer, paper.left(), paper.top());
    if (!surface.isActive()) {
        // Override cursors are stacked, so each exit after the wait cursor was set has to take it
        // off again, here before the message appears.
        QApplication::restoreOverrideCursor();
        app.interaction().inform(&mWindow, QStringLiteral("The printout could not be started."),
                                 printer.outputFileName());
        return false;
    }
    const print::SetPrintOptions options{mPrintComment, battle && mPrintReports};
    const print::PrintOutcome outcome = battle
                                            ? print::PrintBattleSet(db, mPrintId, options, surface)
                                            : print::PrintFormationSet(db, app.Figures(), mPrintId, options, surface);
    surface.finish();
    QApplication::restoreOverrideCursor();
    if (outcome != print::PrintOutcome::Printed)
        app.interaction().beep();
    return outcome == print::PrintOutcome::Printed;
}

} // namespace zorv::gui
