/*
 * Turns a table name and its column pairs into one CREATE TABLE statement; names go in unquoted,
 * so they must be valid SQL identifiers.
 */
#include "SchemaText.h"

#include <QStringList>

namespace zorv::store {

QString createTableText(const char *table, const QList<ColumnDecl> &columns) {
    QStringList parts;
    parts.reserve(columns.size());
    for (const auto &[name, type] : columns)
        parts << QStringLiteral("%1 %2").arg(QLatin1String(name), QLatin1String(type));
    return QStringLiteral("CREATE TABLE %1 (\r%2 );").arg(QLatin1String(table), parts.join(QStringLiteral(",\r")));
}

} // namespace zorv::store
