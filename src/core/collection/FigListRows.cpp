#include "FigListRows.h"

#include "common/ArmyLogoCache.h"
#include "common/FigureListModel.h"
#include "store/Database.h"
#include "store/KelvoPictureStuff.h"
#include "store/Statement.h"

namespace zorv::collection {

FigListLoad readFigList(store::Database &catalog, qint64 setId, const QSet<qint64> &owned) {
    FigListLoad out;
    {
        store::Statement set =
            catalog.prepare(QStringLiteral("SELECT SetCount, SetNumber FROM SetTable WHERE rowid=?1"));
        set.bind(1, setId);
        if (set.next()) {
            out.setCount = set.toInt(0);
            out.setNumber = set.toInt(1);
        }
    }
    // Owned figures are skipped while reading rather than listed in the query: a
    // collection of thousands would make an IN list dearer than the rows it removes.
    store::Statement st = catalog.prepare(QStringLiteral(
        "SELECT FigureName, rowid, ArmyID, SetID, TypeID, ItemTypeIndex, FigureCost, HistoryYear, Availability, Speed, "
        "DefFront, DefRear, AT1, AT2, AT3, AI1, AI2, AI3, SAList FROM FigureTable WHERE SetID=?1 ORDER BY "
        "ItemTypeIndex ASC"));
    st.bind(1, setId);
    while (st.next()) {
        if (owned.contains(st.integer(1)))
            continue;
        FigureChoice f;
        f.name = KelvoPictureStuff::B64ToString(st.text(0));
        f.figureId = st.integer(1);
        f.armyId = st.integer(2);
        f.setId = st.integer(3);
        f.typeId = st.integer(4);
        f.setBase = st.toInt(5);
        f.cost = st.toInt(6);
        f.year = st.toInt(7);
        f.availability = st.toInt(8);
        f.speed = st.text(9);
        f.defFront = st.toInt(10);
        f.defRear = st.toInt(11);
        f.at1 = st.text(12);
        f.at2 = st.text(13);
        f.at3 = st.text(14);
        f.ai1 = st.text(15);
        f.ai2 = st.text(16);
        f.ai3 = st.text(17);
        f.saList = st.text(18);
        f.setCount = out.setCount;
        out.figures.append(std::move(f));
    }
    return out;
}

QList<FigureRow> figureRows(const QList<FigureChoice> &figures) {
    QList<FigureRow> rows;
    rows.reserve(figures.size());
    for (const FigureChoice &f : figures) {
        FigureRow r;
        r.text = f.name;
        r.tags = {f.figureId, -1,         f.armyId, f.setId, f.typeId,       QVariant(), f.setBase, QVariant(),
                  QVariant(), f.setCount, f.cost,   f.year,  f.availability, f.defFront, f.defRear, f.ai1,
                  f.ai2,      f.ai3,      f.at1,    f.at2,   f.at3,          f.saList,   f.speed};
        rows.append(std::move(r));
    }
    return rows;
}

FigureChoice figureFromRow(const FigureRow &r) {
    FigureChoice f;
    f.name = r.text;
    f.figureId = r.tag(0).toLongLong();
    f.armyId = r.tag(2).toLongLong();
    f.setId = r.tag(3).toLongLong();
    f.typeId = r.tag(4).toLongLong();
    f.setBase = r.tag(6).toInt();
    f.setCount = r.tag(9).toInt();
    f.cost = r.tag(10).toInt();
    f.year = r.tag(11).toInt();
    f.availability = r.tag(12).toInt();
    f.defFront = r.tag(13).toInt();
    f.defRear = r.tag(14).toInt();
    f.ai1 = r.tag(15).toString();
    f.ai2 = r.tag(16).toString();
    f.ai3 = r.tag(17).toString();
    f.at1 = r.tag(18).toString();
    f.at2 = r.tag(19).toString();
    f.at3 = r.tag(20).toString();
    f.saList = r.tag(21).toString();
    f.speed = r.tag(22).toString();
    return f;
}

LogoProvider smallLogoProvider(ArmyLogoCache &cache) {
    return [&cache](qint64 armyId, const QString &picture, const QString &mask) {
        QImage logo = cache.GetSmallPicture(int(armyId));
        if (logo.isNull()) {
            logo = KelvoPictureStuff::MakeSmallPictFromString(picture, mask);
            cache.AddSmallPicture(int(armyId), logo);
        }
        return logo;
    };
}

} // namespace zorv::collection
