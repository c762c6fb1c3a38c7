// Long work on a worker thread: progress reaches the caller's thread, cancel is
// a flag the work sees between rows, and the work uses its own connection.
#include "common/BackgroundJob.h"
#include "store/Database.h"
#include "store/Statement.h"
#include "store/Transaction.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace zorv;

// Each test hands start() a lambda that runs on a worker thread, then waits for finished or lets
// the job go out of scope. Locals captured by reference are shared by both threads, so they must
// outlive the work.
class TestBackgroundJob : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void progressArrivesOnTheCallersThreadAndWorkUsesItsOwnConnection() {
        const QString file = m_dir.filePath("job.db");
        {
            store::Database db;
            QVERIFY(db.open(file, store::Database::OpenMode::ReadWriteCreate));
            QCOMPARE(db.execute("CREATE TABLE t (x)"), 0);
        }
        BackgroundJob job;
        QList<qint64> seen;
        QThread *progressThread = nullptr;
        // Passing this as context runs the lambda in the test's thread, so seen and progressThread
        // need no lock.
        connect(&job, &BackgroundJob::progress, this, [&](qint64 done, qint64) {
            seen << done;
            progressThread = QThread::currentThread();
        });
        QSignalSpy finished(&job, &BackgroundJob::finished);
        bool ok = false;
        QVERIFY(job.start([&](JobControl &control) {
            store::Database db;
            if (!db.open(file))
                return;
            store::Transaction tx(db);
            for (int i = 1; i <= 5; ++i) {
                db.execute(QStringLiteral("INSERT INTO t VALUES (%1)").arg(i));
                control.progress(i, 5);
            }
            ok = tx.commit() == 0;
        }));
        QVERIFY(!job.start([](JobControl &) {})); // one piece of work at a time
        QVERIFY(finished.wait(10000));
        // Progress calls are queued across threads, so the count is polled while the event loop
        // runs.
        QTRY_COMPARE(seen.size(), 5);
        QCOMPARE(seen.last(), 5);
        QCOMPARE(progressThread, QThread::currentThread());
        QVERIFY(ok);
        QVERIFY(!job.isRunning());
    }

    void cancelIsSeenByTheWork() {
        BackgroundJob job;
        QSignalSpy finished(&job, &BackgroundJob::finished);
        std::atomic_int rows{0};
        QVERIFY(job.start([&](JobControl &control) {
            // The row limit ends the loop if cancel is missed. A million sleeps of 100
            // microseconds take at least 100 seconds, far beyond the 10 second wait.
            while (!control.cancelled() && rows < 1000000) {
                ++rows;
                QThread::usleep(100);
            }
        }));
        // Cancelling only after the first row proves that running work is stopped, not work that
        // never began.
        QTRY_VERIFY(rows > 0);
        job.cancel();
        QVERIFY(finished.wait(10000));
        QVERIFY(job.wasCancelled());
        QVERIFY(rows < 1000000);
    }

    void destroyingARunningJobCancelsAndWaits() {
        std::atomic_bool ended{false};
        {
            BackgroundJob job;
            job.start([&](JobControl &control) {
                while (!control.cancelled())
                    QThread::usleep(100);
                ended = true;
            });
        }
        // The flag is set after the loop, so a destructor that returned without waiting could
        // leave it false here.
        QVERIFY(ended);
    }
};

QTEST_GUILESS_MAIN(TestBackgroundJob)
#include "tst_backgroundjob.moc"
