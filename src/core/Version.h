#pragma once

#include <QString>

// The program's version, defined once. The short version is the newest entry of
// the release notes; player databases record it in PlayerInfoTable.ProgramVersion.
namespace zorv::Version {

inline constexpr const char *Short = "1.0.12";
inline constexpr int Build = 10512;

inline QString shortVersion() {
    return QString::fromLatin1(Short);
}
inline QString longVersion() {
    return QStringLiteral("%1 (%2)").arg(shortVersion()).arg(Build);
}

} // namespace zorv::Version
