/*
 * Lets the first program on a socket path collect the documents of later launches. Claim takes the
 * launch lock, tries Send, and calls listen only when nobody accepts the connection. Send blocks
 * on its own waits, so a launch can use it before any event loop runs. The receiving side is
 * driven by signals: acceptConnections wires up each socket, readRequest waits until a request is
 * complete, and documentsArrived passes the paths on.
 */
#include "DocumentChannel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QLoggingCategory>
#include <QTimer>
#include <QtEndian>

#include <memory>

#ifdef Q_OS_LINUX
#include <sys/socket.h>
#endif
#ifdef Q_OS_UNIX
#include <QDeadlineTimer>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

Q_LOGGING_CATEGORY(lcChannel, "zorv.documents")

namespace zorv {

namespace {

const QByteArray Magic = QByteArrayLiteral("ZORVDOC1");
const QByteArray Answer = QByteArrayLiteral("OK");
// The 8 bytes of Magic plus the 4 of the length; readRequest finds the length right behind Magic,
// so the three must change together.
constexpr int HeaderBytes = 12;
constexpr int RequestTimeoutMs = 5000;

QByteArray request(const QStringList &documents) {
    QByteArray payload;
    for (const QString &file : documents) {
        // The separator goes before each path but the first: "/a" and "/b" make a payload of 5
        // bytes, and with the header a request of 17.
        if (!payload.isEmpty())
            payload += '\0';
        // Made absolute here because the receiving program may have another working directory.
        payload += QFileInfo(file).absoluteFilePath().toUtf8();
    }
    QByteArray out = Magic;
    char length[4];
    qToBigEndian<quint32>(quint32(payload.size()), length);
    out.append(length, 4);
    return out + payload;
}

// Only the user who runs the program may hand it documents.
bool peerIsThisUser(QLocalSocket *socket) {
#ifdef Q_OS_LINUX
    ucred peer{};
    socklen_t size = sizeof peer;
    // The kernel supplies the peer's user id, not the peer itself; if it cannot be asked, the peer
    // counts as a stranger.
    if (getsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0)
        return false;
    return peer.uid == getuid();
#else
    Q_UNUSED(socket);
    return true; // the socket file's permissions already admit the owner only
#endif
}

// Serialises the claims of launches that start together, for as long as it
// lives. On Unix an flock() on a file beside the socket: nothing is written,
// so no disk flush holds up the start (QLockFile syncs the file it writes),
// and a launch that dies drops its lock with it. The file stays.
class LaunchLock {
public:
    LaunchLock(const QString &file, int timeoutMs) {
#ifdef Q_OS_UNIX
        // O_CLOEXEC keeps a program started meanwhile from inheriting the descriptor, which would
        // hold the lock even after this object closed its own.
        m_fd = ::open(QFile::encodeName(file).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        const QDeadlineTimer deadline(timeoutMs);
        while (m_fd >= 0 && ::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
            // Only a lock held elsewhere or an interrupting signal is worth another try; other
            // errors would not go away by waiting.
            if ((errno != EWOULDBLOCK && errno != EINTR) || deadline.hasExpired()) {
                ::close(m_fd);
                // Marks the lock as not taken and keeps the destructor from closing the descriptor
                // a second time.
                m_fd = -1;
                break;
            }
            QThread::msleep(5);
        }
        m_locked = m_fd >= 0;
#else
        m_lock = std::make_unique<QLockFile>(file);
        m_locked = m_lock->tryLock(timeoutMs);
#endif
    }
    ~LaunchLock() {
#ifdef Q_OS_UNIX
        if (m_fd >= 0)
            ::close(m_fd); // closing the file drops the lock
#endif
    }
    LaunchLock(const LaunchLock &) = delete;
    LaunchLock &operator=(const LaunchLock &) = delete;

    bool isLocked() const {
        return m_locked;
    }

private:
    bool m_locked = false;
#ifdef Q_OS_UNIX
    int m_fd = -1;
#else
    std::unique_ptr<QLockFile> m_lock;
#endif
};

} // namespace

DocumentChannel::DocumentChannel(const QString &socketPath, QObject *parent)
    : QObject(parent), m_socketPath(socketPath) {}

DocumentChannel::~DocumentChannel() = default;

DocumentChannel::Role DocumentChannel::Claim(const QStringList &documents, int timeoutMs) {
    if (m_socketPath.isEmpty())
        return Role::Alone;
    QDir().mkpath(QFileInfo(m_socketPath).absolutePath());
    const QString lockFile = m_socketPath + QStringLiteral(".lock");
    // Held until Claim returns, so it covers both Send and listen. Without it two launches could
    // both find nobody listening, and the second would remove the socket file the first had just
    // made.
    const LaunchLock lock(lockFile, timeoutMs);
    if (!lock.isLocked())
        qCWarning(lcChannel) << "could not take the launch lock" << lockFile;
    if (Send(m_socketPath, documents, timeoutMs))
        return Role::HandedOver;
    return listen() ? Role::Listening : Role::Alone;
}

bool DocumentChannel::Send(const QString &socketPath, const QStringList &documents, int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(request(documents));
    if (!socket.waitForBytesWritten(timeoutMs))
        qCWarning(lcChannel) << "the running program did not take the request";
    else if (!socket.waitForReadyRead(timeoutMs) || socket.read(Answer.size()) != Answer)
        qCWarning(lcChannel) << "the running program did not confirm the request";
    // Reached whenever a connection was made, even after a warning. False would send Claim on to
    // listen, which removes the socket file of a program that is still there.
    return true;
}

bool DocumentChannel::listen() {
    // Nobody answered: a socket file left there is from a program that ended.
    QLocalServer::removeServer(m_socketPath);
    m_server = new QLocalServer(this);
    // Has to be set before listen, which creates the socket with these permissions.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_socketPath)) {
        qCWarning(lcChannel) << "cannot listen on" << m_socketPath << m_server->errorString();
        delete m_server;
        m_server = nullptr;
        return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, &DocumentChannel::acceptConnections);
    return true;
}

void DocumentChannel::acceptConnections() {
    // One signal can stand for several waiting connections, so the queue is emptied each time.
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        if (!peerIsThisUser(socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readRequest(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // A client that never finishes its request is dropped.
        QTimer::singleShot(RequestTimeoutMs, socket, [socket] { socket->abort(); });
        // Data may have come in before readyRead was connected, and no further signal need follow
        // for it.
        readRequest(socket);
    }
}

void DocumentChannel::readRequest(QLocalSocket *socket) {
    if (socket->bytesAvailable() < HeaderBytes)
        return;
    // Peeking leaves the header in the buffer, so a call that returns early for want of payload
    // can start again from the same place on the next readyRead.
    const QByteArray header = socket->peek(HeaderBytes);
    const quint32 length = qFromBigEndian<quint32>(header.constData() + Magic.size());
    // Checked before waiting for the payload, so an oversized length is refused at once instead of
    // being buffered.
    if (!header.startsWith(Magic) || length > MaxRequestBytes) {
        socket->abort();
        return;
    }
    if (socket->bytesAvailable() < HeaderBytes + qint64(length))
        return;
    socket->read(HeaderBytes);
    const QByteArray payload = socket->read(length);
    QStringList documents;
    for (const QByteArray &path : payload.split('\0'))
        if (!path.isEmpty())
            documents << QString::fromUtf8(path);
    // The answer leaves before the signal is emitted, so the sender need not wait while the slots
    // open documents.
    socket->write(Answer);
    socket->flush();
    socket->disconnectFromServer();
    // A launch without documents sends length 0, and the list is then empty; the signal still
    // tells that a launch took place.
    emit documentsArrived(documents);
}

} // namespace zorv
