#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace zorv::store {
class Database;
}

// The unit information page's list of special abilities (SAList).
namespace zorv::tags::UnitSAList {
inline constexpr int SAId = 0; // SATable rowid
inline constexpr int Text = 1; // decoded description
} // namespace zorv::tags::UnitSAList

// The names offered for a new special ability (SANameCombo): each item's tag
// is the description stored with that name.
namespace zorv::tags::SANameCombo {
inline constexpr int Text = 0;
}

namespace zorv::collection {

// The player's own stats of a unit (one UnitStatsTable row).
struct UnitStats {
    QString speed;
    int defFront = 0, defRear = 0;
    QString ai[3], at[3]; // shown and saved as "-" when empty
    QString cardPicture;  // picture string, empty for none
    QString warZones;
};

// A special ability as listed for a unit: rowid in SATable, decoded texts.
struct UnitSA {
    qint64 rowid = 0;
    QString header, text;
};

// The data of the unit information page.
struct UnitInfo {
    QString name, comment, price;
    bool forSale = false;
    std::optional<UnitStats> stats; // a unit uses own stats exactly when it has the row
    QList<UnitSA> abilities;
};

namespace UnitInfoStore {

// Reads the unit's page data; nothing when the unit does not exist.
std::optional<UnitInfo> Load(store::Database &player, qint64 unitRowId);

// Writes the page back in one transaction: comment, for-sale flag, the price
// only while for sale; with stats the stats row is created or updated and the
// listed abilities replace the stored ones in list order; without stats an
// existing stats row is deleted with all the unit's abilities.
bool DoSaveUnitInfo(store::Database &player, qint64 unitRowId, const UnitInfo &info);

// The unit's abilities by rowid (SAList).
QList<UnitSA> UnitAbilities(store::Database &player, qint64 unitRowId);
// Every distinct (header, text) stored for any unit, in sort order (SANameCombo).
QList<QPair<QString, QString>> AvailableAbilities(store::Database &player);

// A special ability name must have at least two characters.
bool isValidSAName(const QString &name);
inline const char *const InvalidSANameMessage = "Special Ability Name not OK";

bool DoSaveSA(store::Database &player, qint64 unitRowId, const QString &name, const QString &description);
bool DoUpdateSA(store::Database &player, qint64 saRowId, const QString &name, const QString &description);
bool DoDeleteSA(store::Database &player, qint64 saRowId);

} // namespace UnitInfoStore
} // namespace zorv::collection
