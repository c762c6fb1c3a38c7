#pragma once

#include <QByteArray>
#include <QString>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace zorv::webexport {

// Creates, renames and removes files on a thread of its own, in the order
// asked, while the caller goes on with its work: an export reads, decodes and
// writes its page while the file system creates the pictures. A few megabytes
// wait at most; a caller that gets ahead waits for room.
class BackgroundFileWriter {
public:
    BackgroundFileWriter();
    // Drops what still waits: a job that wants its files calls finish().
    ~BackgroundFileWriter();
    BackgroundFileWriter(const BackgroundFileWriter &) = delete;
    BackgroundFileWriter &operator=(const BackgroundFileWriter &) = delete;

    // Each queues one operation and is false once an earlier one has failed:
    // everything after a failure is dropped. shownName names the file in a
    // message.
    bool write(const QString &path, QByteArray bytes, const QString &shownName);   // a new file
    bool rename(const QString &from, const QString &to, const QString &shownName); // onto no file
    bool remove(const QString &path);
    // Waits until everything queued is done. The first failure, or empty.
    QString finish();

private:
    struct Operation {
        enum class Kind { Write, Rename, Remove } kind;
        QString path, target, shownName;
        QByteArray bytes;
    };
    bool enqueue(Operation operation);
    void run();
    static QString perform(const Operation &operation);

    std::mutex mMutex;
    std::condition_variable mQueued, mRoom, mIdle;
    std::deque<Operation> mQueue;
    qsizetype mQueuedBytes = 0;
    bool mBusy = false, mStop = false;
    QString mError;
    std::thread mThread;
};

} // namespace zorv::webexport
