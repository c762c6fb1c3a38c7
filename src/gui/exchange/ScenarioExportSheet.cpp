/*
 * Shows a window-modal progress dialog while one scenario export or import runs in the background.
 * The two constructors build the same widgets, start one of two timers and tie the job's end to
 * their own handler. Once the event loop runs, the timer hands the work to mJob, whose progress
 * signal drives the bar. Cancelling only asks the job to stop; the dialog closes from the finished
 * handler, and the result members are meant to be read after run() returns.
 */
#include "ScenarioExportSheet.h"

#include "app/App.h"
#include "collection/PlayerDBWindow.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace zorv::gui {

namespace X = exchange::ScenarioExchange;

ScenarioExportSheet::ScenarioExportSheet(const QString &file, PlayerDBWindow &par, qint64 sid)
    : QDialog(&par), mPar(par), mFile(file), mDB(par.file()), mCatalog(par.app().Figures().path()), mSid(sid),
      mJob(this) {
    buildSheet(QStringLiteral("Exporting Scenario"));
    // The timer can fire only from an event loop, so connecting finished after this line misses
    // nothing.
    ExportTimer->start();
    connect(&mJob, &BackgroundJob::finished, this, &ScenarioExportSheet::ExportDone);
}

// Leaves mSid at 0, which is how isImport() tells the two uses apart.
ScenarioExportSheet::ScenarioExportSheet(const QString &file, PlayerDBWindow &par)
    : QDialog(&par), mPar(par), mFile(file), mDB(par.file()), mCatalog(par.app().Figures().path()), mJob(this) {
    buildSheet(QStringLiteral("Importing Scenario"));
    ImportTimer->start();
    connect(&mJob, &BackgroundJob::finished, this, &ScenarioExportSheet::ImportDone);
}

void ScenarioExportSheet::buildSheet(const QString &info) {
    setObjectName(QStringLiteral("ScenarioExportSheet"));
    setWindowTitle(info);
    setWindowModality(Qt::WindowModal);
    InfoText = new QLabel(info, this);
    InfoText->setObjectName(QStringLiteral("InfoText"));
    PBar = new QProgressBar(this);
    PBar->setObjectName(QStringLiteral("PBar"));
    PBar->setAccessibleName(info);
    PBar->setRange(0, 0); // indeterminate until the work gives its total
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(InfoText);
    layout->addWidget(PBar);
    layout->addWidget(CancelButton, 0, Qt::AlignRight);
    setMinimumWidth(360);

    for (QTimer **timer : {&ExportTimer, &ImportTimer}) {
        *timer = new QTimer(this);
        (*timer)->setInterval(10);
        (*timer)->setSingleShot(true);
    }
    ExportTimer->setObjectName(QStringLiteral("ExportTimer"));
    ImportTimer->setObjectName(QStringLiteral("ImportTimer"));
    connect(ExportTimer, &QTimer::timeout, this, [this] {
        // The worker gets its own copies of the strings and touches the sheet only to store the
        // result.
        const QString db = mDB, catalog = mCatalog, file = mFile;
        const qint64 sid = mSid;
        mJob.start([this, db, catalog, file, sid](JobControl &control) {
            mExportResult = X::ExportScenario(db, catalog, sid, file, control);
        });
    });
    connect(ImportTimer, &QTimer::timeout, this, [this] {
        const QString db = mDB, catalog = mCatalog, file = mFile;
        mJob.start([this, db, catalog, file](JobControl &control) {
            mImportResult = X::ImportFile(db, catalog, file, control);
        });
    });
    connect(&mJob, &BackgroundJob::progress, this, &ScenarioExportSheet::StepBar);
    connect(CancelButton, &QPushButton::clicked, this, &ScenarioExportSheet::reject);
}

// Does not call QDialog::reject(), so the sheet stays open until the finished handler accepts it.
void ScenarioExportSheet::reject() {
    CancelButton->setEnabled(false);
    mJob.cancel();
}

void ScenarioExportSheet::run() {
    exec();
    // The worker writes into a member of this sheet, so it must have ended before the caller reads
    // the result or destroys the sheet.
    mJob.wait();
}

void ScenarioExportSheet::StepBar(qint64 done, qint64 total) {
    // The bar counts in ints; large totals are scaled down together.
    while (total > std::numeric_limits<int>::max() / 2) {
        // With a total of 3000000000 and 1500000000 done, one pass gives 2929687 and 1464843, so
        // the shown proportion is kept.
        total /= 1024;
        done /= 1024;
    }
    // A range of 0 to 0 would turn the bar back into a busy indicator, so a total of 0 is shown as
    // 1.
    PBar->setRange(0, int(std::max<qint64>(total, 1)));
    PBar->setValue(int(std::clamp<qint64>(done, 0, total)));
}

void ScenarioExportSheet::ExportDone() {
    // Accepts whatever the outcome was; success, failure or cancelling has to be read from
    // exportResult().
    accept();
}

void ScenarioExportSheet::ImportDone() {
    mPar.ReloadScenarioList();
    accept();
}

} // namespace zorv::gui
