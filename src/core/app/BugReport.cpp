/*
 * Builds the bug report and comment texts and packs a subject and body into a mailto address. Both
 * bodies include the line from versionLine().
 */
#include "BugReport.h"

#include "Version.h"
#include "net/WebSite.h"

#include <QSysInfo>

namespace zorv::BugReport {

QString versionLine() {
    return QStringLiteral("Version: %1 Plattform %2").arg(Version::longVersion(), QSysInfo::prettyProductName());
}

QString bugBody(const QString &errorNumber, const QString &message, const QStringList &stackLines,
                const QString &logStack) {
    QString body;
    body += versionLine() + '\n';
    body += QStringLiteral("Explain what you were doing:\n");
    body += QStringLiteral("Exception: ") + errorNumber + '\n';
    body += QStringLiteral("Message:") + message + '\n';
    body += QStringLiteral("Stack:\n") + stackLines.join('\n') + '\n';
    body += QStringLiteral("Codedump:\n") + logStack + '\n';
    return body;
}

QString commentBody() {
    return versionLine() + QStringLiteral("\nMy comments and/or suggestions are:\n");
}

QUrl mailto(const QString &subject, const QString &body) {
    // Encoding keeps an ampersand or line break from ending its field: "a&b" becomes "a%26b". The
    // three-argument arg() fills its places in one pass, so the "%26" is not mistaken for a
    // placeholder.
    const QString text = QStringLiteral("mailto:%1?subject=%2&body=%3")
                             .arg(WebSite::supportMail(), QString::fromLatin1(QUrl::toPercentEncoding(subject)),
                                  QString::fromLatin1(QUrl::toPercentEncoding(body)));
    return QUrl(text, QUrl::StrictMode);
}

} // namespace zorv::BugReport
