#pragma once

#include <QImage>
#include <QList>
#include <QString>

namespace zorv {
class ArmyLogoCache;
namespace store {
class Database;
}
} // namespace zorv

// The special abilities reference ("SA-pedia"): which catalog figures have an
// ability. Reads only.
namespace zorv::catalog {

// A figure that has the ability, as the unit list shows it.
struct UnitUseRow {
    qint64 figureId = 0, armyId = 0;
    int setNumber = 0, number = 0, setCount = 0, cost = 0;
    QString name; // decoded
    // "Set:3 (12/60) Name": the set's number, the figure's number in its set
    // and the set's count, then the name.
    QString label() const;
};

namespace SAPedia {

// The figures whose SA list names the ability itself (ability 1 does not
// list a figure that has only 12), each once, by set number and then by
// number in the set. Figures whose set or army is not in the catalog are
// left out.
QList<UnitUseRow> unitUses(store::Database &catalog, qint64 abilityId);

// The army's 16 x 16 logo from the cache; made from the catalog's logo and
// mask and added to the cache the first time. A null image for an army that
// is not in the catalog.
QImage smallLogo(store::Database &catalog, ArmyLogoCache &cache, qint64 armyId);

} // namespace SAPedia
} // namespace zorv::catalog
