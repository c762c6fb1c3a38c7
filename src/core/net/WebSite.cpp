/*
 * Builds the site's addresses from one base: the URL stored by setBaseUrl(), or the built-in one
 * while that is empty. The mail address takes its host from the built-in base alone, so an
 * override doesn't change it.
 */
#include "WebSite.h"

#include <QRegularExpression>

namespace zorv::WebSite {

namespace {
QUrl &overrideUrl() {
    static QUrl url;
    return url;
}
} // namespace

QUrl defaultBaseUrl() {
    return QUrl(QStringLiteral("https://www.zorvmanager.net"));
}

QUrl baseUrl() {
    return overrideUrl().isEmpty() ? defaultBaseUrl() : overrideUrl();
}

void setBaseUrl(const QUrl &url) {
    overrideUrl() = url;
}

QUrl page(const QString &path) {
    QUrl url = baseUrl();
    QString base = url.path();
    // Avoids a double slash: a base path "/test/" with "/dl/" gives "/test/dl/".
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    url.setPath(base + path);
    return url;
}

QUrl versionCheckUrl() {
    return page(QStringLiteral("/zorvversion.php"));
}

QUrl downloadUrl() {
    return page(QStringLiteral("/dl/"));
}

QString supportMail() {
    return QStringLiteral("support@") + defaultBaseUrl().host().remove(QRegularExpression(QStringLiteral("^www\\.")));
}

} // namespace zorv::WebSite
