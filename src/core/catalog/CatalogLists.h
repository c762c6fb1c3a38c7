#pragma once

#include "CatalogListModel.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace zorv {
struct FigureRow;
namespace store {
class Database;
}
} // namespace zorv

// Row tags of the catalog editor's lists.
namespace zorv::tags {
namespace SetList {
inline constexpr int SetId = 0, SetCount = 1, SetNumber = 2;
}
namespace TypeList {
inline constexpr int TypeId = 0;
}
namespace ArmyList {
inline constexpr int IsAxis = 0, Name = 1, Picture = 2, ArmyId = 3, ShortName = 4, PicMask = 5, IsNeutral = 6;
}
namespace MapList {
inline constexpr int MapId = 0, Corner = 2, Picture = 4;
}
// AvailSAList and AllocSAList.
namespace SAList {
inline constexpr int SAId = 0, Text = 1;
}
// The figure list of the catalog editor (the shared figure list's rows).
namespace CatalogFigList {
inline constexpr int FigureId = 0, Finished = 1, ArmyId = 2, SetId = 3, TypeId = 4, IsAxis = 5, Number = 6,
                     ArmyName = 7, Logo = 8, SetCount = 9, Cost = 10, Year = 11, Availability = 12, DefFront = 13,
                     DefRear = 14, AT1 = 15, AT2 = 16, AT3 = 17, AI1 = 18, AI2 = 19, AI3 = 20, SAList = 21, Speed = 22;
}
} // namespace zorv::tags

// What the catalog editor lists, read from the catalog.
namespace zorv::catalog {

struct SetRow {
    qint64 id = 0;
    QString name; // decoded
    int count = 0, number = 0;
    QString label() const { return name; }
    QVariant tag(int n) const;
};

struct TypeRow {
    qint64 id = 0;
    QString name;
    QString label() const { return name; }
    QVariant tag(int n) const;
};

struct ArmyRow {
    qint64 id = 0;
    QString name, shortName; // decoded
    QString picture, mask;   // picture strings as stored
    bool isAxis = false, isNeutral = false;
    // "Neutral:", "Axis:" or "Allies:" by the side, then the name.
    QString label() const;
    QVariant tag(int n) const;
};

struct MapRow {
    qint64 id = 0;
    QString name;
    int corner = 0;
    QString picture; // picture string; decoded when tag 4 is asked for
    QString label() const { return name; }
    QVariant tag(int n) const;
};

struct SARow {
    qint64 id = 0;
    QString header, text; // decoded
    QString label() const { return header; }
    QVariant tag(int n) const;
};

using SetListModel = CatalogListModel<SetRow>;
using TypeListModel = CatalogListModel<TypeRow>;
using ArmyListModel = CatalogListModel<ArmyRow>;
using MapListModel = CatalogListModel<MapRow>;
using SAListModel = CatalogListModel<SARow>;

namespace CatalogLists {

// Sets by SetNumber; types by their stored (encoded) names; armies neutral
// first, then Axis, then Allies, each by ArmySort; abilities by SortText; maps
// by MapSort. An unreadable table gives an empty list.
QList<SetRow> sets(store::Database &catalog);
QList<TypeRow> types(store::Database &catalog);
QList<ArmyRow> armies(store::Database &catalog);
QList<SARow> abilities(store::Database &catalog);
QList<MapRow> maps(store::Database &catalog);

// The set's SetCount; nothing when the set is not in the catalog.
std::optional<int> setCount(store::Database &catalog, qint64 setId);
// The highest figure number (ItemTypeIndex) in the set, 0 when it has none.
int highestNumber(store::Database &catalog, qint64 setId);

// The rows of the figure list for a set, by number: text and tags 0..22 (tag 1
// is -1 until the list draws the row; tag 9 is the set's count).
QList<FigureRow> figureRows(store::Database &catalog, qint64 setId);
// The figure's stored picture string; nothing when the figure is gone.
std::optional<QString> figurePicture(store::Database &catalog, qint64 figureId);

// The abilities an SA list text names, in its order, repeats kept. An id
// without an SATable row is listed as "Unknown SA" with its number, so that
// saving the figure again keeps it.
QList<SARow> allocatedAbilities(store::Database &catalog, const QString &saList);

} // namespace CatalogLists
} // namespace zorv::catalog
