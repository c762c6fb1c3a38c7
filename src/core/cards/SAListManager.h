#pragma once

#include "SATagObject.h"
#include "StatsObject.h"

#include <QList>
#include <QString>

#include <optional>

class QTextDocument;

namespace zorv::store {
class Database;
}

// Special abilities, Q&A and stats of a figure, shared by the stat panel of the
// main window, the stat windows and the card printouts.
namespace zorv::cards::SAListManager {

// The stats of a unit: the player's own when ownStats is on and the unit has a
// UnitStatsTable row, else the catalog figure's (then *catalogSAList gets the
// figure's SAList text). Nothing when neither can be found.
std::optional<StatsObject> getStatsOB(qint64 unitRowId, store::Database &player, store::Database &catalog,
                                      bool ownStats, QString *catalogSAList = nullptr);

// Catalog special abilities listed in an SAList text ("12, 5"), in list order;
// ids without a catalog row leave no entry.
QList<SATagObject> GetSAArray(store::Database &catalog, const QString &saList);

// The unit's own special abilities from the player database, by rowid.
QList<SATagObject> GetHHRSAArray(qint64 unitRowId, store::Database &player);

// Q&A entries whose TypeList holds "/typeId/" or whose SAList holds "/id/" for
// one of the listed special abilities, in the catalog's order.
QList<SATagObject> GetQAArray(store::Database &catalog, qint64 typeId, const QString &saList);

// Each entry's header, a line end, its text and two line ends (an entry without
// text gets a blank and one line end); headers in Courier bold 12, texts in
// Courier 11. An empty list leaves the document empty.
void CreateTextOutput(QTextDocument &field, const QList<SATagObject> &list);
void CreateQATextOutput(QTextDocument &field, const QList<SATagObject> &list);
// The same text without styles.
QString PlainTextOutput(const QList<SATagObject> &list);

// An attack value as displayed: "-" when empty.
QString dashWhenEmpty(const QString &value);

} // namespace zorv::cards::SAListManager
