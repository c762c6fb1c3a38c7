#pragma once

#include "common/BackgroundJob.h"

#include <QPointer>
#include <QProgressDialog>

#include <functional>

namespace zorv::gui {

// Long work of the catalog editor (reading, importing and exporting a set
// file) runs on a worker thread behind a window-modal progress dialog whose
// Cancel asks the work to stop. The work is a core function with its own
// database connection; done runs on the interface thread once it returned.
class JobProgress : public QObject {
    Q_OBJECT

public:
    explicit JobProgress(QWidget *window);

    // False when work is running already.
    bool start(const QString &label, BackgroundJob::Work work, std::function<void()> done);
    bool isRunning() const { return mJob.isRunning(); }
    void waitForEnd() { mJob.wait(); }
    QProgressDialog *dialog() const { return mDialog; }

private:
    QWidget *mWindow;
    BackgroundJob mJob;
    QPointer<QProgressDialog> mDialog;
    std::function<void()> mDone;
};

} // namespace zorv::gui
