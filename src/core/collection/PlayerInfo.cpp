/*
 * Reads and replaces the player's own record. Texts pass through StringToB64 on the way in and
 * B64ToString on the way out, while the age is a plain number, so both directions must treat a
 * field alike.
 */
#include "PlayerInfo.h"

#include "Version.h"
#include "collection/Collection.h"
#include "store/Database.h"
#include "store/KelvoPictureStuff.h"
#include "store/Statement.h"
#include "store/Transaction.h"

namespace zorv::collection::PlayerInfoStore {

using store::Statement;
namespace K = KelvoPictureStuff;

bool IsFirstRun(store::Database &player) {
    Statement st = player.prepare(QStringLiteral("SELECT PlayerName FROM PlayerInfoTable"));
    return !st.next();
}

std::optional<PlayerInfo> TryLoadCurrentInfo(store::Database &player) {
    // Only the first row is read, without an ORDER BY; StorePlayerRecord() keeps the table to one
    // row.
    Statement st = player.prepare(
        QStringLiteral("SELECT PlayerName, PlayerAge, PlayerEMail, PlayerCountry, PlayerNick FROM PlayerInfoTable"));
    if (!st.next())
        return std::nullopt;
    PlayerInfo info;
    info.name = K::B64ToString(st.text(0));
    info.age = st.toInt(1);
    info.email = K::B64ToString(st.text(2));
    info.country = K::B64ToString(st.text(3));
    info.nick = K::B64ToString(st.text(4));
    return info;
}

int ageValue(const QString &text) {
    // Ages share the parsing of typed counts, so a change to countValue() also changes ages.
    return Collection::countValue(text);
}

bool StorePlayerRecord(store::Database &player, const PlayerInfo &info) {
    store::Transaction tx(player);
    if (!tx.isActive())
        return false;
    if (player.execute(QStringLiteral("DELETE FROM PlayerInfoTable")) != 0)
        return false;
    Statement st = player.prepare(QStringLiteral(
        "INSERT INTO PlayerInfoTable (PlayerName, PlayerAge, PlayerEMail, PlayerCountry, PlayerNick, ProgramVersion) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6)"));
    st.bind(1, K::StringToB64(info.name)).bind(2, info.age).bind(3, K::StringToB64(info.email));
    st.bind(4, K::StringToB64(info.country)).bind(5, K::StringToB64(info.nick)).bind(6, Version::shortVersion());
    // The commit is reached only when the insert returned 0; the earlier returns leave without
    // committing the delete.
    return st.exec() == 0 && tx.commit() == 0;
}

} // namespace zorv::collection::PlayerInfoStore
