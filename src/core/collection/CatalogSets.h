#pragma once

#include <QList>
#include <QString>

namespace zorv::store {
class Database;
}

// The roster's set pop-up (SetPopup): each item's tag is the set's rowid.
namespace zorv::tags::SetPopup {
inline constexpr int SetId = 0;
}

namespace zorv::collection {

// A catalog set as the set pop-up of the roster lists it.
struct CatalogSet {
    qint64 rowid = 0;
    QString name; // decoded SetName
};

// Every catalog set in SetNumber order (empty when the query fails).
QList<CatalogSet> catalogSets(store::Database &catalog);

} // namespace zorv::collection
