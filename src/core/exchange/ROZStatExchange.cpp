/*
 * Exports unit stats to a stat file and imports such items into a player's database. The export
 * reads each stats row into a StatItem, turns the list into XML and saves it. The import finds the
 * unit that owns each item's figure and replaces that unit's stats and abilities. Two kinds of id
 * meet here: FigureID in UnitsTable is the catalog figure, while FigureID in UnitStatsTable and
 * SATable is the rowid of a unit. An import stops at the first database error and then reports no
 * items as imported.
 */
#include "ROZStatExchange.h"

#include "common/ExchangeValues.h"
#include "store/Database.h"
#include "store/KelvoPictureStuff.h"
#include "store/Statement.h"
#include "store/Transaction.h"

#include <QSaveFile>

#include <optional>

namespace zorv::exchange {

using store::Statement;

namespace XMLExportModule {

QList<StatItem> ReadROZStats(store::Database &player, store::DbError &error) {
    QList<StatItem> items;
    // The column numbers below depend on the order of this list. Column 12 is the catalog figure
    // id kept in the item; column 13 is the unit's rowid, used only to find its abilities. Units
    // that share a figure give one item each.
    Statement st = player.prepare(QStringLiteral(
        "SELECT t1.Speed, t1.DefFront, t1.DefRear, t1.AI1, t1.AI2, t1.AI3, t1.AT1, t1.AT2, t1.AT3, t1.SACount, "
        "t1.CardPicture, t1.ROZWarZones, t2.FigureID, t1.FigureID FROM UnitStatsTable t1, UnitsTable t2 "
        "WHERE t2.rowid=t1.FigureID ORDER BY t1.rowid"));
    Statement abilities =
        player.prepare(QStringLiteral("SELECT Header, Text, SortText FROM SATable WHERE FigureID=?1 ORDER BY rowid"));
    while (st.next()) {
        StatItem item;
        item.speed = st.text(0);
        item.defFront = st.integer(1);
        item.defRear = st.integer(2);
        for (int i = 0; i < 3; ++i) {
            item.ai[i] = st.text(3 + i);
            item.at[i] = st.text(6 + i);
        }
        item.saCount = st.integer(9);
        item.cardPicture = st.text(10);
        item.warZones = st.text(11);
        item.figureId = st.integer(12);
        // With SACount 0 the list stays empty even when abilities are stored.
        if (item.saCount > 0) {
            // One prepared statement serves all units, so it is reset before the next rowid is
            // bound.
            abilities.reset();
            abilities.bind(1, st.integer(13));
            while (abilities.next())
                item.abilities.append({abilities.text(0), abilities.text(1)});
            if (!abilities.error().ok()) {
                error = abilities.error();
                return {};
            }
        }
        items.append(std::move(item));
    }
    // Rows read before the failure are still returned, so a caller has to look at error before
    // using the list.
    if (!st.error().ok())
        error = st.error();
    return items;
}

ExportResult ExportROZStats(store::Database &player, const QString &file) {
    store::DbError error;
    const QList<StatItem> items = ReadROZStats(player, error);
    // The error is tested before the empty list, because a failed read can also return no items
    // and would then be reported as a collection without stats.
    if (!error.ok())
        return {false, QStringLiteral("The stats could not be read: %1").arg(error.message)};
    if (items.isEmpty())
        return {false, QStringLiteral("No unit of this collection has ROZ stats of its own.")};
    const QByteArray bytes = WriteROZStatXml(items);
    QSaveFile out(file);
    // A short write counts as a failure too. Until commit() succeeds, QSaveFile leaves an existing
    // target file as it was.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        return {false, out.errorString()};
    return {true, {}};
}

} // namespace XMLExportModule

namespace XMLImportModule {

namespace {

// The first unit (by rowid) that owns the figure.
std::optional<qint64> ownedUnit(store::Database &player, qint64 figureId, store::DbError &error) {
    Statement st =
        player.prepare(QStringLiteral("SELECT rowid FROM UnitsTable WHERE FigureID=?1 ORDER BY rowid LIMIT 1"));
    st.bind(1, figureId);
    if (st.next())
        return st.integer(0);
    // A figure nobody owns and a failed query both give nullopt; only error tells them apart.
    if (!st.error().ok())
        error = st.error();
    return std::nullopt;
}

// Empty values are stored as NULL, as every writer of these tables does.
QString orNull(const QString &text) {
    return text.isEmpty() ? QString() : text;
}

// Swaps one unit's stored rows for those of the item. unit is the rowid from UnitsTable, not the
// item's figure id. Each failure returns before tx.commit().
store::DbError replaceUnitStats(store::Database &player, qint64 unit, const StatItem &item,
                                const QString &cardPicture) {
    store::Transaction tx(player);
    if (!tx.isActive())
        return player.lastError();
    const auto run = [&](Statement st) { return st.exec() == 0 ? store::DbError{} : st.error(); };
    const QString id = QString::number(unit);
    // SQL cannot bind a table name as a parameter, so the names come from this fixed list. SATable
    // is cleared even when the item brings no abilities, so old ones do not outlive the stats they
    // belonged to.
    for (const char *table : {"UnitStatsTable", "SATable"}) {
        if (auto e =
                run(player.prepare(QStringLiteral("DELETE FROM %1 WHERE FigureID=%2").arg(QLatin1String(table), id)));
            !e.ok())
            return e;
    }
    // The count is stored as the file says; the card shows the abilities
    // that are there.
    const qint64 saCount = item.saCount;
    Statement stats = player.prepare(
        QStringLiteral("INSERT INTO UnitStatsTable (FigureID, Speed, DefFront, DefRear, AI1, AI2, AI3, AT1, AT2, AT3, "
                       "SACount, CardPicture, ROZWarZones) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, "
                       "?12, ?13)"));
    stats.bind(1, unit).bind(2, orNull(item.speed)).bind(3, item.defFront).bind(4, item.defRear);
    // AI fills parameters 5 to 7 and AT fills 8 to 10, matching the column order of the INSERT.
    for (int i = 0; i < 3; ++i) {
        stats.bind(5 + i, orNull(item.ai[i]));
        stats.bind(8 + i, orNull(item.at[i]));
    }
    stats.bind(11, saCount).bind(12, orNull(cardPicture)).bind(13, orNull(item.warZones));
    if (auto e = run(std::move(stats)); !e.ok())
        return e;
    if (saCount > 0) {
        Statement sa = player.prepare(
            QStringLiteral("INSERT INTO SATable (FigureID, Header, Text, SortText) VALUES (?1, ?2, ?3, ?4)"));
        for (const StatKey &key : item.abilities) {
            sa.reset();
            // Header and Text stay encoded as they came; the sort key is the plain name.
            sa.bind(1, unit).bind(2, orNull(key.header)).bind(3, orNull(key.text));
            sa.bind(4, orNull(KelvoPictureStuff::B64ToString(key.header)));
            if (sa.exec() != 0)
                return sa.error();
        }
    }
    // The database's own error is preferred; the general text with rc is used when the connection
    // reports none.
    if (const int rc = tx.commit(); rc != 0)
        return player.lastError().ok() ? store::DbError{rc, QStringLiteral("The changes could not be kept.")}
                                       : player.lastError();
    return {};
}

} // namespace

int CountOwnedUserFigures(store::Database &player, const QList<StatItem> &items, store::DbError &error) {
    int n = 0;
    // The id is compared first, so figures below the limit cost no query. Items are counted, not
    // units: two items naming the same owned figure count as 2.
    for (const StatItem &item : items)
        if (item.figureId >= FirstUserFigureId && ownedUnit(player, item.figureId, error))
            ++n;
    return n;
}

ImportResult ImportROZStats(store::Database &player, const QList<StatItem> &items, bool includeUserFigures) {
    ImportResult result;
    // Without the transaction each unit's savepoint would commit on its own,
    // and a later failure would leave part of the file imported.
    store::Transaction all(player);
    if (!all.isActive())
        return {player.lastError().ok() ? store::DbError{1, QStringLiteral("The import could not begin.")}
                                        : player.lastError(),
                0,
                0,
                {}};
    // Items are applied in file order, so when two name the same figure the later one replaces the
    // earlier, and both count as imported.
    for (const StatItem &item : items) {
        if (item.figureId >= FirstUserFigureId && !includeUserFigures) {
            ++result.skipped;
            continue;
        }
        const std::optional<qint64> unit = ownedUnit(player, item.figureId, result.error);
        // This has to come before the test of unit, or a failed lookup would be counted as a
        // figure the player does not own.
        if (!result.error.ok())
            return {result.error, 0, 0, {}};
        if (!unit) {
            ++result.skipped;
            continue;
        }
        // A card picture is kept as read when it decodes to a picture.
        QString cardPicture = item.cardPicture;
        // Only the picture is dropped; the item's other values are still imported. An item that
        // never had a picture gets no note.
        if (!cardPicture.isEmpty() && !ExchangeValues::isReadablePicture(cardPicture)) {
            cardPicture.clear();
            result.notes << QStringLiteral("The card picture of figure %1 was left out: it is not a picture.")
                                .arg(item.figureId);
        }
        // Returning here leaves the outer transaction uncommitted, so the counts go back to 0 even
        // if earlier units had succeeded.
        if (store::DbError e = replaceUnitStats(player, *unit, item, cardPicture); !e.ok())
            return {e, 0, 0, {}};
        ++result.imported;
    }
    if (const int rc = all.commit(); rc != 0)
        return {player.lastError().ok() ? store::DbError{rc, QStringLiteral("The import could not be kept.")}
                                        : player.lastError(),
                0,
                0,
                {}};
    return result;
}

} // namespace XMLImportModule
} // namespace zorv::exchange
