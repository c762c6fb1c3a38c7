#include "WebExportData.h"

#include "store/Database.h"
#include "store/KelvoPictureStuff.h"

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

} // namespace

CollectionReader::CollectionReader(store::Database &player, bool onlyForSale) : mDb(player), mOnlyForSale(onlyForSale) {
    mRows = player.prepare(
        QStringLiteral("SELECT Name, IsAxis, Pieces, FigurePicture, ArmyPicture, ArmyNameLong, SetName, SetBase, "
                       "SetIndex, UnitType, ArmyNameShort, ArmyID, Availability, IsForSale, UnitPrice, Ranking, Cost, "
                       "ArmyPicMask, SetID, SetNumber, IsNeutral FROM UnitsTable WHERE Pieces>0") +
        forSaleCondition(onlyForSale) +
        // Army id after the short name keeps two armies of one short name apart;
        // the number in the set and the rowid make the order complete.
        QStringLiteral(
            " ORDER BY IsNeutral DESC, IsAxis DESC, ArmySortField, ArmyID, SetID, SetNumber, SetBase, rowid"));
    keepError(mRows, mError);
}

qint64 CollectionReader::count() {
    Statement st =
        mDb.prepare(QStringLiteral("SELECT COUNT(*) FROM UnitsTable WHERE Pieces>0") + forSaleCondition(mOnlyForSale));
    const qint64 n = st.next() ? st.integer(0) : 0;
    keepError(st, mError);
    return n;
}

bool CollectionReader::next(WebFigure &f) {
    if (!mRows.isValid() || !mRows.next()) {
        keepError(mRows, mError);
        return false;
    }
    const Statement &st = mRows;
    f.name = K::B64ToString(st.text(0));
    f.isAxis = st.boolean(1);
    f.pieces = st.toInt(2);
    f.figurePicture = st.text(3);
    f.armyPicture = st.text(4);
    f.armyLong = K::B64ToString(st.text(5));
    f.setName = K::B64ToString(st.text(6));
    f.setBase = st.toInt(7);
    f.setIndex = st.toInt(8);
    f.armyId = st.integer(11);
    f.availability = st.toInt(12);
    f.forSale = st.boolean(13);
    f.price = K::B64ToString(st.text(14));
    f.ranking = st.toInt(15);
    f.cost = st.toInt(16);
    f.armyMask = st.text(17);
    f.setNumber = st.toInt(19);
    f.isNeutral = st.boolean(20);
    return true;
}

QList<ArmyValueRow> ReadArmyValueRows(store::Database &player, store::DbError &error) {
    QList<ArmyValueRow> rows;
    Statement st = player.prepare(
        QStringLiteral("SELECT Cost, IsAxis, ArmyNameLong, ArmySortField, Pieces, IsNeutral, ArmyID FROM UnitsTable "
                       "ORDER BY IsNeutral DESC, IsAxis DESC, ArmySortField, ArmyID"));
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
    Statement columns =
        player.prepare(QStringLiteral("SELECT DISTINCT ArmySortField FROM UnitsTable ORDER BY ArmySortField"));
    while (columns.next())
        table.armies.append(columns.text(0));
    keepError(columns, error);
    if (table.armies.isEmpty())
        return table;
    // The type id after the type's name keeps two types of one name apart.
    Statement cells =
        player.prepare(QStringLiteral("SELECT SUM(Pieces), ArmySortField, TypeID, UnitType FROM UnitsTable "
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
    f.figurePicture = st.text(1);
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
