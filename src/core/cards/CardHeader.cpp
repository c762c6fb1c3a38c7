/*
 * Loads the header fields of a stat window, either from one UnitsTable row of the player database
 * or from a catalog figure joined to its army, set and type. Both readers prepare a query, bind
 * the row id, take the first row and hand it to readCommonColumns, then pick up their own extra
 * columns by position. Column order in the SELECT lists is therefore part of the code: a column
 * inserted early shifts every later index.
 */
#include "CardHeader.h"

#include "store/Database.h"
#include "store/KelvoPictureStuff.h"
#include "store/Statement.h"

namespace zorv::cards {

namespace K = zorv::KelvoPictureStuff;

namespace {

// Both queries start with the same ten columns, in this order.
CardHeader readCommonColumns(const store::Statement &st) {
    CardHeader h;
    h.name = K::B64ToString(st.text(0));
    h.armyPicture = st.text(1);
    // For an owned unit these two hold SetBase and SetIndex; for a catalog figure they hold
    // ItemTypeIndex and SetCount.
    h.setBase = st.toInt(2);
    h.setCount = st.toInt(3);
    h.setName = K::B64ToString(st.text(4));
    h.cost = st.toInt(5);
    h.year = st.toInt(6);
    h.availability = st.toInt(7);
    h.typeName = K::B64ToString(st.text(8));
    h.armyMask = st.text(9);
    return h;
}

} // namespace

std::optional<CardHeader> readUnitCardHeader(store::Database &player, qint64 unitRowId) {
    store::Statement st = player.prepare(QStringLiteral(
        "SELECT Name, ArmyPicture, SetBase, SetIndex, SetName, Cost, Year, Availability, UnitType, ArmyPicMask, TypeID "
        "FROM UnitsTable WHERE rowid=?1"));
    st.bind(1, unitRowId);
    if (!st.next())
        return std::nullopt;
    CardHeader h = readCommonColumns(st);
    h.typeId = st.integer(10);
    return h;
}

std::optional<CardHeader> readFigureCardHeader(store::Database &catalog, qint64 figureId) {
    store::Statement st = catalog.prepare(QStringLiteral(
        "SELECT t1.FigureName, t2.ArmyPicture, t1.ItemTypeIndex, t3.SetCount, t3.SetName, t1.FigureCost, "
        "t1.HistoryYear, t1.Availability, t4.TypeName, t2.ArmyPicMask, t1.Speed, t1.DefFront, t1.DefRear, t1.AI1, "
        "t1.AI2, t1.AI3, t1.AT1, t1.AT2, t1.AT3, t1.SAList, t1.TypeID FROM FigureTable t1, ArmyTable t2, SetTable t3, "
        "TypeTable t4 WHERE t1.rowid=?1 AND t2.rowid=t1.ArmyID AND t3.rowid=t1.SetID and t4.rowid=t1.TypeID "));
    st.bind(1, figureId);
    if (!st.next())
        return std::nullopt;
    CardHeader h = readCommonColumns(st);
    h.speed = st.text(10);
    h.defFront = st.toInt(11);
    h.defRear = st.toInt(12);
    // With i = 0 this reads column 13, AI1; with i = 5 it reads column 18, AT3.
    for (int i = 0; i < 6; ++i)
        h.attacks[size_t(i)] = st.text(13 + i);
    h.saList = st.text(19);
    h.typeId = st.integer(20);
    return h;
}

} // namespace zorv::cards
