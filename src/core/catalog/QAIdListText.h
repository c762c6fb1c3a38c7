#pragma once

#include <QList>
#include <QString>

// The id list text of a Q&A entry (QATable.TypeList and QATable.SAList): a
// leading "/" and every id followed by "/", so each id is enclosed in slashes
// and "/3/" finds entry /3/17/ without finding /13/. The empty text for none.
namespace zorv::catalog::QAIdListText {

// "/3/17/" for the ids 3 and 17, in the order given.
QString join(const QList<qint64> &ids);

// Splits at "/" and takes the numeric value of each piece; empty pieces, and
// pieces that are not a positive number, name nothing.
QList<qint64> split(const QString &text);

// The LIKE pattern of the entries that name id: "%/id/%".
QString likePattern(qint64 id);

} // namespace zorv::catalog::QAIdListText
