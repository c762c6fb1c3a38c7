#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

// The pieces of the start-up version check that need no network: the query
// string, the request address, the reading of the reply and the comparison
// with this build.
namespace zorv::net {

// "nx=" + user name + "&pf=" + platform, both percent-encoded from UTF-8 so
// blanks and letters outside ASCII survive the trip.
QString BuildURLData(const QString &userName, const QString &platform);

// The version-check endpoint of the web site with that query appended.
QUrl versionRequestUrl(const QString &userName, const QString &platform);

// The name of the user logged in to this system, as the system reports it;
// empty when it cannot be told.
QString systemUserName();

// The running platform in the form the site's statistics know
// ("MacOSX", "Windows", "Linux", or the kernel name elsewhere).
QString platformName();

// The leading number of a reply body ("10513 beta" reads 10513); 0 when the
// text does not start with one or the number does not fit an int.
int ParseVersionReply(const QByteArray &body);

// True when a reply number announces a build newer than this one.
bool isNewerBuild(int number);

} // namespace zorv::net
