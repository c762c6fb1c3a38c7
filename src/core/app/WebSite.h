#pragma once

#include <QString>
#include <QUrl>

// The program's web site and support address, in one place.
namespace zorv::WebSite {

// Base URL of the web site, without a trailing slash. Tests point it elsewhere.
QString baseUrl();
void setBaseUrl(const QString &url);

// A page of the web site, e.g. page("/forum/").
inline QUrl page(const QString &path) { return QUrl(baseUrl() + path); }

QString supportMail();

} // namespace zorv::WebSite
