// The catalog editor's printouts: the sheet of a set and the sheet of the maps,
// always to the printer (the print dialog offers printing to a PDF file).
#include "FigureWindow.h"
#include "FiguresPage.h"
#include "app/App.h"
#include "app/Interaction.h"
#include "print/CatalogSheets.h"
#include "print/PrintJobStarter.h"
#include "print/PrintSurface.h"

#include <QApplication>
#include <QPageLayout>
#include <QPrinter>

#include <functional>

namespace zorv::gui {

namespace {

// The printer, then the document on it; the wait cursor while it draws.
void printOnPrinter(FigureWindow &window, const std::function<void(print::PrintSurface &)> &document) {
    App &app = window.app();
    QPrinter printer(QPrinter::HighResolution);
    if (!PrintJobStarter::PreparePrinter(app, &window, printer))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QRect paper = printer.pageLayout().paintRectPixels(printer.resolution());
    print::PrintSurface surface(printer, paper.left(), paper.top());
    const bool started = surface.isActive();
    if (started) {
        document(surface);
        surface.finish();
    }
    QApplication::restoreOverrideCursor();
    if (!started)
        app.interaction().inform(&window, QStringLiteral("The printout could not be started."),
                                 printer.outputFileName());
}

} // namespace

void FigureWindow::DoPrintFigureDB() {
    if (!PrintJobStarter::EnsurePageSetup(mApp, this))
        return;
    if (mPrintMode == PrintSetMode)
        DoPrintSet();
    else if (mPrintMode == PrintMapsMode)
        DoPrintMap();
}

void FigureWindow::DoPrintSet() {
    const std::optional<qint64> set = figuresPage()->chosenSet();
    // Nothing to print: a beep before any dialog.
    if (!set || !print::SetSheetHasFigures(catalog(), *set)) {
        mApp.interaction().beep();
        return;
    }
    printOnPrinter(*this, [&](print::PrintSurface &surface) { print::PrintSetSheet(catalog(), *set, surface); });
}

void FigureWindow::DoPrintMap() {
    if (!print::MapSheetHasMaps(catalog())) {
        mApp.interaction().beep();
        return;
    }
    printOnPrinter(*this, [&](print::PrintSurface &surface) { print::PrintMapSheet(catalog(), surface); });
}

} // namespace zorv::gui
