#pragma once

#include <QList>
#include <QString>
#include <utility>

namespace zorv::store {

// A column as it is declared in a CREATE TABLE statement.
using ColumnDecl = std::pair<const char *, const char *>;

// Builds "CREATE TABLE name (\r" + "col type" joined by ",\r" + " );" — the layout
// the program has always used for tables whose statement lists every column.
QString createTableText(const char *table, const QList<ColumnDecl> &columns);

} // namespace zorv::store
