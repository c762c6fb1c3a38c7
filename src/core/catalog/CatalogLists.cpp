#include "CatalogLists.h"

#include "SAListText.h"
#include "common/FigureListModel.h"
#include "store/Database.h"
#include "store/KelvoPictureStuff.h"
#include "store/Statement.h"

#include <algorithm>

namespace zorv::catalog {

namespace K = KelvoPictureStuff;

QVariant SetRow::tag(int n) const {
    switch (n) {
    case tags::SetList::SetId: return id;
    case tags::SetList::SetCount: return count;
    case tags::SetList::SetNumber: return number;
    default: return {};
    }
}

QVariant TypeRow::tag(int n) const {
    return n == tags::TypeList::TypeId ? QVariant(id) : QVariant();
}

QString ArmyRow::label() const {
    const char *side = isNeutral ? "Neutral:" : isAxis ? "Axis:" : "Allies:";
    return QLatin1String(side) + name;
}

QVariant ArmyRow::tag(int n) const {
    switch (n) {
    case tags::ArmyList::IsAxis: return isAxis;
    case tags::ArmyList::Name: return name;
    case tags::ArmyList::Picture: return picture;
    case tags::ArmyList::ArmyId: return id;
    case tags::ArmyList::ShortName: return shortName;
    case tags::ArmyList::PicMask: return mask;
    case tags::ArmyList::IsNeutral: return isNeutral;
    default: return {};
    }
}

QVariant MapRow::tag(int n) const {
    switch (n) {
    case tags::MapList::MapId: return id;
    case tags::MapList::Corner: return corner;
    // Decoded on request: only the selected map's picture is ever shown.
    case tags::MapList::Picture: return K::StringToPicture(picture);
    default: return {};
    }
}

QVariant SARow::tag(int n) const {
    switch (n) {
    case tags::SAList::SAId: return id;
    case tags::SAList::Text: return text;
    default: return {};
    }
}

namespace CatalogLists {

QList<SetRow> sets(store::Database &catalog) {
    QList<SetRow> rows;
    store::Statement st =
        catalog.prepare(QStringLiteral("SELECT SetName, SetCount, rowid, SetNumber FROM SetTable Order By SetNumber"));
    while (st.next())
        rows.append({st.integer(2), K::B64ToString(st.text(0)), st.toInt(1), st.toInt(3)});
    return rows;
}

QList<TypeRow> types(store::Database &catalog) {
    QList<TypeRow> rows;
    store::Statement st = catalog.prepare(QStringLiteral("SELECT TypeName, rowid FROM TypeTable Order By TypeName"));
    while (st.next())
        rows.append({st.integer(1), K::B64ToString(st.text(0))});
    return rows;
}

QList<ArmyRow> armies(store::Database &catalog) {
    QList<ArmyRow> rows;
    store::Statement st = catalog.prepare(
        QStringLiteral("SELECT ArmyName, IsAxis, rowid, ArmyPicture, ArmyShortName, ArmyPicMask, IsNeutral FROM "
                       "ArmyTable ORDER By IsNeutral DESC, IsAxis DESC, ArmySort"));
    while (st.next()) {
        ArmyRow r;
        r.name = K::B64ToString(st.text(0));
        r.isAxis = st.boolean(1);
        r.id = st.integer(2);
        r.picture = st.text(3);
        r.shortName = K::B64ToString(st.text(4));
        r.mask = st.text(5);
        r.isNeutral = st.boolean(6);
        rows.append(std::move(r));
    }
    return rows;
}

QList<SARow> abilities(store::Database &catalog) {
    QList<SARow> rows;
    store::Statement st = catalog.prepare(QStringLiteral("SELECT Header, Text, rowid FROM SATable Order By SortText"));
    while (st.next())
        rows.append({st.integer(2), K::B64ToString(st.text(0)), K::B64ToString(st.text(1))});
    return rows;
}

QList<MapRow> maps(store::Database &catalog) {
    QList<MapRow> rows;
    store::Statement st = catalog.prepare(
        QStringLiteral("SELECT rowid, MapName, MarkedCorner, MapThumbnail, MapSort FROM MapsTable ORDER BY MapSort"));
    while (st.next())
        rows.append({st.integer(0), K::B64ToString(st.text(1)), st.toInt(2), st.text(3)});
    return rows;
}

std::optional<int> setCount(store::Database &catalog, qint64 setId) {
    store::Statement st = catalog.prepare(QStringLiteral("SELECT SetCount FROM SetTable WHERE rowid=?1"));
    st.bind(1, setId);
    if (st.next())
        return st.toInt(0);
    return std::nullopt;
}

int highestNumber(store::Database &catalog, qint64 setId) {
    store::Statement st = catalog.prepare(QStringLiteral("SELECT max(ItemTypeIndex) FROM FigureTable WHERE SetID=?1"));
    st.bind(1, setId);
    return st.next() ? st.toInt(0) : 0;
}

QList<FigureRow> figureRows(store::Database &catalog, qint64 setId) {
    const int count = setCount(catalog, setId).value_or(0);
    QList<FigureRow> rows;
    store::Statement st = catalog.prepare(QStringLiteral(
        "SELECT FigureName, rowid, ArmyID, SetID, TypeID, ItemTypeIndex, FigureCost, HistoryYear, Availability, Speed, "
        "DefFront, DefRear, AI1, AI2, AI3, AT1, AT2, AT3, SAList FROM FigureTable WHERE SetID=?1 ORDER BY "
        "ItemTypeIndex ASC"));
    st.bind(1, setId);
    rows.reserve(std::clamp(count, 16, 1000));
    while (st.next()) {
        FigureRow &r = rows.emplace_back();
        r.text = K::B64ToString(st.text(0));
        // Tags in their numbered order (tags::CatalogFigList); 5, 7 and 8 are
        // filled by the list when it first draws the row.
        using namespace tags::CatalogFigList;
        r.tags.resize(Speed + 1);
        QVariant *t = r.tags.data();
        t[FigureId] = st.integer(1);
        t[Finished] = -1;
        t[ArmyId] = st.integer(2);
        t[SetId] = st.integer(3);
        t[TypeId] = st.integer(4);
        t[Number] = st.toInt(5);
        t[SetCount] = count;
        t[Cost] = st.toInt(6);
        t[Year] = st.toInt(7);
        t[Availability] = st.toInt(8);
        const int texts[][2] = {{DefFront, 10}, {DefRear, 11}, {AT1, 15}, {AT2, 16},    {AT3, 17},
                                {AI1, 12},      {AI2, 13},     {AI3, 14}, {SAList, 18}, {Speed, 9}};
        for (const auto &[tag, column] : texts)
            t[tag] = st.text(column);
    }
    return rows;
}

std::optional<QString> figurePicture(store::Database &catalog, qint64 figureId) {
    store::Statement st = catalog.prepare(QStringLiteral("SELECT FigurePicture FROM FigureTable WHERE rowid=?1"));
    st.bind(1, figureId);
    if (st.next())
        return st.text(0);
    return std::nullopt;
}

QList<SARow> allocatedAbilities(store::Database &catalog, const QString &saList) {
    QList<SARow> rows;
    store::Statement st = catalog.prepare(QStringLiteral("SELECT Header, Text FROM SATable WHERE rowid=?1"));
    for (qint64 id : SAListText::split(saList)) {
        st.bind(1, id);
        if (st.next())
            rows.append({id, K::B64ToString(st.text(0)), K::B64ToString(st.text(1))});
        else
            rows.append({id, QStringLiteral("Unknown SA %1").arg(id), QString()});
        st.reset();
    }
    return rows;
}

} // namespace CatalogLists
} // namespace zorv::catalog
