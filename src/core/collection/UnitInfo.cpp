/*
 * Reads and writes what the player keeps about one unit: comment, sale details, optional stats and
 * a list of abilities. The rowid in UnitsTable is the key, and UnitStatsTable and SATable refer to
 * it in their FigureID column. Load collects the three tables into a UnitInfo, and DoSaveUnitInfo
 * writes one back in a single transaction, while DoSaveSA, DoUpdateSA and DoDeleteSA change one
 * ability at a time. Comments, prices and ability texts are encoded on writing and decoded on
 * reading; the stats are stored as they are.
 */
#include "UnitInfo.h"

#include "cards/SAListManager.h"
#include "store/Database.h"
#include "store/KelvoPictureStuff.h"
#include "store/Statement.h"
#include "store/Transaction.h"

#include <sqlite3.h>

namespace zorv::collection::UnitInfoStore {

using store::Statement;
using store::Transaction;
namespace K = KelvoPictureStuff;

std::optional<UnitInfo> Load(store::Database &player, qint64 unitRowId) {
    Statement unit =
        player.prepare(QStringLiteral("SELECT UnitComment, IsForSale, UnitPrice, Name FROM UnitsTable WHERE rowid=?1"));
    unit.bind(1, unitRowId);
    // A missing unit is the one case that gives nullopt. A unit without a stats row is normal and
    // leaves info.stats empty.
    if (!unit.next())
        return std::nullopt;
    UnitInfo info;
    info.comment = K::B64ToString(unit.text(0));
    info.forSale = unit.boolean(1);
    info.price = K::B64ToString(unit.text(2));
    info.name = K::B64ToString(unit.text(3));
    Statement st = player.prepare(QStringLiteral(
        "SELECT Speed, DefFront, DefRear, AI1, AI2, AI3, AT1, AT2, AT3, CardPicture, ROZWarZones FROM UnitStatsTable "
        "WHERE FigureID=?1"));
    st.bind(1, unitRowId);
    if (st.next()) {
        UnitStats s;
        s.speed = st.text(0);
        s.defFront = st.toInt(1);
        s.defRear = st.toInt(2);
        // The three AI columns start at 3 and the three AT columns at 6, so i = 2 reads columns 5
        // and 8.
        for (int i = 0; i < 3; ++i) {
            s.ai[i] = cards::SAListManager::dashWhenEmpty(st.text(3 + i));
            s.at[i] = cards::SAListManager::dashWhenEmpty(st.text(6 + i));
        }
        s.cardPicture = st.text(9);
        s.warZones = st.text(10);
        info.stats = s;
    }
    // Abilities are read whether or not the unit has stats.
    info.abilities = UnitAbilities(player, unitRowId);
    return info;
}

namespace {

bool exec(Statement &st) {
    return st.exec() == 0;
}

// Updates or inserts the stats row, as exists says. Both statements number their parameters alike,
// with the unit as ?1, so one set of bindings serves both; a new column must get the same number
// in each.
bool writeStats(store::Database &player, qint64 unitRowId, const UnitStats &s, int saCount, bool exists) {
    Statement st = player.prepare(
        exists
            ? QStringLiteral("UPDATE UnitStatsTable SET Speed=?2, DefFront=?3, DefRear=?4, AI1=?5, AI2=?6, AI3=?7, "
                             "AT1=?8, AT2=?9, AT3=?10, SACount=?11, CardPicture=?12, ROZWarZones=?13 WHERE FigureID=?1")
            : QStringLiteral("INSERT INTO UnitStatsTable (FigureID, Speed, DefFront, DefRear, AI1, AI2, AI3, AT1, AT2, "
                             "AT3, SACount, CardPicture, ROZWarZones) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, "
                             "?11, ?12, ?13)"));
    st.bind(1, unitRowId).bind(2, s.speed).bind(3, s.defFront).bind(4, s.defRear);
    for (int i = 0; i < 3; ++i) {
        // Parameters ?5 to ?7 take the AI values and ?8 to ?10 the AT values; i = 2 fills ?7 and
        // ?10.
        st.bind(5 + i, s.ai[i]);
        st.bind(8 + i, s.at[i]);
    }
    // A null QString stands in for an empty picture, so empty and null strings are bound in the
    // same way.
    st.bind(11, saCount).bind(12, s.cardPicture.isEmpty() ? QString() : s.cardPicture).bind(13, s.warZones);
    return exec(st);
}

} // namespace

// Saves the unit row first, then either removes the stats or writes them with the abilities. The
// commit is the last step on both paths, and an early return skips it, so a failure halfway does
// not commit the earlier steps.
bool DoSaveUnitInfo(store::Database &player, qint64 unitRowId, const UnitInfo &info) {
    Transaction tx(player);
    if (!tx.isActive())
        return false;
    bool hadStats = false;
    {
        // Finds out whether the stats need an UPDATE or an INSERT. The surrounding block ends this
        // statement before the writing starts.
        Statement st = player.prepare(QStringLiteral("SELECT COUNT(*) FROM UnitStatsTable WHERE FigureID=?1"));
        st.bind(1, unitRowId);
        hadStats = st.next() && st.integer(0) > 0;
        // Without this test a failed query would look like a unit without stats and lead to an
        // INSERT.
        if (!st.error().ok())
            return false;
    }
    Statement unit = player.prepare(
        QStringLiteral("UPDATE UnitsTable SET UnitComment=?1, IsForSale=?2, UnitPrice=?3 WHERE rowid=?4"));
    unit.bind(1, K::StringToB64(info.comment)).bind(2, info.forSale);
    // The price is kept just while the unit is for sale; otherwise a null string replaces the
    // stored one.
    unit.bind(3, info.forSale ? K::StringToB64(info.price) : QString()).bind(4, unitRowId);
    if (!exec(unit))
        return false;
    // An UPDATE that finds no row still succeeds, so the count is what reveals a deleted unit. It
    // must be read before another statement changes it, and the error is set by hand because
    // SQLite reported none.
    if (player.changes() != 1) {
        player.setError(SQLITE_NOTFOUND, QStringLiteral("The unit is no longer in the collection."));
        return false;
    }
    // No stats in info means the stored ones are to go, and the abilities with them. If there were
    // none before, nothing further needs deleting.
    if (!info.stats) {
        if (hadStats) {
            for (const char *sql :
                 {"DELETE FROM UnitStatsTable WHERE FigureID=?1", "DELETE FROM SATable WHERE FigureID=?1"}) {
                Statement del = player.prepare(QString::fromLatin1(sql));
                del.bind(1, unitRowId);
                if (!exec(del))
                    return false;
            }
        }
        return tx.commit() == 0;
    }
    if (!writeStats(player, unitRowId, *info.stats, int(info.abilities.size()), hadStats))
        return false;
    // Replaces the unit's abilities as a whole instead of comparing old and new. The inserted rows
    // receive new rowids, so ids that a caller holds from an earlier Load may no longer fit and
    // should be read again.
    if (!info.abilities.isEmpty()) {
        Statement del = player.prepare(QStringLiteral("DELETE FROM SATable WHERE FigureID=?1"));
        del.bind(1, unitRowId);
        if (!exec(del))
            return false;
        Statement ins = player.prepare(
            QStringLiteral("INSERT INTO SATable (FigureID, Header, Text, SortText) VALUES (?1, ?2, ?3, ?4)"));
        for (const UnitSA &sa : info.abilities) {
            // The same statement serves all abilities and has to be reset before it takes new
            // bindings.
            ins.reset();
            ins.bind(1, unitRowId).bind(2, K::StringToB64(sa.header)).bind(3, K::StringToB64(sa.text));
            // The sort text is made from the plain header, because the encoded one does not sort
            // alphabetically.
            ins.bind(4, K::MakeSQLSortString(sa.header));
            if (!exec(ins))
                return false;
        }
    }
    return tx.commit() == 0;
}

QList<UnitSA> UnitAbilities(store::Database &player, qint64 unitRowId) {
    QList<UnitSA> out;
    // Ordering by rowid brings the abilities back in the order DoSaveUnitInfo inserted them. The
    // rowid goes along as the key for DoUpdateSA and DoDeleteSA.
    Statement st =
        player.prepare(QStringLiteral("SELECT Header, Text, rowid FROM SATable WHERE FigureID=?1 ORDER BY rowid"));
    st.bind(1, unitRowId);
    while (st.next())
        out.append({st.integer(2), K::B64ToString(st.text(0)), K::B64ToString(st.text(1))});
    return out;
}

QList<QPair<QString, QString>> AvailableAbilities(store::Database &player) {
    QList<QPair<QString, QString>> out;
    // Collects the abilities of all units. DISTINCT works on the pair, so one header with two
    // different texts appears twice.
    Statement st = player.prepare(QStringLiteral("SELECT DISTINCT Header, Text FROM SATable ORDER BY SortText"));
    while (st.next())
        out.append({K::B64ToString(st.text(0)), K::B64ToString(st.text(1))});
    return out;
}

bool isValidSAName(const QString &name) {
    // Counts the characters as given, without trimming: "A" is refused and "AB" accepted.
    return name.size() >= 2;
}

bool DoSaveSA(store::Database &player, qint64 unitRowId, const QString &name, const QString &description) {
    // Checked before the transaction starts, so a refused name does not touch the database and
    // sets no database error.
    if (!isValidSAName(name))
        return false;
    Transaction tx(player);
    if (!tx.isActive())
        return false;
    Statement st = player.prepare(
        QStringLiteral("INSERT INTO SATable (FigureID, Header, Text, SortText) VALUES (?1, ?2, ?3, ?4)"));
    st.bind(1, unitRowId).bind(2, K::StringToB64(name)).bind(3, K::StringToB64(description));
    st.bind(4, K::MakeSQLSortString(name));
    // The commit runs just after a successful insert.
    return exec(st) && tx.commit() == 0;
}

bool DoUpdateSA(store::Database &player, qint64 saRowId, const QString &name, const QString &description) {
    if (!isValidSAName(name))
        return false;
    Transaction tx(player);
    if (!tx.isActive())
        return false;
    // Header and SortText must change together, or AvailableAbilities would list the ability under
    // its old name. The owning unit stays the same.
    Statement st = player.prepare(QStringLiteral("UPDATE SATable SET Header=?1, Text=?2, SortText=?3 WHERE rowid=?4"));
    st.bind(1, K::StringToB64(name)).bind(2, K::StringToB64(description)).bind(3, K::MakeSQLSortString(name));
    st.bind(4, saRowId);
    return exec(st) && tx.commit() == 0;
}

// Needs just the ability's own rowid, not the unit's. A row that is already gone counts as
// deleted, since the statement still succeeds.
bool DoDeleteSA(store::Database &player, qint64 saRowId) {
    Transaction tx(player);
    if (!tx.isActive())
        return false;
    Statement st = player.prepare(QStringLiteral("DELETE FROM SATable WHERE rowid=?1"));
    st.bind(1, saRowId);
    return exec(st) && tx.commit() == 0;
}

} // namespace zorv::collection::UnitInfoStore
