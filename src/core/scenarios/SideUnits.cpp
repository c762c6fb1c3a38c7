/*
 * Keeps a side's unit list and its combat groups in step. A list row holds a count, while the
 * groups hold single copies, so UnitChecked and ApplyMenuEntry change both together, the count
 * first and then the copies. CalcSumAndCost and PoolUnits only read; the latter works out from the
 * difference between the two which copies still need a place.
 */
#include "SideUnits.h"

#include "AvailListModel.h"

namespace zorv::scenarios::SideUnits {

UnitCopy MakeUnit(const AvailUnit &unit) {
    return UnitCopy{unit.figureId, unit.text, unit.armyId, unit.armyPicture, unit.armyMask};
}

std::optional<UnitCopy> MakeUGObjectFromFigID(const AvailListModel &list, qint64 figureId) {
    const int row = list.rowOfFigure(figureId);
    if (row < 0)
        return std::nullopt;
    return MakeUnit(list.rowAt(row));
}

Totals CalcSumAndCost(const AvailListModel &list) {
    Totals t;
    for (const AvailUnit &u : list.rows()) {
        if (!u.checked)
            continue;
        // A unit of cost 30 with count 2 adds 60 points and 2 units.
        t.points += u.cost * u.countValue();
        t.units += u.countValue();
    }
    return t;
}

void NormaliseCounts(AvailListModel &list) {
    for (int r = 0; r < list.rowCount(); ++r) {
        const AvailUnit &u = list.rowAt(r);
        if (u.checked && u.countValue() <= 0)
            list.setCount(r, QStringLiteral("1"));
        else if (!u.checked)
            list.setCount(r, QString());
    }
}

void UnitChecked(AvailListModel &list, CombatGroupModel &groups, int row, bool checked, int selectedGroup) {
    if (row < 0 || row >= list.rowCount())
        return;
    // Taken as a copy, so the unit's data stays as it was when setCount changes the row.
    const AvailUnit unit = list.rowAt(row);
    if (checked) {
        list.setCount(row, QStringLiteral("1"));
        groups.AddOneToUGGroup(MakeUnit(unit), selectedGroup);
    } else {
        list.setCount(row, QString());
        groups.RemoveAllFromUGGroup(unit.figureId);
    }
}

// A count of 3 gives the ten Add entries and then Remove 1, 2 and 3. ApplyMenuEntry parses these
// texts, so the verb and the number must stay the first and second words.
QStringList MenuEntries(int count) {
    QStringList entries{QStringLiteral("Add 1 unit.")};
    for (int k = 2; k <= 10; ++k)
        entries << QStringLiteral("Add %1 units.").arg(k);
    if (count > 0) {
        entries << QStringLiteral("Remove 1 unit.");
        for (int k = 2; k <= count; ++k)
            entries << QStringLiteral("Remove %1 units.").arg(k);
    }
    return entries;
}

bool ApplyMenuEntry(AvailListModel &list, CombatGroupModel &groups, int row, const QString &entry, int selectedGroup) {
    if (row < 0 || row >= list.rowCount() || !list.rowAt(row).checked)
        return false;
    const QStringList words = entry.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    bool ok = false;
    const int k = words.size() >= 2 ? words[1].toInt(&ok) : 0;
    if (!ok || k < 1)
        return false;
    const AvailUnit unit = list.rowAt(row);
    const int count = unit.countValue();
    if (words[0] == QLatin1String("Add")) {
        list.setCount(row, QString::number(count + k));
        for (int n = 0; n < k; ++n)
            groups.AddOneToUGGroup(MakeUnit(unit), selectedGroup);
        return true;
    }
    // Removing as many as the count is allowed and leaves 0; NormaliseCounts turns a checked row's
    // 0 into 1.
    if (words[0] == QLatin1String("Remove") && k <= count) {
        list.setCount(row, QString::number(count - k));
        for (int n = 0; n < k; ++n)
            groups.RemoveOneFromUGGroup(unit.figureId, selectedGroup);
        return true;
    }
    return false;
}

QList<UnitCopy> PoolUnits(const AvailListModel &list, const CombatGroupModel &groups) {
    QList<UnitCopy> pool;
    for (const AvailUnit &u : list.rows()) {
        if (!u.checked)
            continue;
        // With count 5 and 3 copies in groups, 2 go to the pool; a zero or negative difference
        // adds none.
        const int missing = u.countValue() - groups.UnitInList(u.figureId);
        for (int n = 0; n < missing; ++n)
            pool << MakeUnit(u);
    }
    return pool;
}

} // namespace zorv::scenarios::SideUnits
