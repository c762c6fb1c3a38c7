#pragma once

#include <QString>

// Text conversions shared by the preferences, the exchange files and the exports.
namespace zorv::ConversionStuff {

inline QString BooleanToString(bool value) {
    return value ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
}
// Only exactly "TRUE" is true; "true", "1" and anything else read as false.
inline bool StringToBoolean(const QString &text) {
    return text == QLatin1String("TRUE");
}
inline QString DashDecode(const QString &text) {
    return text.isEmpty() ? QStringLiteral("-") : text;
}
inline QString EnsureZero(const QString &text) {
    return text.isEmpty() ? QStringLiteral("0") : text;
}
inline QString EnsureText(const QString &text) {
    return text.isEmpty() ? QStringLiteral(" \n") : text + QStringLiteral("\n\n");
}

} // namespace zorv::ConversionStuff
