/*
 * Turns catalog rows into figure list rows and back, and supplies the roster's small logos.
 * readFigList() stores each figure's values in a tag array, and figureFromRow() later unpacks the
 * selected row by the same tag constants, so a value added to one must be added to the other. The
 * army tags are left unset here.
 */
#include "FigListRows.h"

#include "common/ArmyLogoCache.h"
#include "store/Database.h"
#include "store/KelvoPictureStuff.h"
#include "store/Statement.h"

namespace zorv::collection {

namespace Tag = tags::FigureList;
namespace Stat = tags::RosterFigList;

FigListLoad readFigList(store::Database &catalog, qint64 setId, const QSet<qint64> &owned) {
    // A missing set row does not stop the load: the count stays 0, the number stays empty and the
    // figures are still read.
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
        FigureRow r;
        r.text = KelvoPictureStuff::B64ToString(st.text(0));
        // Speed is the highest tag, 22, so this makes 23 slots; a new tag above it must raise this
        // size.
        r.tags.resize(Stat::Speed + 1);
        r.tags[Tag::FigureId] = st.integer(1);
        r.tags[Tag::Finished] = -1;
        r.tags[Tag::ArmyId] = st.integer(2);
        r.tags[Tag::SetId] = st.integer(3);
        r.tags[Tag::TypeId] = st.integer(4);
        r.tags[Tag::Number] = st.toInt(5);
        r.tags[Tag::SetCount] = out.setCount;
        r.tags[Tag::Cost] = st.toInt(6);
        r.tags[Tag::Year] = st.toInt(7);
        r.tags[Tag::Availability] = st.toInt(8);
        r.tags[Stat::DefFront] = st.toInt(10);
        r.tags[Stat::DefRear] = st.toInt(11);
        // The query lists AT before AI while the tags run the other way, and both groups need
        // consecutive tag numbers. For i = 1, column 13 goes to AT2 (tag 19) and column 16 to AI2
        // (tag 16).
        for (int i = 0; i < 3; ++i) {
            r.tags[Stat::AT1 + i] = st.text(12 + i);
            r.tags[Stat::AI1 + i] = st.text(15 + i);
        }
        r.tags[Stat::SAList] = st.text(18);
        r.tags[Stat::Speed] = st.text(9);
        out.rows.append(std::move(r));
    }
    return out;
}

// The tags are QVariants, so each is converted to its field's type here; an unset one would read
// as 0 or an empty text. The Finished tag describes the list row only and is not carried over.
FigureChoice figureFromRow(const FigureRow &r) {
    FigureChoice f;
    f.name = r.text;
    f.figureId = r.tag(Tag::FigureId).toLongLong();
    f.armyId = r.tag(Tag::ArmyId).toLongLong();
    f.setId = r.tag(Tag::SetId).toLongLong();
    f.typeId = r.tag(Tag::TypeId).toLongLong();
    f.setBase = r.tag(Tag::Number).toInt();
    f.setCount = r.tag(Tag::SetCount).toInt();
    f.cost = r.tag(Tag::Cost).toInt();
    f.year = r.tag(Tag::Year).toInt();
    f.availability = r.tag(Tag::Availability).toInt();
    f.defFront = r.tag(Stat::DefFront).toInt();
    f.defRear = r.tag(Stat::DefRear).toInt();
    f.ai1 = r.tag(Stat::AI1).toString();
    f.ai2 = r.tag(Stat::AI2).toString();
    f.ai3 = r.tag(Stat::AI3).toString();
    f.at1 = r.tag(Stat::AT1).toString();
    f.at2 = r.tag(Stat::AT2).toString();
    f.at3 = r.tag(Stat::AT3).toString();
    f.saList = r.tag(Stat::SAList).toString();
    f.speed = r.tag(Stat::Speed).toString();
    return f;
}

LogoProvider smallLogoProvider(ArmyLogoCache &cache) {
    // The cache is captured by reference and must outlive every copy of the returned function.
    return [&cache](qint64 armyId, const QString &picture, const QString &mask) {
        QImage logo = cache.GetSmallPicture(int(armyId));
        // A null image counts as a miss. The strings are decoded only then, so later changes to
        // them do not show while the cache still holds the army's logo.
        if (logo.isNull()) {
            logo = KelvoPictureStuff::MakeSmallPictFromString(picture, mask);
            cache.AddSmallPicture(int(armyId), logo);
        }
        return logo;
    };
}

} // namespace zorv::collection
