/*
 * Adds, changes and removes the units of a player's collection. A row of UnitsTable holds its own
 * copies of the catalog's figure, army, type and set values, so AddOneUnit reads the catalog
 * before it writes to the player database, and FixCards later copies part of those values again.
 * The writes run in a transaction on the player database, and a return before the commit gives up
 * the whole change. ValidateAdds and ValidateAgainstBattleSets just answer questions: the writing
 * functions do not call them, so a caller has to ask first.
 */
#include "Collection.h"

#include "store/Database.h"
#include "store/KelvoPictureStuff.h"
#include "store/Statement.h"
#include "store/Transaction.h"

#include <sqlite3.h>

namespace zorv::collection::Collection {

using store::Statement;
using store::Transaction;
namespace K = KelvoPictureStuff;

// Reads the digits at the start and stops at the first other character: "12 pcs" gives 12, while
// "", "abc" and "-3" give 0.
int countValue(const QString &text) {
    const QString t = text.trimmed();
    qint64 value = 0;
    for (QChar c : t) {
        // isDigit also accepts the digits of other scripts; the second test keeps to ASCII.
        if (!c.isDigit() || c.unicode() > 127)
            break;
        value = value * 10 + c.digitValue();
        if (value > 1000000000)
            break;
    }
    return int(value);
}

bool HasThisFigure(store::Database &player, qint64 figureId) {
    Statement st = player.prepare(QStringLiteral("SELECT COUNT(*) FROM UnitsTable WHERE FigureID=?1"));
    st.bind(1, figureId);
    return st.next() && st.integer(0) >= 1;
}

bool ValidateAdds(store::Database &player, const FigureChoice *chosen, const QString &countText) {
    if (!chosen || countValue(countText) == 0)
        return false;
    // Not written as the opposite of HasThisFigure: that returns false when the query fails, and
    // its negation would then allow the add. Here a failed query refuses it.
    Statement st = player.prepare(QStringLiteral("SELECT COUNT(*) FROM UnitsTable WHERE FigureID=?1"));
    st.bind(1, chosen->figureId);
    return st.next() && st.integer(0) < 1;
}

qint64 AddOneUnit(store::Database &player, store::Database &catalog, const FigureChoice &f, int pieces, int setNumber) {
    QString armyLong, armyShort, armyPicture, armyMask, armySort, unitType, setName, figurePicture;
    QVariant isAxis, isNeutral;
    {
        // An army, type, set or figure that the catalog lacks does not stop the add; its values
        // simply stay null.
        Statement a = catalog.prepare(QStringLiteral("SELECT ArmyName, ArmyShortName, ArmyPicture, ArmyPicMask, "
                                                     "IsAxis, IsNeutral FROM ArmyTable WHERE rowid=?1"));
        a.bind(1, f.armyId);
        if (a.next()) {
            armyLong = a.text(0);
            armyShort = a.text(1);
            armyPicture = a.text(2);
            armyMask = a.text(3);
            // The other names are copied still encoded. The sort field takes the decoded short
            // name, because encoded text does not sort alphabetically.
            armySort = K::B64ToString(armyShort);
            isAxis = a.boolean(4);
            isNeutral = a.boolean(5);
        }
        Statement t = catalog.prepare(QStringLiteral("SELECT TypeName FROM TypeTable WHERE rowid=?1"));
        t.bind(1, f.typeId);
        if (t.next())
            unitType = t.text(0);
        Statement s = catalog.prepare(QStringLiteral("SELECT SetName FROM SetTable WHERE rowid=?1"));
        s.bind(1, f.setId);
        if (s.next())
            setName = s.text(0);
        Statement p = catalog.prepare(QStringLiteral("SELECT FigurePicture FROM FigureTable WHERE rowid=?1"));
        p.bind(1, f.figureId);
        if (p.next())
            figurePicture = p.text(0);
    }
    Transaction tx(player);
    if (!tx.isActive())
        return 0;
    Statement ins = player.prepare(QStringLiteral(
        "INSERT INTO UnitsTable (FigureID, IsAxis, Name, Cost, Year, Pieces, Availability, FigurePicture, ArmyID, "
        "ArmyNameLong, ArmyNameShort, ArmyPicture, ArmyPicMask, SetID, SetName, SetBase, SetIndex, SetNumber, TypeID, "
        "UnitType, UnitComment, IsForSale, UnitPrice, ArmySortField, IsNeutral) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, "
        "?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20, NULL, 0, NULL, ?21, ?22)"));
    ins.bind(1, f.figureId);
    // The flag is still null when the army was not found; NULL is then stored instead of a false
    // that nobody set. IsNeutral is treated the same way below.
    isAxis.isNull() ? ins.bindNull(2) : ins.bind(2, isAxis.toBool());
    // f.name is encoded here, whereas the army, type and set names are passed on as the catalog
    // stores them.
    ins.bind(3, K::StringToB64(f.name)).bind(4, f.cost).bind(5, f.year).bind(6, pieces).bind(7, f.availability);
    ins.bind(8, figurePicture).bind(9, f.armyId).bind(10, armyLong).bind(11, armyShort).bind(12, armyPicture);
    // ?17, the SetIndex column, takes f.setCount; the setNumber argument goes to ?18.
    ins.bind(13, armyMask).bind(14, f.setId).bind(15, setName).bind(16, f.setBase).bind(17, f.setCount);
    ins.bind(18, setNumber).bind(19, f.typeId).bind(20, unitType).bind(21, armySort.isEmpty() ? QString() : armySort);
    isNeutral.isNull() ? ins.bindNull(22) : ins.bind(22, isNeutral.toBool());
    if (ins.exec() != 0)
        return 0;
    const qint64 rowid = player.lastInsertRowId();
    // The new rowid is given out after a successful commit; 0 tells the caller that nothing was
    // added.
    return tx.commit() == 0 ? rowid : 0;
}

bool SetPieces(store::Database &player, qint64 unitRowId, int pieces) {
    Transaction tx(player);
    if (!tx.isActive())
        return false;
    Statement st = player.prepare(QStringLiteral("UPDATE UnitsTable Set Pieces=?1 WHERE rowid=?2"));
    st.bind(1, pieces).bind(2, unitRowId);
    if (st.exec() != 0)
        return false;
    // An UPDATE that matches no row is no error for SQLite, so the change count has to reveal a
    // unit that is gone. The error is set by hand to give the caller a reason to show.
    if (player.changes() != 1) {
        player.setError(SQLITE_NOTFOUND, QStringLiteral("The unit is no longer in the collection."));
        return false;
    }
    return tx.commit() == 0;
}

// True when no battle set uses n or more of the unit. For a unit that a battle set holds with a
// Count of 3, n = 3 gives false and names that set, and n = 4 gives true. names may be null.
bool ValidateAgainstBattleSets(store::Database &player, qint64 unitRowId, int n, QString *names) {
    Statement st = player.prepare(QStringLiteral(
        "SELECT t1.Name FROM BattleSetsTable t1, BattleUnitsTable t2 WHERE t2.UnitID=?1 AND t2.Count>=?2 "
        "AND t1.rowid=t2.BattleSetID ORDER BY t1.Name"));
    st.bind(1, unitRowId).bind(2, n);
    QStringList found;
    while (st.next())
        found << K::B64ToString(st.text(0));
    if (names)
        *names = found.join(QStringLiteral(", "));
    return found.isEmpty();
}

QString belongsToBattleSetExplanation(const QString &names) {
    return QStringLiteral("This figuren is a member of BattleSet '") + names + QLatin1Char('\'');
}

bool RemoveUnit(store::Database &player, qint64 unitRowId) {
    Transaction tx(player);
    if (!tx.isActive())
        return false;
    // All three statements get the unit's rowid, also where the column is called FigureID; it is
    // not the catalog's figure id. One transaction keeps a unit from losing its stats or abilities
    // while its own row stays.
    for (const char *sql : {"DELETE FROM UnitsTable WHERE rowid=?1", "DELETE FROM UnitStatsTable WHERE FigureID=?1",
                            "DELETE FROM SATable WHERE FigureID=?1"}) {
        Statement st = player.prepare(QString::fromLatin1(sql));
        st.bind(1, unitRowId);
        if (st.exec() != 0)
            return false;
    }
    return tx.commit() == 0;
}

bool UpdateRanking(store::Database &player, qint64 unitRowId, int ranking) {
    Transaction tx(player);
    if (!tx.isActive())
        return false;
    Statement st = player.prepare(QStringLiteral("UPDATE UnitsTable Set Ranking=?1 WHERE rowid=?2"));
    // Out of range values are clamped, not refused: 7 is stored as 5 and -1 as 0.
    st.bind(1, qBound(0, ranking, 5)).bind(2, unitRowId);
    return st.exec() == 0 && tx.commit() == 0;
}

QString RankText(int ranking) {
    // 3 gives "***", 9 gives "*****", and 0 or less gives "x".
    return ranking <= 0 ? QStringLiteral("x") : QString(qMin(ranking, 5), QLatin1Char('*'));
}

bool FixCards(store::Database &player, store::Database &catalog) {
    struct Unit {
        qint64 rowid, figureId, armyId;
    };
    // The units are collected first, so the SELECT on UnitsTable is finished before the same table
    // is updated.
    QList<Unit> units;
    {
        Statement st = player.prepare(QStringLiteral("SELECT rowid, FigureID, ArmyID FROM UnitsTable ORDER BY rowid"));
        while (st.next())
            units.append({st.integer(0), st.integer(1), st.integer(2)});
        // next() ends the loop on an error as well as after the last row. Without this test a
        // partly read list would pass for the whole collection.
        if (!st.error().ok() || !st.isValid())
            return false;
    }
    Statement figure = catalog.prepare(QStringLiteral(
        "SELECT FigureName, FigureCost, HistoryYear, FigurePicture, ItemTypeIndex FROM FigureTable WHERE rowid=?1"));
    Statement army = catalog.prepare(QStringLiteral("SELECT ArmyPicture, ArmyPicMask FROM ArmyTable WHERE rowid=?1"));
    Transaction tx(player);
    if (!tx.isActive())
        return false;
    Statement setFigure = player.prepare(
        QStringLiteral("UPDATE UnitsTable SET Name=?1, Cost=?2, Year=?3, FigurePicture=?4, SetBase=?5 WHERE rowid=?6"));
    Statement setArmy =
        player.prepare(QStringLiteral("UPDATE UnitsTable SET ArmyPicture=?1, ArmyPicMask=?2 WHERE rowid=?3"));
    for (const Unit &u : units) {
        // The statements are prepared once and reused for each unit; SQLite refuses new binds on a
        // statement that has been stepped and not reset.
        figure.reset();
        figure.bind(1, u.figureId);
        // A figure no longer in the catalog leaves the unit's copies as they are, and the army
        // below is still refreshed on its own.
        if (figure.next()) {
            setFigure.reset();
            // The name goes over as stored, already encoded on both sides, so it must not be
            // encoded again.
            setFigure.bind(1, figure.text(0)).bind(2, figure.integer(1)).bind(3, figure.integer(2));
            setFigure.bind(4, figure.text(3)).bind(5, figure.integer(4)).bind(6, u.rowid);
            if (setFigure.exec() != 0)
                return false;
        }
        army.reset();
        army.bind(1, u.armyId);
        if (army.next()) {
            setArmy.reset();
            setArmy.bind(1, army.text(0)).bind(2, army.text(1)).bind(3, u.rowid);
            if (setArmy.exec() != 0)
                return false;
        }
    }
    return tx.commit() == 0;
}

// Gives the first row with the typed number, -1 when no row has it, and -2 when the text is no
// number from 1 to 99: "0", "x" and "100" all give -2.
int SeekCard(const FigureListModel &figures, const QString &text) {
    const int n = countValue(text);
    if (n < 1 || n > 99)
        return -2;
    for (int row = 0; row < figures.rowCount(); ++row)
        if (figures.rowAt(row).tag(tags::FigureList::Number).toInt() == n)
            return row;
    return -1;
}

} // namespace zorv::collection::Collection
