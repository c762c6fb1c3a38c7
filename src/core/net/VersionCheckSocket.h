#pragma once

#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QUrl>

class QNetworkAccessManager;

namespace zorv::net {

// One asynchronous GET of the version-check page. The reply (on the thread
// that started it) is read as a build number; only a number above this build
// is announced. Network errors, HTTP error statuses, timeouts and replies that
// do not start with a number end quietly.
class VersionCheckSocket : public QObject {
    Q_OBJECT

public:
    static constexpr int DefaultTimeoutMs = 10000;
    // Replies longer than this are not a version number; the transfer is cut.
    static constexpr qint64 MaxReplyBytes = 64 * 1024;

    explicit VersionCheckSocket(QObject *parent = nullptr);
    ~VersionCheckSocket() override;

    void setTimeout(int milliseconds) { m_timeoutMs = milliseconds; }
    int timeout() const { return m_timeoutMs; }

    // Sends the GET for this user name and platform.
    void start(const QString &userName, const QString &platform);
    // Sends the GET for the logged-in user on the running platform.
    void start();
    void startUrl(const QUrl &url);

    bool isRunning() const { return m_reply != nullptr; }
    QUrl requestUrl() const { return m_url; }
    void abort();

signals:
    // A newer build exists. Emitted before finished().
    void VersionInfoReady(int number);
    // The request is over, whatever came of it; number is the reply's number
    // (0 when there was none).
    void finished(int number);

private:
    void onReplyFinished();

    QNetworkAccessManager *m_manager = nullptr;
    QPointer<QNetworkReply> m_reply;
    QUrl m_url;
    int m_timeoutMs = DefaultTimeoutMs;
};

// The start-up check: when autoCheck (the user's consent, off by default) is
// false, nothing is created and nothing is sent. Otherwise a socket is made as
// a child of parent, started for the logged-in user, and deletes itself once
// finished() has been emitted; keep it in a QPointer.
VersionCheckSocket *StartVersionLookup(bool autoCheck, QObject *parent = nullptr);

} // namespace zorv::net
