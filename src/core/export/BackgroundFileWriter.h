#pragma once

#include <QByteArray>
#include <QString>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

namespace zorv::webexport {

// Writes new files on a thread of its own, in the order given, while the
// caller goes on with its work: an export reads and decodes the next pictures
// while the file system creates the previous ones. A few megabytes wait at
// most; a caller that gets ahead waits for room.
class BackgroundFileWriter {
public:
    BackgroundFileWriter();
    ~BackgroundFileWriter();
    BackgroundFileWriter(const BackgroundFileWriter &) = delete;
    BackgroundFileWriter &operator=(const BackgroundFileWriter &) = delete;

    // Queues a file that must not exist yet. False once a file has failed:
    // the files queued after it are dropped.
    bool write(const QString &path, QByteArray bytes);
    // Waits until every queued file is on disk. The first failure, or empty.
    QString finish();

private:
    void run();

    std::mutex mMutex;
    std::condition_variable mQueued, mRoom, mIdle;
    std::deque<std::pair<QString, QByteArray>> mQueue;
    qsizetype mQueuedBytes = 0;
    bool mBusy = false, mStop = false;
    QString mError;
    std::thread mThread;
};

} // namespace zorv::webexport
