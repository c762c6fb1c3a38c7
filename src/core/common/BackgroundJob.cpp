#include "BackgroundJob.h"

#include <QMetaObject>

#include <utility>

namespace zorv {

void BackgroundJob::Control::progress(qint64 done, qint64 total) {
    // Called on the worker thread; the signal is emitted on the owner's thread.
    if (BackgroundJob *job = owner.data())
        QMetaObject::invokeMethod(
            job, [job, done, total] { emit job->progress(done, total); }, Qt::QueuedConnection);
}

BackgroundJob::BackgroundJob(QObject *parent) : QObject(parent) {
    m_control.owner = this;
}

BackgroundJob::~BackgroundJob() {
    cancel();
    wait();
    delete m_thread; // its finished() would have been delivered to this object
}

bool BackgroundJob::start(Work work) {
    if (m_thread)
        return false;
    m_control.cancelRequested = false;
    m_thread = QThread::create([this, work = std::move(work)] { work(m_control); });
    connect(m_thread, &QThread::finished, this, &BackgroundJob::threadFinished);
    m_thread->start();
    return true;
}

void BackgroundJob::wait() {
    if (m_thread)
        m_thread->wait();
}

void BackgroundJob::threadFinished() {
    QThread *thread = std::exchange(m_thread, nullptr);
    if (!thread)
        return;
    thread->deleteLater();
    emit finished();
}

} // namespace zorv
