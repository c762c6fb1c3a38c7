/*
 * Runs one job at a time: start stores done, puts up the dialog and hands the work to mJob, whose
 * progress signal moves the bar and whose finished signal takes the dialog down before calling
 * done.
 */
#include "JobProgress.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace zorv::gui {

JobProgress::JobProgress(QWidget *window) : QObject(window), mWindow(window), mJob(this) {
    connect(&mJob, &BackgroundJob::progress, this, [this](qint64 done, qint64 total) {
        if (!mDialog)
            return;
        // The dialog counts in ints; large totals are scaled down together.
        while (total > std::numeric_limits<int>::max() / 2) {
            // A total of 3221225472 becomes 3145728 after one pass; done shrinks with it, so the
            // ratio holds.
            total /= 1024;
            done /= 1024;
        }
        mDialog->setMaximum(int(std::max<qint64>(total, 1)));
        mDialog->setValue(int(std::min(done, total)));
    });
    connect(&mJob, &BackgroundJob::finished, this, [this] {
        if (mDialog) {
            mDialog->hide();
            mDialog->deleteLater();
        }
        // mDone is emptied before the call, so a done that sets a new callback through start does
        // not have it wiped.
        if (auto done = std::exchange(mDone, nullptr))
            done();
    });
}

bool JobProgress::start(const QString &label, BackgroundJob::Work work, std::function<void()> done) {
    if (mJob.isRunning())
        return false;
    mDone = std::move(done);
    mDialog = new QProgressDialog(label, QStringLiteral("Cancel"), 0, 0, mWindow);
    mDialog->setObjectName(QStringLiteral("JobProgressDialog"));
    mDialog->setWindowModality(Qt::WindowModal);
    mDialog->setAutoClose(false);
    mDialog->setAutoReset(false);
    connect(mDialog, &QProgressDialog::canceled, &mJob, &BackgroundJob::cancel);
    // Shown at once: while it is up the window takes no other command.
    mDialog->show();
    return mJob.start(std::move(work));
}

} // namespace zorv::gui
