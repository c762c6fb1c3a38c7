#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

// The bug report and user comment mails, as mailto: addresses.
namespace zorv::BugReport {

// "Version: <long version> Plattform <running platform>".
QString versionLine();

// The body of the bug report: version, the user's explanation prompt, the error
// number and message, the cleaned stack and the log lines.
QString bugBody(const QString &errorNumber, const QString &message, const QStringList &stackLines,
                const QString &logStack);
QString commentBody();

// mailto:<support>?subject=...&body=... with both parts percent-encoded.
QUrl mailto(const QString &subject, const QString &body);

} // namespace zorv::BugReport
