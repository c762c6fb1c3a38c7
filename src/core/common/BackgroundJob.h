#pragma once

#include <QObject>
#include <QPointer>
#include <QThread>

#include <atomic>
#include <functional>

namespace zorv {

// What a long piece of work (an export, an import, an upgrade) sees of the
// outside: it reports progress and checks for a cancel between rows. The work
// itself lives in core and knows nothing of threads or windows.
class JobControl {
public:
    virtual ~JobControl() = default;
    virtual void progress(qint64 done, qint64 total) = 0;
    virtual bool cancelled() const = 0;
};

// A JobControl for work run directly (tests, benchmarks, command-line tools):
// remembers the last progress and cancels when asked to.
class DirectJobControl : public JobControl {
public:
    void progress(qint64 done, qint64 total) override {
        lastDone = done;
        lastTotal = total;
        if (onProgress)
            onProgress(done, total);
    }
    bool cancelled() const override { return cancelRequested.load(); }

    std::function<void(qint64, qint64)> onProgress;
    std::atomic_bool cancelRequested{false};
    qint64 lastDone = 0, lastTotal = 0;
};

// Runs one piece of work on a worker thread. The work gets a JobControl; its
// progress reaches the caller as the progress() signal on the caller's thread,
// and finished() is emitted there once the work has returned. cancel() only
// sets a flag that the work checks between rows, so the work always ends at a
// point of its own choosing (a transaction rolled back, a temporary file removed).
// The work must open its own database connection: connections are never shared
// across threads.
class BackgroundJob : public QObject {
    Q_OBJECT

public:
    using Work = std::function<void(JobControl &)>;

    explicit BackgroundJob(QObject *parent = nullptr);
    // Waits for running work to end (after asking it to cancel).
    ~BackgroundJob() override;

    // False when work is already running.
    bool start(Work work);
    void cancel() { m_control.cancelRequested = true; }
    bool isRunning() const { return m_thread != nullptr; }
    bool wasCancelled() const { return m_control.cancelRequested.load(); }
    // Blocks until the work has ended; for tests and for shutting down.
    void wait();

signals:
    void progress(qint64 done, qint64 total);
    void finished();

private:
    class Control : public JobControl {
    public:
        void progress(qint64 done, qint64 total) override;
        bool cancelled() const override { return cancelRequested.load(); }
        QPointer<BackgroundJob> owner;
        std::atomic_bool cancelRequested{false};
    };

    void threadFinished();

    Control m_control;
    QThread *m_thread = nullptr;
};

} // namespace zorv
