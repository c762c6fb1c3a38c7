#pragma once

#include <QObject>

#include <functional>
#include <map>

class QPrinter;
class QTimer;
class QWidget;

namespace zorv::gui {

class PlayerDBWindow;

// The print state of a main window and the start of its print jobs. A print
// sheet hands over what to print and closes; a short timer then lets it
// disappear before the page setup (only when none is stored yet) and the print
// dialog are shown, and the job of the stored kind runs.
class PrintJobStarter : public QObject {
    Q_OBJECT

public:
    // The kinds of job (mPrintMode).
    enum Mode { BattleSet = 1, Scenario = 2, StatCards = 3, FormationSet = 4 };
    using Job = std::function<void(PrintJobStarter &)>;

    explicit PrintJobStarter(PlayerDBWindow &window);

    int mPrintMode = 0;
    bool mPrintComment = false;
    bool mPrintReports = false;
    qint64 mPrintId = 0; // the set (or scenario) to print

    // "Print" of the battle set sheet / the formation set sheet.
    void PrintBattleSetsDialogStarter(qint64 setId, bool tactics, bool reports);
    void PrintFormationSetsDialogStarter(qint64 setId, bool tactics, bool reports);
    // Any other kind of job: the mode, then the timer as above.
    void startJob(int mode, qint64 id);
    // The job run for a mode other than the two set printouts.
    void setJob(int mode, Job job) { mJobs[mode] = std::move(job); }

    // Runs when the timer fires: the page setup when none is stored (a
    // cancel ends it there), then the job.
    void DoShowPrintDalog();
    // For a job: a printer with the stored page setup, asking for the page
    // setup again when its resolution is below 200 dpi, then the print dialog.
    // False when the user cancelled either.
    bool preparePrinter(QPrinter &printer);

    void DoPrintOutBattleSets();
    void DoPrintOutFormations();

    QTimer *PrintSheetTimer;

private:
    void arm(int mode, qint64 id, bool tactics, bool reports);
    bool printSet(bool battle);

    PlayerDBWindow &mWindow;
    std::map<int, Job> mJobs;
};

} // namespace zorv::gui
