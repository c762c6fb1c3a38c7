#include "BackgroundFileWriter.h"

#include <QFile>
#include <QFileInfo>

namespace zorv::webexport {

namespace {

constexpr qsizetype MaxQueuedBytes = 8 * 1024 * 1024;

QString writeNewFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) || file.write(bytes) != bytes.size() || !file.flush())
        return QStringLiteral("The picture %1 could not be written: %2")
            .arg(QFileInfo(path).fileName(), file.errorString());
    return {};
}

} // namespace

BackgroundFileWriter::BackgroundFileWriter() : mThread([this] { run(); }) {}

BackgroundFileWriter::~BackgroundFileWriter() {
    {
        // Files still waiting are not wanted any more (a finished job has called finish()).
        std::lock_guard lock(mMutex);
        mStop = true;
        mQueue.clear();
        mQueuedBytes = 0;
    }
    mRoom.notify_all();
    mQueued.notify_one();
    mThread.join();
}

bool BackgroundFileWriter::write(const QString &path, QByteArray bytes) {
    std::unique_lock lock(mMutex);
    // One file larger than the whole allowance still goes, alone.
    mRoom.wait(lock,
               [&] { return !mError.isEmpty() || mQueue.empty() || mQueuedBytes + bytes.size() <= MaxQueuedBytes; });
    if (!mError.isEmpty())
        return false;
    mQueuedBytes += bytes.size();
    mQueue.emplace_back(path, std::move(bytes));
    lock.unlock();
    mQueued.notify_one();
    return true;
}

QString BackgroundFileWriter::finish() {
    std::unique_lock lock(mMutex);
    mIdle.wait(lock, [&] { return mQueue.empty() && !mBusy; });
    return mError;
}

void BackgroundFileWriter::run() {
    std::unique_lock lock(mMutex);
    for (;;) {
        mQueued.wait(lock, [&] { return mStop || !mQueue.empty(); });
        if (mQueue.empty())
            return; // stopped with nothing left to write
        auto [path, bytes] = std::move(mQueue.front());
        mQueue.pop_front();
        mQueuedBytes -= bytes.size();
        mBusy = true;
        lock.unlock();
        mRoom.notify_one();
        const QString error = writeNewFile(path, bytes);
        lock.lock();
        mBusy = false;
        if (!error.isEmpty() && mError.isEmpty()) {
            mError = error;
            mQueue.clear();
            mQueuedBytes = 0;
            mRoom.notify_all();
        }
        if (mQueue.empty())
            mIdle.notify_all();
    }
}

} // namespace zorv::webexport
