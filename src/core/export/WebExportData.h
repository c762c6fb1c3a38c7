#pragma once

#include "WebPageRows.h"
#include "store/DbError.h"
#include "store/Statement.h"

#include <optional>

namespace zorv::store {
class Database;
}

// What the web page export reads from the player database and the catalog.
// A failed query is reported through the DbError, never taken for "no rows".
namespace zorv::webexport::WebExportData {

// The owned units with pieces (only those for sale when asked) in page order:
// neutral armies first, then Axis, then Allies, each army by its short name
// and id, then by set and number. The order is found first and each row is
// then read by its rowid, so a large collection's pictures are neither all in
// memory nor copied through SQLite's sorter.
class CollectionReader {
public:
    CollectionReader(store::Database &player, bool onlyForSale);
    ~CollectionReader();
    CollectionReader(const CollectionReader &) = delete;
    CollectionReader &operator=(const CollectionReader &) = delete;
    // How many rows next() will give.
    qint64 count() const { return mOrder.size(); }
    bool next(WebFigure &figure);
    const store::DbError &error() const { return mError; }

private:
    void endBatch();

    store::Database &mDb;
    bool mInBatch = false;
    QList<qint64> mOrder;
    qsizetype mNext = 0;
    std::optional<qint64> mArmy; // of the previous row
    store::Statement mRow, mLogo;
    store::DbError mError;
};

// Every UnitsTable row (also those without pieces) in the order of the army
// value summary.
QList<ArmyValueRow> ReadArmyValueRows(store::Database &player, store::DbError &error);

// The pieces per unit type and army of the unit count summary.
UnitCountTable ReadUnitCounts(store::Database &player, store::DbError &error);

// The trading list entries (figure id, amount) offered or looked for, in list order.
QList<QPair<qint64, int>> ReadTradingEntries(store::Database &player, bool selling, store::DbError &error);

// The catalog figure of a trading entry; nothing when it left the catalog.
std::optional<TradeFigure> ReadTradeFigure(store::Database &catalog, qint64 figureId, int amount,
                                           store::DbError &error);

} // namespace zorv::webexport::WebExportData
