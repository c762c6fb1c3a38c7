#include "WebExportData.h"

#include "store/Database.h"
#include "store/KelvoPictureStuff.h"

#include <utility>

namespace zorv::webexport::WebExportData {

namespace K = KelvoPictureStuff;
using store::Statement;

namespace {

QString forSaleCondition(bool onlyForSale) {
    return onlyForSale ? QStringLiteral(" AND IsForSale=1") : QString();
}

// Keeps the first failure of a finished statement.
void keepError(const Statement &st, store::DbError &error) {
    if (error.ok() && !st.error().ok())
        error = st.error();
}

// The summaries and the page order need only small columns, but in UnitsTable
// they lie after the picture columns: every row read for them walks the row's
// overflow pages. One scan copies them (all rows, in rowid order) into a
// temporary table of this connection, which the later queries read instead.
// A temporary table takes the source columns' affinities, so the values, their
// types and thus every ORDER BY and GROUP BY stay what they were.
bool ensureUnitColumns(store::Database &player, store::DbError &error) {
    if (!error.ok())
        return false;
    player.execute(QStringLiteral("PRAGMA temp_store=MEMORY"));
    if (player.execute(QStringLiteral(
            "CREATE TEMP TABLE IF NOT EXISTS ExportUnitColumns AS SELECT rowid AS UnitRow, Cost, IsAxis, "
            "ArmyNameLong, ArmySortField, Pieces, IsNeutral, ArmyID, SetID, SetNumber, SetBase, IsForSale, TypeID, "
            "UnitType FROM main.UnitsTable ORDER BY rowid")) != 0) {
        error = player.lastError();
        return false;
    }
    return true;
}

} // namespace

CollectionReader::CollectionReader(store::Database &player, bool onlyForSale) : mDb(player) {
    if (ensureUnitColumns(player, mError)) {
        Statement order = player.prepare(
            QStringLiteral("SELECT UnitRow FROM temp.ExportUnitColumns WHERE Pieces>0") +
            forSaleCondition(onlyForSale) +
            // Army id after the short name keeps two armies of one short name apart;
            // the number in the set and the rowid make the order complete.
            QStringLiteral(
                " ORDER BY IsNeutral DESC, IsAxis DESC, ArmySortField, ArmyID, SetID, SetNumber, SetBase, UnitRow"));
        while (order.next())
            mOrder.append(order.integer(0));
        keepError(order, mError);
    }
    mRow = player.prepare(
        QStringLiteral("SELECT Name, IsAxis, Pieces, FigurePicture, ArmyNameLong, SetName, SetBase, SetIndex, "
                       "ArmyID, Availability, IsForSale, UnitPrice, Ranking, Cost, SetNumber, IsNeutral "
                       "FROM UnitsTable WHERE rowid=?1"));
    mLogo = player.prepare(QStringLiteral("SELECT ArmyPicture, ArmyPicMask FROM UnitsTable WHERE rowid=?1"));
    keepError(mRow, mError);
    keepError(mLogo, mError);
}

CollectionReader::~CollectionReader() {
    endBatch();
}

void CollectionReader::endBatch() {
    if (std::exchange(mInBatch, false))
        mDb.execute(QStringLiteral("COMMIT"));
}

bool CollectionReader::next(WebFigure &f) {
    // Rows are read in batches of one read transaction each: a lock per row
    // would cost more than the row, and a lock over the whole export would
    // keep other windows from writing for its length.
    constexpr qsizetype Batch = 64;
    for (;;) {
        if (!mError.ok() || mNext >= mOrder.size()) {
            endBatch();
            return false;
        }
        if (mNext % Batch == 0) {
            endBatch();
            mInBatch = mDb.execute(QStringLiteral("BEGIN")) == 0;
        }
        mRow.reset();
        mRow.bind(1, mOrder[mNext++]);
        if (mRow.next())
            break;
        keepError(mRow, mError); // or the row went away meanwhile: on to the next
    }
    const Statement &st = mRow;
    f.name = K::B64ToString(st.text(0));
    f.isAxis = st.boolean(1);
    f.pieces = st.toInt(2);
    f.figurePicture = st.blob(3); // Base64 text: its bytes are the text
    f.armyLong = K::B64ToString(st.text(4));
    f.setName = K::B64ToString(st.text(5));
    f.setBase = st.toInt(6);
    f.setIndex = st.toInt(7);
    f.armyId = st.integer(8);
    f.availability = st.toInt(9);
    f.forSale = st.boolean(10);
    f.price = K::B64ToString(st.text(11));
    f.ranking = st.toInt(12);
    f.cost = st.toInt(13);
    f.setNumber = st.toInt(14);
    f.isNeutral = st.boolean(15);
    f.armyPicture.clear();
    f.armyMask.clear();
    if (f.armyId != mArmy) {
        // The logo only for the first unit of an army: it is drawn once.
        mArmy = f.armyId;
        mLogo.reset();
        mLogo.bind(1, mOrder[mNext - 1]);
        if (mLogo.next()) {
            f.armyPicture = mLogo.text(0);
            f.armyMask = mLogo.text(1);
        }
        keepError(mLogo, mError);
    }
    return true;
}

QList<ArmyValueRow> ReadArmyValueRows(store::Database &player, store::DbError &error) {
    QList<ArmyValueRow> rows;
    if (!ensureUnitColumns(player, error))
        return rows;
    Statement st = player.prepare(
        QStringLiteral("SELECT Cost, IsAxis, ArmyNameLong, ArmySortField, Pieces, IsNeutral, ArmyID FROM "
                       "temp.ExportUnitColumns ORDER BY IsNeutral DESC, IsAxis DESC, ArmySortField, ArmyID"));
    while (st.next()) {
        ArmyValueRow r;
        r.cost = st.integer(0);
        r.isAxis = st.boolean(1);
        r.armyLong = K::B64ToString(st.text(2));
        r.pieces = st.integer(4);
        r.isNeutral = st.boolean(5);
        r.armyId = st.integer(6);
        rows.append(r);
    }
    keepError(st, error);
    return rows;
}

UnitCountTable ReadUnitCounts(store::Database &player, store::DbError &error) {
    UnitCountTable table;
    if (!ensureUnitColumns(player, error))
        return table;
    Statement columns = player.prepare(
        QStringLiteral("SELECT DISTINCT ArmySortField FROM temp.ExportUnitColumns ORDER BY ArmySortField"));
    while (columns.next())
        table.armies.append(columns.text(0));
    keepError(columns, error);
    if (table.armies.isEmpty())
        return table;
    // The type id after the type's name keeps two types of one name apart.
    Statement cells =
        player.prepare(QStringLiteral("SELECT SUM(Pieces), ArmySortField, TypeID, UnitType FROM temp.ExportUnitColumns "
                                      "GROUP BY ArmySortField, TypeID ORDER BY UnitType, TypeID, ArmySortField"));
    while (cells.next()) {
        UnitCountCell c;
        c.count = cells.integer(0);
        c.army = cells.text(1);
        c.typeId = cells.integer(2);
        c.typeName = K::B64ToString(cells.text(3));
        table.cells.append(c);
    }
    keepError(cells, error);
    return table;
}

QList<QPair<qint64, int>> ReadTradingEntries(store::Database &player, bool selling, store::DbError &error) {
    QList<QPair<qint64, int>> entries;
    Statement st = player.prepare(QStringLiteral("SELECT FigureID, Amount FROM TradingTable WHERE Selling=%1 "
                                                 "ORDER BY rowid")
                                      .arg(selling ? 1 : 0));
    while (st.next())
        entries.append({st.integer(0), st.toInt(1)});
    keepError(st, error);
    return entries;
}

std::optional<TradeFigure> ReadTradeFigure(store::Database &catalog, qint64 figureId, int amount,
                                           store::DbError &error) {
    Statement st = catalog.prepare(
        QStringLiteral("SELECT t1.FigureName, t1.FigurePicture, t1.ItemTypeIndex, t1.Availability, t1.FigureCost, "
                       "t3.SetCount, t3.SetName, t3.SetNumber FROM FigureTable t1 "
                       "LEFT JOIN SetTable t3 ON t3.rowid=t1.SetID WHERE t1.rowid=?1"));
    st.bind(1, figureId);
    if (!st.next()) {
        keepError(st, error);
        return std::nullopt;
    }
    TradeFigure f;
    f.name = K::B64ToString(st.text(0));
    f.figurePicture = st.blob(1);
    f.setBase = st.toInt(2);
    f.availability = st.toInt(3);
    f.cost = st.toInt(4);
    f.setCount = st.toInt(5);
    f.setName = K::B64ToString(st.text(6));
    f.setNumber = st.toInt(7);
    f.amount = amount;
    return f;
}

} // namespace zorv::webexport::WebExportData
