#include "VersionQuery.h"

#include "Version.h"
#include "WebSite.h"

#include <QSysInfo>
#include <QtGlobal>

#include <limits>

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <unistd.h>
#include <vector>
#endif

namespace zorv::net {

QString BuildURLData(const QString &userName, const QString &platform) {
    return QStringLiteral("nx=") + QString::fromLatin1(QUrl::toPercentEncoding(userName)) + QStringLiteral("&pf=") +
           QString::fromLatin1(QUrl::toPercentEncoding(platform));
}

QUrl versionRequestUrl(const QString &userName, const QString &platform) {
    QUrl url = WebSite::versionCheckUrl();
    // Already encoded: strict mode keeps every escape exactly as built.
    url.setQuery(BuildURLData(userName, platform), QUrl::StrictMode);
    return url;
}

QString systemUserName() {
#ifdef Q_OS_UNIX
    // The account database is what the system itself reports; the environment
    // is only a fallback (it can be missing or stale under sudo and services).
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? size_t(size) : 16384);
    passwd entry{};
    passwd *found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name &&
        *found->pw_name)
        return QString::fromLocal8Bit(found->pw_name);
#endif
    for (const char *name : {"USER", "LOGNAME", "USERNAME"}) {
        const QString value = qEnvironmentVariable(name);
        if (!value.isEmpty())
            return value;
    }
    return {};
}

QString platformName() {
#if defined(Q_OS_MACOS)
    return QStringLiteral("MacOSX");
#elif defined(Q_OS_WIN)
    return QStringLiteral("Windows");
#elif defined(Q_OS_LINUX)
    return QStringLiteral("Linux");
#else
    return QSysInfo::kernelType();
#endif
}

int ParseVersionReply(const QByteArray &body) {
    qsizetype i = 0;
    if (body.startsWith("\xEF\xBB\xBF")) // a byte order mark some editors leave in
        i = 3;
    while (i < body.size() && (body[i] == ' ' || body[i] == '\t' || body[i] == '\r' || body[i] == '\n'))
        ++i;
    bool negative = false;
    if (i < body.size() && (body[i] == '-' || body[i] == '+'))
        negative = body[i++] == '-';
    qint64 value = 0;
    bool digits = false;
    for (; i < body.size() && body[i] >= '0' && body[i] <= '9'; ++i) {
        digits = true;
        value = value * 10 + (body[i] - '0');
        if (value > std::numeric_limits<int>::max())
            return 0;
    }
    if (!digits)
        return 0;
    // A fraction ("10513.2") is cut off like any other trailing text.
    return int(negative ? -value : value);
}

bool isNewerBuild(int number) {
    return number > Version::Build;
}

} // namespace zorv::net
