/*
 * Does the least work a set's figure list can cost by running the queries straight through
 * store::Statement and returning the row count, which a caller can print beside the real list's
 * count to show that both covered the same rows.
 */
#pragma once

#include "BenchHarness.h"

#include "store/Database.h"
#include "store/KelvoPictureStuff.h"
#include "store/Statement.h"

namespace bench {

// The floor of a figure list: the list's query for one set, with the name
// decoded and every value read, and nothing else.
inline int figListFloor(zorv::store::Database &catalog, qint64 setId) {
    zorv::store::Statement set =
        catalog.prepare(QStringLiteral("SELECT SetCount, SetNumber FROM SetTable WHERE rowid=?1"));
    set.bind(1, setId);
    set.next();
    zorv::store::Statement st = catalog.prepare(QStringLiteral(
        "SELECT FigureName, rowid, ArmyID, SetID, TypeID, ItemTypeIndex, FigureCost, HistoryYear, Availability, Speed, "
        "DefFront, DefRear, AT1, AT2, AT3, AI1, AI2, AI3, SAList FROM FigureTable WHERE SetID=?1 ORDER BY "
        "ItemTypeIndex ASC"));
    st.bind(1, setId);
    int rows = 0;
    qint64 sum = 0;
    while (st.next()) {
        const QString name = zorv::KelvoPictureStuff::B64ToString(st.text(0));
        QString texts[] = {st.text(9),  st.text(12), st.text(13), st.text(14),
                           st.text(15), st.text(16), st.text(17), st.text(18)};
        // The integer columns go into one sum, and keep() then takes both the sum and the text
        // array, so the optimiser cannot drop reads whose values nothing else uses.
        sum += name.size() + texts[0].size() + st.integer(1) + st.integer(2) + st.integer(3) + st.integer(4) +
               st.integer(5) + st.integer(6) + st.integer(7) + st.integer(8) + st.integer(10) + st.integer(11);
        keep(texts);
        ++rows;
    }
    keep(sum);
    return rows;
}

} // namespace bench
