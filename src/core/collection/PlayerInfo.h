#pragma once

#include <QString>

#include <optional>

namespace zorv::store {
class Database;
}

namespace zorv::collection {

// The player's own details, kept in the one row of PlayerInfoTable.
struct PlayerInfo {
    QString name, nick, email, country;
    int age = 0;
};

namespace PlayerInfoStore {

// Field limits of the player information sheet.
inline constexpr int NameMaxLength = 128;
inline constexpr int NickMaxLength = 128;
inline constexpr int MailMaxLength = 128;
inline constexpr int CountryMaxLength = 64;
inline constexpr int AgeMaxLength = 2;

// A database without a PlayerInfoTable row (or without a readable one) is new.
bool IsFirstRun(store::Database &player);

// The stored row, decoded; nothing when there is none.
std::optional<PlayerInfo> TryLoadCurrentInfo(store::Database &player);

// Replaces whatever the table holds by exactly one row, stamped with the
// program's short version; the delete and the insert commit together.
bool StorePlayerRecord(store::Database &player, const PlayerInfo &info);

// The age as typed: the number in the trimmed text, 0 when empty or not a number.
int ageValue(const QString &text);

} // namespace PlayerInfoStore
} // namespace zorv::collection
