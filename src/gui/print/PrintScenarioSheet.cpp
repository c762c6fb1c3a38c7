/*
 * Asks how a scenario should be printed and carries out the printing. AskUser() runs the sheet and
 * turns its widgets into a unit mode and a JPEG flag. DoPrintOutScenario() reads those two choices
 * from the window's PrintJobStarter, so they must be stored there before the job runs. It then
 * builds one PrintSurface, for the printer or for image files, and the same drawing call serves
 * both.
 */
#include "PrintScenarioSheet.h"

#include "PrintJobStarter.h"
#include "app/App.h"
#include "app/Artwork.h"
#include "app/DocumentsFolder.h"
#include "app/Interaction.h"
#include "collection/PlayerDBWindow.h"
#include "print/PrintSurface.h"
#include "print/ScenarioPrintout.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zorv::gui {

PrintScenarioSheet::PrintScenarioSheet(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("PrintScenarioSheet"));
    setWindowTitle(QStringLiteral("Print Scenario Options"));
    setWindowModality(Qt::WindowModal);
    resize(448, 193);
    auto *question = new QLabel(QStringLiteral("What kind of troop lists do you want?"), this);
    question->setObjectName(QStringLiteral("StaticText1"));
    auto *group = new QButtonGroup(this);
    const char *captions[] = {"One row per unit", "One entry per unit type, with a count."};
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(question);
    for (int i = 0; i < 2; ++i) {
        TroopListRadio[i] = new QRadioButton(QString::fromLatin1(captions[i]), this);
        TroopListRadio[i]->setObjectName(QStringLiteral("TroopListRadio%1").arg(i));
        // The button's id equals its index, so the id reported by idToggled can go straight into
        // mLastRadio.
        group->addButton(TroopListRadio[i], i);
        layout->addWidget(TroopListRadio[i]);
    }
    // Happens before the connection below, so no toggle is seen; mLastRadio already starts at 0,
    // which matches.
    TroopListRadio[0]->setChecked(true);
    question->setBuddy(TroopListRadio[0]);
    // Toggled, not clicked: a screen reader's toggle and the arrow keys choose a button without a click.
    connect(group, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on)
            mLastRadio = id;
    });
    PrintJPEG = new QCheckBox(QStringLiteral("Print To JPEG-file instead of Printer"), this);
    PrintJPEG->setObjectName(QStringLiteral("PrintJPEG"));
    layout->addWidget(PrintJPEG);
    PrintItButton = new QPushButton(QStringLiteral("Print"), this);
    PrintItButton->setObjectName(QStringLiteral("PrintItButton"));
    PrintItButton->setDefault(true);
    DontPrintButton = new QPushButton(QStringLiteral("Cancel"), this);
    DontPrintButton->setObjectName(QStringLiteral("DontPrintButton"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(DontPrintButton);
    buttons->addWidget(PrintItButton);
    layout->addStretch(1);
    layout->addLayout(buttons);
    connect(PrintItButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(DontPrintButton, &QPushButton::clicked, this, &QDialog::reject);
    // Listening to rejected() rather than to the Cancel button also catches Escape and the closing
    // of the window.
    connect(this, &QDialog::rejected, this, [this] { mCancelled = true; });
}

// Leaves unitMode and jpeg untouched when the user cancels, so the caller's values survive.
bool PrintScenarioSheet::AskUser(QWidget *parent, int &unitMode, bool &jpeg) {
    PrintScenarioSheet sheet(parent);
    // Blocks until the sheet is closed; the sheet lives on the stack, so its widgets can still be
    // read afterwards.
    sheet.exec();
    if (sheet.mCancelled)
        return false;
    // Turns the zero-based radio index into the mode: the first button gives 1, the second 2.
    unitMode = sheet.mLastRadio + 1;
    jpeg = sheet.PrintJPEG->isChecked();
    return true;
}

void DoPrintOutScenario(PlayerDBWindow &window, qint64 scenarioId, const QString &opName) {
    App &app = window.app();
    Interaction &ui = app.interaction();
    PrintJobStarter &state = window.printing();
    store::Database &db = window.GetDatabase();
    if (!print::ScenarioExists(db, scenarioId)) {
        ui.beep();
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    const bool jpeg = state.mJPEGPrintMode;
    // The output kind decides which preparation runs; false from either ends the job before
    // anything is drawn.
    if (jpeg ? !state.preparePageSetup(printer) : !state.preparePrinter(printer))
        return;
    // The job reads the main window's connection: keep the window open meanwhile.
    const WindowLease lease = window.OpenedBattleManager();
    const QImage compass = Artwork::get(QStringLiteral("compass")).toImage();
    std::unique_ptr<print::PrintSurface> surface;
    if (jpeg) {
        const int dpi = printer.resolution();
        const QSize page = printer.pageLayout().fullRectPixels(dpi).size();
        // A trial allocation, dropped at once: QImage is null when the memory can't be had, and
        // the user learns it before choosing a folder. An A4 page at 300 dpi is about 2480 x 3508
        // pixels of 4 bytes, roughly 35 MB.
        if (QImage(page, QImage::Format_RGB32).isNull()) {
            ui.beep();
            ui.inform(&window, QStringLiteral("Out of memory creating bitmap for fileprinting..."));
            return;
        }
        const QString folder =
            ui.chooseFolder(&window, QStringLiteral("Choose a folder for the scenario pages"), DocumentsFolder());
        // An empty path means that no folder was chosen, so the job ends without a message.
        if (folder.isEmpty())
            return;
        surface = std::make_unique<print::PrintSurface>(page, dpi, folder, print::ScenarioPageBaseName(opName));
    } else {
        // Printing uses the paintable area and its offsets, whereas the image above covers the
        // full page, margins included.
        const QRect paper = printer.pageLayout().paintRectPixels(printer.resolution());
        surface = std::make_unique<print::PrintSurface>(printer, paper.left(), paper.top());
    }
    if (!surface->isActive()) {
        ui.inform(&window, QStringLiteral("The printout could not be started."), printer.outputFileName());
        return;
    }
    // Set only after the last early return, so the single restore below is enough.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const print::PrintOutcome outcome =
        print::PrintScenario(db, app.Figures(), scenarioId, state.mUnitMode, compass, *surface);
    // Called whatever the outcome, and before the messages, because its result tells whether the
    // pages were completed.
    const bool finished = surface->finish();
    QApplication::restoreOverrideCursor();
    // An outcome other than Printed gives just a beep; a failed finish is reported only when the
    // drawing itself succeeded.
    if (outcome != print::PrintOutcome::Printed)
        ui.beep();
    else if (!finished)
        ui.inform(&window, QStringLiteral("The scenario pages could not be written."), surface->rect().mError);
}

} // namespace zorv::gui
