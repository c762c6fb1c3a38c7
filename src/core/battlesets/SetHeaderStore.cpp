/*
 * Reads and writes the header row that battle sets and formation sets have in common, with the
 * SetTable value choosing the table. Name and tactics are converted to and from Base64 here, while
 * the army ids stay plain text. WriteSetHeader tries an update first when it has an id and falls
 * back to an insert.
 */
#include "SetHeaderStore.h"

#include "store/Database.h"
#include "store/KelvoPictureStuff.h"
#include "store/Statement.h"

#include <QStringList>

namespace zorv::battlesets {

namespace K = KelvoPictureStuff;

namespace {

QString tableName(SetTable table) {
    return table == SetTable::BattleSets ? QStringLiteral("BattleSetsTable") : QStringLiteral("FormationSetsTable");
}

// Prefers the statement's own error, then the connection's; the fixed message covers a failed exec
// for which neither reports one.
store::DbError errorOf(store::Database &db, const store::Statement &st) {
    if (!st.error().ok())
        return st.error();
    return db.lastError().ok() ? store::DbError{1, QStringLiteral("The set could not be written.")} : db.lastError();
}

} // namespace

std::optional<SetHeader> ReadSetHeader(store::Database &db, SetTable table, qint64 id) {
    store::Statement st = db.prepare(
        QStringLiteral("SELECT ArmyYear, Name, ActiveArmies, IsAxis, Tactics, ArmyValue FROM %1 WHERE rowid=%2")
            .arg(tableName(table))
            .arg(id));
    if (!st.next())
        return std::nullopt;
    SetHeader h;
    h.year = st.toInt(0);
    h.name = K::B64ToString(st.text(1));
    h.activeArmies = st.text(2);
    h.isAxis = st.boolean(3);
    h.tactics = K::B64ToString(st.text(4));
    h.value = st.toInt(5);
    return h;
}

SaveResult WriteSetHeader(store::Database &db, SetTable table, const SetHeader &header, qint64 existingId) {
    const QString name = tableName(table);
    // One binder serves both statements because ?1 to ?6 stand for the same columns in each, so
    // their numbering has to change together.
    auto bindValues = [&](store::Statement &st) {
        st.bind(1, header.isAxis)
            .bind(2, K::StringToB64(header.name))
            .bind(3, header.value)
            .bind(4, header.year)
            .bind(5, header.activeArmies)
            .bind(6, K::StringToB64(header.tactics));
    };
    SaveResult result;
    if (existingId > 0) {
        store::Statement update = db.prepare(QStringLiteral("UPDATE %1 SET IsAxis=?1, Name=?2, ArmyValue=?3, "
                                                            "ArmyYear=?4, ActiveArmies=?5, Tactics=?6 WHERE rowid=%2")
                                                 .arg(name)
                                                 .arg(existingId));
        bindValues(update);
        if (update.exec() != 0) {
            result.error = errorOf(db, update);
            return result;
        }
        // Has to be read before another write on this connection. Saving set 12 returns 12 when
        // its row was updated; when no row matched, the count is 0 and control falls through to
        // the insert, which yields a new id.
        if (db.changes() == 1) {
            result.id = existingId;
            return result;
        }
    }
    store::Statement insert = db.prepare(
        QStringLiteral("INSERT INTO %1 (IsAxis, Name, ArmyValue, ArmyYear, ActiveArmies, Tactics) VALUES (?1, ?2, "
                       "?3, ?4, ?5, ?6)")
            .arg(name));
    bindValues(insert);
    if (insert.exec() != 0) {
        result.error = errorOf(db, insert);
        return result;
    }
    result.id = db.lastInsertRowId();
    return result;
}

// An empty list gives an empty string, so ScenarioUnits and DraftUnits test for that before they
// build an IN list.
QString JoinIds(const QList<qint64> &ids) {
    QStringList parts;
    parts.reserve(ids.size());
    for (const qint64 id : ids)
        parts << QString::number(id);
    return parts.join(QLatin1Char(','));
}

} // namespace zorv::battlesets
