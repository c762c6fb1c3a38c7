#include "SAPedia.h"

#include "SAListText.h"
#include "common/ArmyLogoCache.h"
#include "store/Database.h"
#include "store/KelvoPictureStuff.h"
#include "store/Statement.h"

namespace zorv::catalog {

namespace K = KelvoPictureStuff;

QString UnitUseRow::label() const {
    return QStringLiteral("Set:%1 (%2/%3) ").arg(setNumber).arg(number).arg(setCount) + name;
}

namespace SAPedia {

QList<UnitUseRow> unitUses(store::Database &catalog, qint64 abilityId) {
    QList<UnitUseRow> rows;
    // LIKE narrows the figures down cheaply; it also lets through every list
    // with a longer id holding the same digits, so each list is split and its
    // ids compared. The army logos are not read here: the list asks for them
    // by army when it draws a row, and most come from the cache.
    store::Statement st = catalog.prepare(QStringLiteral(
        "SELECT t1.FigureName, t1.FigureCost, t1.SAList, t1.ArmyID, t3.SetCount, t1.ItemTypeIndex, t3.SetNumber, "
        "t1.rowid FROM FigureTable t1, ArmyTable t2, SetTable t3 WHERE t1.SAList LIKE ?1 AND t2.rowid=t1.ArmyID AND "
        "t3.rowid=t1.SetID ORDER BY t3.SetNumber, t1.ItemTypeIndex"));
    st.bind(1, QStringLiteral("%%1%").arg(abilityId));
    while (st.next()) {
        if (!SAListText::contains(st.text(2), abilityId))
            continue;
        UnitUseRow &r = rows.emplace_back();
        r.name = K::B64ToString(st.text(0));
        r.cost = st.toInt(1);
        r.armyId = st.integer(3);
        r.setCount = st.toInt(4);
        r.number = st.toInt(5);
        r.setNumber = st.toInt(6);
        r.figureId = st.integer(7);
    }
    return rows;
}

QImage smallLogo(store::Database &catalog, ArmyLogoCache &cache, qint64 armyId) {
    QImage logo = cache.GetSmallPicture(int(armyId));
    if (!logo.isNull())
        return logo;
    store::Statement st =
        catalog.prepare(QStringLiteral("SELECT ArmyPicture, ArmyPicMask FROM ArmyTable WHERE rowid=?1"));
    st.bind(1, armyId);
    if (!st.next())
        return {};
    logo = K::MakeSmallPictFromString(st.text(0), st.text(1));
    cache.AddSmallPicture(int(armyId), logo);
    return logo;
}

} // namespace SAPedia
} // namespace zorv::catalog
