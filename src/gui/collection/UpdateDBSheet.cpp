/*
 * Decides whether an opened player database needs upgrading and, if so, drives the upgrade behind
 * a modal dialog. CheckAndPerformDBUpdates settles the outcomes that need no upgrade by itself and
 * otherwise runs an UpdateDBSheet with exec(). Inside the sheet control passes from showEvent
 * through mStartTimer to DoFixes, whose background job leaves its result in mResult for
 * workerFinished, and from there to either fail or mCloseTimer. mClosing guards the way out: it is
 * set just before the sheet ends itself, and until then closeEvent refuses to close.
 */
#include "UpdateDBSheet.h"

#include "Version.h"
#include "app/Interaction.h"
#include "common/BackgroundJob.h"
#include "store/Database.h"
#include "store/upgrade/PlayerDBUpgrade.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

namespace zorv::gui {

using store::PlayerDBUpgrade;

UpdateDBSheet::UpdateDBSheet(store::Database &db, store::Database &catalog,
                             const store::PlayerDBUpgrade::VersionCheck &check, const QString &newVersion,
                             Interaction &interaction, QWidget *parent)
    : QDialog(parent), mPlayerFile(db.path()), mCatalogFile(catalog.path()), mCheck(check), mInteraction(interaction) {
    setObjectName(QStringLiteral("UpdateDBSheet"));
    setWindowTitle(QStringLiteral("Updating Database"));
    mInfo = new QLabel(QStringLiteral("Updating the database from version '#1' to version '#2'.")
                           .replace(QLatin1String("#1"), check.storedVersion)
                           .replace(QLatin1String("#2"), newVersion),
                       this);
    mInfo->setObjectName(QStringLiteral("Info"));
    mInfo->setWordWrap(true);
    mBar = new QProgressBar(this);
    mBar->setObjectName(QStringLiteral("PBar"));
    mBar->setAccessibleName(QStringLiteral("Upgrade progress"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(mInfo);
    layout->addWidget(mBar);
    resize(400, 100);

    mStartTimer = new QTimer(this);
    mStartTimer->setObjectName(QStringLiteral("StartTimer"));
    mStartTimer->setSingleShot(true);
    mStartTimer->setInterval(1000);
    mCloseTimer = new QTimer(this);
    mCloseTimer->setObjectName(QStringLiteral("CloseTimer"));
    mCloseTimer->setSingleShot(true);
    mCloseTimer->setInterval(1000);
    connect(mStartTimer, &QTimer::timeout, this, &UpdateDBSheet::DoFixes);
    connect(mCloseTimer, &QTimer::timeout, this, [this] {
        mClosing = true;
        accept();
    });

    // Counts what is left to run: with 12 steps for this entry and 5 done before, mStepCount is 7
    // and the bar runs from 0 to 7.
    mStepCount = int(store::DBUpdateModules::stepsForEntry(check.entry).size()) - check.stepsDone;
    // Made before a step can run. A failure is just recorded here; showEvent acts on it.
    mBackupMade = DoDBBackup(check.storedVersion);
    if (mBackupMade) {
        mBar->setMaximum(qMax(0, mStepCount));
        mBar->setValue(0);
    }
}

// The delete is explicit because, as a child, the job would otherwise go in QObject's destructor,
// which runs after mResult is destroyed. mJob is null when DoFixes was not reached, and delete
// allows that.
UpdateDBSheet::~UpdateDBSheet() {
    // The work writes mResult: it ends (at a step boundary) before the members go.
    delete mJob;
}

bool UpdateDBSheet::isRunning() const {
    return mJob && mJob->isRunning();
}

void UpdateDBSheet::setDelays(int startMs, int closeMs) {
    mStartTimer->setInterval(startMs);
    mCloseTimer->setInterval(closeMs);
}

bool UpdateDBSheet::DoDBBackup(const QString &oldVersion) {
    return PlayerDBUpgrade::DoDBBackup(mPlayerFile, oldVersion);
}

// A dialog can get more than one show event, for example when its window is restored; mStarted
// lets the first one alone start the work.
void UpdateDBSheet::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    if (mStarted)
        return;
    mStarted = true;
    if (!mBackupMade) {
        // Not from the constructor: nobody could have connected to quitRequested yet.
        QTimer::singleShot(0, this, [this] {
            MessageRequest r;
            r.message = QStringLiteral("Error backing up database, Quitting");
            r.icon = MessageRequest::Icon::Critical;
            mInteraction.message(this, r);
            // Emitted before reject() so that the caller's flag is set by the time exec() returns.
            emit quitRequested();
            mClosing = true;
            reject();
        });
        return;
    }
    mStartTimer->start();
}

void UpdateDBSheet::DoFixes() {
    mJob = new BackgroundJob(this);
    connect(mJob, &BackgroundJob::progress, this, [this](qint64 stepsBegun, qint64) { PBStep(int(stepsBegun)); });
    connect(mJob, &BackgroundJob::finished, this, &UpdateDBSheet::workerFinished);
    // The worker gets copies, so the one member it touches through this is mResult.
    const QString playerFile = mPlayerFile, catalogFile = mCatalogFile;
    const store::PlayerDBUpgrade::VersionCheck check = mCheck;
    mJob->start([this, playerFile, catalogFile, check](JobControl &control) {
        mResult = store::RunUpgrade(playerFile, catalogFile, check, control);
    });
}

void UpdateDBSheet::PBStep(int stepsBegun) {
    mBar->setValue(stepsBegun);
}

// Success fills the bar and leaves it on screen until mCloseTimer accepts the dialog. In the
// failure text, stepsDone 2 and mStepCount 7 give "Step 3 of 7 failed"; the database's message is
// inserted last, so a percent sign in it is not taken for a placeholder.
void UpdateDBSheet::workerFinished() {
    if (!mResult.error.ok()) {
        // The database's own reason ("database or disk is full"), and where the
        // file was left: after the last step that finished, whole.
        fail(QStringLiteral("The database could not be updated."),
             QStringLiteral("Step %1 of %2 failed: %3.\n\nThe steps finished before it are kept; the update goes on "
                            "from there the next time the database is opened.")
                 .arg(mResult.stepsDone + 1)
                 .arg(mStepCount)
                 .arg(mResult.error.message));
        return;
    }
    mBar->setValue(mBar->maximum());
    mCloseTimer->start();
}

// mClosing stays false while the message call runs, so an attempt to close the sheet in that time
// is ignored.
void UpdateDBSheet::fail(const QString &message, const QString &explanation) {
    MessageRequest r;
    r.title = windowTitle();
    r.message = message;
    r.explanation = explanation;
    r.icon = MessageRequest::Icon::Warning;
    mInteraction.message(this, r);
    mClosing = true;
    reject();
}

// QDialog answers Escape with reject(), which would end exec() while the job may still be running.
void UpdateDBSheet::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Escape)
        return event->accept();
    QDialog::keyPressEvent(event);
}

void UpdateDBSheet::closeEvent(QCloseEvent *event) {
    if (!mClosing)
        return event->ignore();
    QDialog::closeEvent(event);
}

UpdateOutcome CheckAndPerformDBUpdates(store::Database &db, store::Database &catalog, Interaction &interaction,
                                       QWidget *window) {
    const auto check = PlayerDBUpgrade::CheckVersion(db);
    switch (check.outcome) {
    case PlayerDBUpgrade::Check::NewDatabase:
    case PlayerDBUpgrade::Check::UpToDate: return UpdateOutcome::Continue;
    case PlayerDBUpgrade::Check::Refused: {
        interaction.beep();
        MessageRequest r;
        r.message = QStringLiteral("Too old alpha database to update.");
        interaction.message(window, r);
        return UpdateOutcome::CloseWindow;
    }
    case PlayerDBUpgrade::Check::ReadOnly: {
        interaction.beep();
        MessageRequest r;
        r.message = QStringLiteral("This database must be updated, but it cannot be written.");
        r.explanation = db.path();
        interaction.message(window, r);
        return UpdateOutcome::CloseWindow;
    }
    case PlayerDBUpgrade::Check::Unreadable: interaction.beep(); return UpdateOutcome::CloseWindow;
    case PlayerDBUpgrade::Check::NeedsUpgrade: break;
    }
    // The sheet lives on the stack, so its destructor has ended the job before this function
    // returns.
    UpdateDBSheet sheet(db, catalog, check, Version::shortVersion(), interaction, window);
    sheet.setWindowModality(Qt::WindowModal);
    bool quit = false;
    QObject::connect(&sheet, &UpdateDBSheet::quitRequested, &sheet, [&quit] { quit = true; });
    const int result = sheet.exec();
    // Tested first because a failed backup also ends in reject(), which the result alone would
    // turn into CloseWindow.
    if (quit)
        return UpdateOutcome::QuitProgram;
    return result == QDialog::Accepted ? UpdateOutcome::Continue : UpdateOutcome::CloseWindow;
}

} // namespace zorv::gui
