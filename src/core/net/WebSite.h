#pragma once

#include <QUrl>

// The program's web site, named in this one place. Everything that talks to it
// or opens one of its pages builds the address from baseUrl(). Tests point it at
// a server of their own on the local machine.
namespace zorv::WebSite {

// The built-in address of the site (no trailing slash).
QUrl defaultBaseUrl();

QUrl baseUrl();
// An empty URL restores the built-in address.
void setBaseUrl(const QUrl &url);

// baseUrl() + path, where path starts with "/".
QUrl page(const QString &path);

// The version-check endpoint and the download page.
QUrl versionCheckUrl();
QUrl downloadUrl();

// Where bug reports and user comments are mailed.
QString supportMail();

} // namespace zorv::WebSite
