/*
 * Holds the site address in one function-local string; setBaseUrl replaces it and strips trailing
 * slashes, so page paths supply their own.
 */
#include "WebSite.h"

namespace zorv::WebSite {

namespace {
QString &base() {
    static QString url = QStringLiteral("https://www.zorvmanager.example");
    return url;
}
} // namespace

QString baseUrl() { return base(); }

void setBaseUrl(const QString &url) {
    base() = url;
    while (base().endsWith('/'))
        base().chop(1);
}

QString supportMail() { return QStringLiteral("support@zorvmanager.example"); }

} // namespace zorv::WebSite
