#pragma once

#include <QList>
#include <QString>

namespace zorv {
struct FigureRow;
namespace store {
class Database;
}
} // namespace zorv

// The player's trading list (TradingTable): catalog figures he offers or looks
// for, each once, with a count. Every change is one transaction.
namespace zorv::collection::TradingPost {

// Every catalog figure of every set, by set and number, as figure list rows
// (tags 0, 1 = -1, 2, 3, 4, 6, 9..12; the army part is finished when painted).
QList<FigureRow> ReadForTradingList(store::Database &catalog);

// Enters the figure with count 1; false when it is already listed (the unique
// index refuses it) or the insert failed.
bool AddEntry(store::Database &player, qint64 figureId, bool selling);
// After a failed AddEntry: whether it failed because the figure is listed already.
bool AlreadyListed(const store::Database &player);
bool SetSelling(store::Database &player, qint64 figureId, bool selling);
bool SetAmount(store::Database &player, qint64 figureId, int amount);
bool RemoveEntry(store::Database &player, qint64 figureId);

// The list as posted elsewhere: an empty line, the offered figures under
// "I have the following figures for trading:", two empty lines, the wanted ones
// under "I am looking for the following figures:"; one line per figure (army
// short name, name, count, "piece"/"pieces"), each line ended by "\n". Entries
// whose figure or army left the catalog are left out.
QString ClipListText(store::Database &player, store::Database &catalog);

} // namespace zorv::collection::TradingPost
