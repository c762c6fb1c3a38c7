/*
 * Carries out queued file operations one after another on a single worker thread. Callers add to
 * the queue under mMutex and are held back while too many bytes wait; the worker takes one
 * operation out, performs it unlocked and reports through mBusy and mError. The first error stays
 * and turns later calls away, so finish has to be called before destruction to learn the result.
 */
#include "BackgroundFileWriter.h"

#include <QFile>

#include <utility>

namespace zorv::webexport {

namespace {

constexpr qsizetype MaxQueuedBytes = 8 * 1024 * 1024;

} // namespace

// mThread is the last member, so the mutex, queue and flags exist before run uses them.
BackgroundFileWriter::BackgroundFileWriter() : mThread([this] { run(); }) {}

BackgroundFileWriter::~BackgroundFileWriter() {
    {
        // Without the lock the worker could miss the wake-up between its check and its wait. An
        // operation under way is still completed.
        std::lock_guard lock(mMutex);
        mStop = true;
        mQueue.clear();
        mQueuedBytes = 0;
    }
    mQueued.notify_one();
    mThread.join();
}

bool BackgroundFileWriter::write(const QString &path, QByteArray bytes, const QString &shownName) {
    return enqueue({Operation::Kind::Write, path, {}, shownName, std::move(bytes)});
}

bool BackgroundFileWriter::rename(const QString &from, const QString &to, const QString &shownName) {
    return enqueue({Operation::Kind::Rename, from, to, shownName, {}});
}

bool BackgroundFileWriter::remove(const QString &path) {
    return enqueue({Operation::Kind::Remove, path, {}, {}, {}});
}

bool BackgroundFileWriter::enqueue(Operation operation) {
    std::unique_lock lock(mMutex);
    // With 6 MB waiting, a 3 MB file waits until at most 5 MB remain; renames and removes count 0.
    const qsizetype size = operation.bytes.size();
    // One file larger than the whole allowance still goes, alone.
    mRoom.wait(lock, [&] { return !mError.isEmpty() || mQueue.empty() || mQueuedBytes + size <= MaxQueuedBytes; });
    if (!mError.isEmpty())
        return false;
    mQueuedBytes += size;
    mQueue.push_back(std::move(operation));
    lock.unlock();
    mQueued.notify_one();
    return true;
}

QString BackgroundFileWriter::finish() {
    std::unique_lock lock(mMutex);
    // mBusy covers the operation that has left the queue but is not finished.
    mIdle.wait(lock, [&] { return mQueue.empty() && !mBusy; });
    return mError;
}

QString BackgroundFileWriter::perform(const Operation &op) {
    switch (op.kind) {
    case Operation::Kind::Write: {
        // NewOnly refuses an existing file; flush brings out errors that buffering would hide.
        QFile file(op.path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) || file.write(op.bytes) != op.bytes.size() ||
            !file.flush())
            return QStringLiteral("The picture %1 could not be written: %2").arg(op.shownName, file.errorString());
        return {};
    }
    case Operation::Kind::Rename:
        // QFile::rename never replaces a file that is there.
        if (!QFile::rename(op.path, op.target))
            return QStringLiteral("The picture %1 could not be written: it could not be renamed.").arg(op.shownName);
        return {};
    case Operation::Kind::Remove: QFile::remove(op.path); return {};
    }
    return {};
}

void BackgroundFileWriter::run() {
    std::unique_lock lock(mMutex);
    for (;;) {
        mQueued.wait(lock, [&] { return mStop || !mQueue.empty(); });
        if (mQueue.empty())
            return; // stopped with nothing left to do
        const Operation op = std::move(mQueue.front());
        mQueue.pop_front();
        mQueuedBytes -= op.bytes.size();
        mBusy = true;
        lock.unlock();
        mRoom.notify_one();
        const QString error = perform(op);
        lock.lock();
        mBusy = false;
        if (!error.isEmpty() && mError.isEmpty()) {
            mError = error;
            mQueue.clear();
            mQueuedBytes = 0;
            // Callers waiting for room have to wake and return false.
            mRoom.notify_all();
        }
        if (mQueue.empty())
            mIdle.notify_all();
    }
}

} // namespace zorv::webexport
