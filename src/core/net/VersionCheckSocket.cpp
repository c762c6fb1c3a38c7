/*
 * Runs one HTTP request at a time and turns its reply into signals. startUrl() drops a request
 * still in progress, then keeps the new reply in m_reply until onReplyFinished() takes it, reads
 * the number and emits. abort() ends a request without emitting either signal.
 */
#include "VersionCheckSocket.h"

#include "VersionQuery.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace zorv::net {

VersionCheckSocket::VersionCheckSocket(QObject *parent) : QObject(parent), m_manager(new QNetworkAccessManager(this)) {}

VersionCheckSocket::~VersionCheckSocket() {
    abort();
}

void VersionCheckSocket::start(const QString &userName, const QString &platform) {
    startUrl(versionRequestUrl(userName, platform));
}

void VersionCheckSocket::start() {
    start(systemUserName(), platformName());
}

void VersionCheckSocket::startUrl(const QUrl &url) {
    abort();
    m_url = url;
    QNetworkRequest request(url);
    request.setTransferTimeout(m_timeoutMs);
    // A cached page could give an outdated build number, so the request goes to the network each
    // time.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    m_reply = m_manager->get(request);
    QNetworkReply *reply = m_reply;
    connect(reply, &QNetworkReply::downloadProgress, this, [reply](qint64 received, qint64) {
        // Aborting makes the reply finish with an error, so onReplyFinished() still runs and
        // reports 0.
        if (received > MaxReplyBytes)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, &VersionCheckSocket::onReplyFinished);
}

void VersionCheckSocket::abort() {
    if (QNetworkReply *reply = m_reply) {
        // QNetworkReply::abort() emits finished() itself. Clearing the pointer and disconnecting
        // first keeps that from reaching onReplyFinished().
        m_reply = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

void VersionCheckSocket::onReplyFinished() {
    QNetworkReply *reply = m_reply;
    if (!reply)
        return;
    // Cleared before the signals, so a slot sees isRunning() as false and can start another
    // request. The reply is deleted later because its own signal is still being delivered.
    m_reply = nullptr;
    reply->deleteLater();

    int number = 0;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // An error page is not an answer, even when it happens to start with digits.
    if (reply->error() == QNetworkReply::NoError && status >= 200 && status < 300)
        number = ParseVersionReply(reply->read(MaxReplyBytes));

    if (isNewerBuild(number))
        emit VersionInfoReady(number);
    emit finished(number);
}

VersionCheckSocket *StartVersionLookup(bool autoCheck, QObject *parent) {
    if (!autoCheck)
        return nullptr;
    auto *socket = new VersionCheckSocket(parent);
    QObject::connect(socket, &VersionCheckSocket::finished, socket, &QObject::deleteLater);
    socket->start();
    return socket;
}

} // namespace zorv::net
