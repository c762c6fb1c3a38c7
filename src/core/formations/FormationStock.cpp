/*
 * Keeps account of the pieces that a formation set takes from the player's units. The adding and
 * restoring methods all end in addEntry, which books an entry's takes in m_taken and raises the
 * two totals, and DoDropEntry undoes exactly that booking. What is left of a unit is not stored
 * but worked out by amt from the owned and taken counts. The DoAdd methods finish their checks
 * before they change anything, while the Restore methods ignore the limits.
 */
#include "FormationStock.h"

#include <algorithm>

namespace zorv::formations {

// toInt gives 0 for text it cannot read or that is too large, so "", "abc" and "-5" all mean no
// limit, while " 300 " gives 300.
int FormationLimits::fromField(const QString &text) {
    const int value = text.trimmed().toInt();
    return value > 0 ? value : NoLimit;
}

void FormationStock::setUnits(const QList<StockUnit> &units) {
    m_units = units;
    m_owned.clear();
    for (const StockUnit &u : units)
        m_owned.insert(u.unitId, u.owned);
}

int FormationStock::amt(qint64 unitId) const {
    const auto it = m_owned.constFind(unitId);
    if (it == m_owned.cend())
        return 0;
    // RestoreUnit books a piece without looking at the stock, so more can be taken than is owned.
    // With 2 owned and 3 taken the result is 0, not -1.
    return std::max(0, it.value() - m_taken.value(unitId));
}

FormationStock::AddResult FormationStock::checkLimits(int cost, int units, const FormationLimits &limits) const {
    // Reaching a limit exactly is allowed: at 95 points of 100, a cost of 5 passes and 6 does not.
    // The sum is taken in 64 bits so that it cannot overflow.
    if (qint64(mBuildCost) + cost > limits.points)
        return AddResult::PointsLimit;
    if (qint64(mUnitCount) + units > limits.units)
        return AddResult::UnitsLimit;
    return AddResult::Added;
}

FormationStock::AddResult FormationStock::DoAddFormation(const Formation &formation,
                                                         const QList<QPair<qint64, int>> &demand,
                                                         const FormationLimits &limits) {
    if (const AddResult r = checkLimits(formation.cost, FormationUnits, limits); r != AddResult::Added)
        return r;
    // Total demand per figure, in the order the figures first appear.
    QList<QPair<qint64, int>> need;
    for (const auto &[figure, amount] : demand) {
        // Lines (7, 2), (9, 1), (7, 3) become (7, 5), (9, 1). The figure is copied into id because
        // a C++17 lambda cannot capture a structured binding.
        auto it = std::find_if(need.begin(), need.end(), [id = figure](const auto &n) { return n.first == id; });
        if (it == need.end())
            need.append({figure, amount});
        else
            it->second += amount;
    }
    if (need.isEmpty())
        return AddResult::OutOfFigures;
    // Collected here and booked only at the end, so a refusal at a later figure leaves the stock
    // as it was.
    QList<QPair<qint64, int>> takes;
    for (const auto &[figure, amount] : need) {
        int left = amount;
        for (const StockUnit &u : std::as_const(m_units)) {
            if (left <= 0)
                break;
            if (u.figureId != figure)
                continue;
            // Several units of the same figure can share the demand: 5 wanted from units with 3
            // and 4 free takes 3 and then 2.
            const int take = std::min(left, amt(u.unitId));
            if (take > 0) {
                takes.append({u.unitId, take});
                left -= take;
            }
        }
        if (left > 0 || amount <= 0)
            return AddResult::OutOfFigures;
    }
    BuiltEntry e;
    e.kind = BuiltEntry::Kind::Formation;
    e.id = formation.id;
    e.name = formation.text();
    e.cost = formation.cost;
    e.units = FormationUnits;
    e.year = formation.year;
    e.side = formation.side;
    e.takes = takes;
    addEntry(std::move(e));
    return AddResult::Added;
}

FormationStock::AddResult FormationStock::DoAddUnit(qint64 unitId, const FormationLimits &limits) {
    const auto unit =
        std::find_if(m_units.cbegin(), m_units.cend(), [unitId](const StockUnit &u) { return u.unitId == unitId; });
    if (unit == m_units.cend())
        return AddResult::OutOfFigures;
    // The limits are tested before the stock, so a used-up unit that would also exceed the points
    // reports PointsLimit.
    if (const AddResult r = checkLimits(unit->cost, 1, limits); r != AddResult::Added)
        return r;
    if (amt(unitId) <= 0)
        return AddResult::OutOfFigures;
    RestoreUnit(*unit);
    return AddResult::Added;
}

void FormationStock::RestoreUnit(const StockUnit &unit) {
    BuiltEntry e;
    e.kind = BuiltEntry::Kind::Unit;
    e.id = unit.unitId;
    e.figureId = unit.figureId;
    e.name = unit.name;
    e.cost = unit.cost;
    e.units = 1;
    e.year = unit.year;
    e.side = unit.side;
    e.takes = {{unit.unitId, 1}};
    addEntry(std::move(e));
}

void FormationStock::RestoreFormation(const Formation &formation, const QList<QPair<qint64, int>> &demand,
                                      const QList<StockUnit> &collection) {
    QList<QPair<qint64, int>> takes;
    for (const auto &[figure, amount] : demand) {
        int left = amount;
        for (const StockUnit &u : collection) {
            if (left <= 0)
                break;
            if (u.figureId != figure)
                continue;
            int held = m_taken.value(u.unitId);
            // Demand is not merged per figure here, so an earlier line may already have drawn on
            // this unit without being in m_taken yet. With 4 owned and 3 drawn by the first line,
            // a second line wanting 2 gets 1.
            for (const auto &[unit, count] : std::as_const(takes))
                if (unit == u.unitId)
                    held += count;
            const int take = std::min(left, u.owned - held);
            if (take > 0) {
                takes.append({u.unitId, take});
                left -= take;
            }
        }
    }
    // The entry is added even if pieces are missing; takes then holds fewer than the demand, and
    // dropping the entry gives back only those.
    BuiltEntry e;
    e.kind = BuiltEntry::Kind::Formation;
    e.id = formation.id;
    e.name = formation.text();
    e.cost = formation.cost;
    e.units = FormationUnits;
    e.year = formation.year;
    e.side = formation.side;
    e.takes = takes;
    addEntry(std::move(e));
}

void FormationStock::addEntry(BuiltEntry entry) {
    // Numbers are not handed out again after a drop, so an old key cannot match a newer entry.
    entry.key = m_nextKey++;
    for (const auto &[unit, count] : std::as_const(entry.takes))
        m_taken[unit] += count;
    mBuildCost += entry.cost;
    mUnitCount += entry.units;
    m_entries.append(std::move(entry));
}

bool FormationStock::DoDropEntry(int key) {
    const auto it =
        std::find_if(m_entries.begin(), m_entries.end(), [key](const BuiltEntry &e) { return e.key == key; });
    if (it == m_entries.end())
        return false;
    for (const auto &[unit, count] : std::as_const(it->takes)) {
        m_taken[unit] -= count;
        // A unit with nothing held leaves the hash; value() then yields 0 for it, the same as for
        // a unit that was never used.
        if (m_taken[unit] <= 0)
            m_taken.remove(unit);
    }
    mBuildCost -= it->cost;
    mUnitCount -= it->units;
    // The takes and the totals are read through the iterator, so the erase has to come after them.
    m_entries.erase(it);
    return true;
}

// The pointer leads into m_entries, so it must not be kept across adding or dropping an entry.
const BuiltEntry *FormationStock::entry(int key) const {
    for (const BuiltEntry &e : m_entries)
        if (e.key == key)
            return &e;
    return nullptr;
}

} // namespace zorv::formations
