#pragma once

#include <QObject>
#include <QStringList>

class QLocalServer;
class QLocalSocket;

namespace zorv {

// One running program per data folder. A later launch hands the documents it
// was given to the running program over a local socket and ends, so a player
// database is never opened by two programs (each with its own catalog
// connection) at once.
//
// The socket lives in the user's runtime folder and only its owner may
// connect; on Linux the peer's user id is checked as well. A request is the
// 8 bytes "ZORVDOC1", a 32-bit big-endian length, and that many bytes of
// UTF-8 absolute paths separated by NUL; the answer is "OK". Anything else,
// a request over 1 MiB, or one that does not arrive within a few seconds is
// dropped. The receiver treats the paths as any desktop document: only files
// of the player database type are opened.
class DocumentChannel : public QObject {
    Q_OBJECT

public:
    explicit DocumentChannel(const QString &socketPath, QObject *parent = nullptr);
    ~DocumentChannel() override;

    enum class Role {
        HandedOver, // another program took the documents: this launch should end
        Listening,  // this is the running program now; later launches reach it
        Alone,      // no channel could be made; the program runs on its own
    };
    // Hands documents to a program already listening on the socket, or else
    // starts listening. Launches that start together are serialised by a lock
    // file beside the socket.
    Role Claim(const QStringList &documents, int timeoutMs = 5000);

    // Sends documents to the program listening on socketPath. False when none
    // listens there. True once the request was written, confirmed or not.
    static bool Send(const QString &socketPath, const QStringList &documents, int timeoutMs = 5000);

    static constexpr qsizetype MaxRequestBytes = 1 << 20;

signals:
    // Paths from a later launch, as it gave them (made absolute by it).
    void documentsArrived(const QStringList &documents);

private:
    bool listen();
    void acceptConnections();
    void readRequest(QLocalSocket *socket);

    QString m_socketPath;
    QLocalServer *m_server = nullptr;
};

} // namespace zorv
