#include "DocumentChannel.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QLoggingCategory>
#include <QTimer>
#include <QtEndian>

#ifdef Q_OS_LINUX
#include <sys/socket.h>
#include <unistd.h>
#endif

Q_LOGGING_CATEGORY(lcChannel, "zorv.documents")

namespace zorv {

namespace {

const QByteArray Magic = QByteArrayLiteral("ZORVDOC1");
const QByteArray Answer = QByteArrayLiteral("OK");
constexpr int HeaderBytes = 12;
constexpr int RequestTimeoutMs = 5000;

QByteArray request(const QStringList &documents) {
    QByteArray payload;
    for (const QString &file : documents) {
        if (!payload.isEmpty())
            payload += '\0';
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
    if (getsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0)
        return false;
    return peer.uid == getuid();
#else
    Q_UNUSED(socket);
    return true; // the socket file's permissions already admit the owner only
#endif
}

} // namespace

DocumentChannel::DocumentChannel(const QString &socketPath, QObject *parent)
    : QObject(parent), m_socketPath(socketPath) {}

DocumentChannel::~DocumentChannel() = default;

DocumentChannel::Role DocumentChannel::Claim(const QStringList &documents, int timeoutMs) {
    if (m_socketPath.isEmpty())
        return Role::Alone;
    QDir().mkpath(QFileInfo(m_socketPath).absolutePath());
    QLockFile lock(m_socketPath + QStringLiteral(".lock"));
    if (!lock.tryLock(timeoutMs))
        qCWarning(lcChannel) << "could not take the launch lock" << lock.fileName();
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
    return true;
}

bool DocumentChannel::listen() {
    // Nobody answered: a socket file left there is from a program that ended.
    QLocalServer::removeServer(m_socketPath);
    m_server = new QLocalServer(this);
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
        readRequest(socket);
    }
}

void DocumentChannel::readRequest(QLocalSocket *socket) {
    if (socket->bytesAvailable() < HeaderBytes)
        return;
    const QByteArray header = socket->peek(HeaderBytes);
    const quint32 length = qFromBigEndian<quint32>(header.constData() + Magic.size());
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
    socket->write(Answer);
    socket->flush();
    socket->disconnectFromServer();
    emit documentsArrived(documents);
}

} // namespace zorv
