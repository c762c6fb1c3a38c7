#pragma once

#include "WebPageRows.h"
#include "store/DbError.h"
#include "store/Statement.h"

#include <QHash>

#include <functional>
#include <limits>
#include <optional>

namespace zorv {
class JobControl;
}
namespace zorv::store {
class Database;
}

// What the web page export reads from the player database and the catalog.
// A failed query is reported through the DbError, never taken for "no rows".
namespace zorv::webexport::WebExportData {

// The owned units with pieces (only those for sale when asked) in page order:
// neutral armies first, then Axis, then Allies, each army by its short name
// and id, then by set and number.
//
// scan() reads every UnitsTable row once, in storage order, which walks each
// row's pages once and in file order: the small columns go into a temporary
// table of this connection (the summaries and the page order are read from
// it), the page units' texts stay in memory, and each page unit's picture
// string goes to a sink while its row is read, so no picture outlives its row.
// next() then gives the page units in page order.
class CollectionReader {
public:
    // Takes a page unit's picture string (valid during the call) and keeps a
    // handle to what it made of it in unit.picture; false stops the scan.
    using PictureSink = std::function<bool(WebFigure &unit, QByteArrayView pictureString)>;

    CollectionReader(store::Database &player, bool onlyForSale);
    ~CollectionReader();
    CollectionReader(const CollectionReader &) = delete;
    CollectionReader &operator=(const CollectionReader &) = delete;

    // Reports progress over all rows; false when it failed (error()), was
    // cancelled or the sink stopped it.
    bool scan(const PictureSink &sink, JobControl &job);
    // How many rows next() will give.
    qint64 count() const { return mOrder.size(); }
    // A unit in page order; the first unit of each army comes with the army's
    // logo and mask strings.
    bool next(WebFigure &figure);
    const store::DbError &error() const { return mError; }

private:
    bool readBatch(const PictureSink &sink, JobControl &job, qint64 total);
    void endBatch();

    store::Database &mDb;
    bool mOnlyForSale;
    bool mInBatch = false;
    qint64 mFromRow = std::numeric_limits<qint64>::min(), mRowsRead = 0;
    bool mAtEnd = false;
    QHash<qint64, WebFigure> mUnits; // page units by rowid, until next() hands them out
    QList<qint64> mOrder;
    qsizetype mNext = 0;
    std::optional<qint64> mArmy; // of the previous unit
    store::Statement mRows, mCopy, mLogo;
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
