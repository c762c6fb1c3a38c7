/*
 * Shows the chosen units as rows and follows the builder's list by single row changes, so the
 * order the user made by dragging survives. sync changes the rows, unitIds reads their order back,
 * and setFits stores the marks that data turns into text, colour and tool tip. The marks hang on
 * unit ids and not on row numbers, so a moved row keeps its mark.
 */
#include "SelectedUnitsModel.h"

#include "common/ListRoles.h"

#include <QColor>
#include <QSet>

namespace zorv::battlesets {

void SelectedUnitsModel::sync(const QList<BSUnitObject> &selected) {
    // Rows and entries are matched by mID, so ids must be unique in the list. Rows 7, 8, 9 and a
    // selection of 9, 7, 5 end as 7, 9, 5: remaining rows keep their order and new units follow.
    QHash<qint64, int> position;
    for (int i = 0; i < selected.size(); ++i)
        position.insert(selected[i].mID, i);
    // Runs from the last row up so that a removal does not shift the rows still to be checked.
    // Afterwards the id of each row is in position, which the lookup below needs, because value()
    // gives 0 for an unknown id.
    for (int row = rowCount() - 1; row >= 0; --row)
        if (!position.contains(rowAt(row).mID))
            removeRowAt(row);
    QSet<qint64> shown;
    for (int row = 0; row < rowCount(); ++row) {
        const BSUnitObject &now = selected[position.value(rowAt(row).mID)];
        shown.insert(now.mID);
        if (now.mCurrCount != rowAt(row).mCurrCount)
            replaceRow(row, now);
    }
    for (const BSUnitObject &u : selected)
        if (!shown.contains(u.mID))
            appendRow(u);
}

QList<qint64> SelectedUnitsModel::unitIds() const {
    QList<qint64> ids;
    ids.reserve(rowCount());
    for (const BSUnitObject &u : rows())
        ids << u.mID;
    return ids;
}

void SelectedUnitsModel::setFits(QHash<qint64, SetFit> fits, int year, bool axis) {
    // Only units that do not fit are kept: the others look as they always did.
    for (auto it = fits.begin(); it != fits.end();)
        it = it->fits() ? fits.erase(it) : std::next(it);
    // Worked out before the old marks are replaced, since names need repainting when marks vanish
    // as well as when they appear.
    const bool marksMove = !m_fits.isEmpty() || !fits.isEmpty();
    m_fits = std::move(fits);
    m_year = year;
    m_axis = axis;
    if (marksMove && rowCount() > 0)
        emit dataChanged(index(0, Name), index(rowCount() - 1, Name));
}

int SelectedUnitsModel::rowOfUnit(qint64 id) const {
    return findRow([id](const BSUnitObject &u) { return u.mID == id; });
}

QVariant SelectedUnitsModel::data(const QModelIndex &index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const BSUnitObject &u = rowAt(index.row());
    const auto fit = m_fits.constFind(u.mID);
    const bool marked = fit != m_fits.cend() && index.column() == Name;
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case Name: return marked ? u.mName + QLatin1Char(' ') + fit->mark(m_year, m_axis) : u.mName;
        case Cost: return QString::number(u.mCost);
        case Year: return u.mYear;
        case Count: return u.CurrString();
        }
        return {};
    case Qt::TextAlignmentRole:
        return index.column() == Name ? QVariant() : QVariant(int(Qt::AlignRight | Qt::AlignVCenter));
    case Qt::ToolTipRole:
    case Qt::AccessibleDescriptionRole: return marked ? QVariant(fit->explanation(m_year, m_axis)) : QVariant();
    case Qt::ForegroundRole: return marked ? QVariant(SetFit::MarkColour) : QVariant();
    // These tags go by column number, not by what the column shows: column 1 displays the cost but
    // carries the unit id.
    case CellTagRole:
        switch (index.column()) {
        case 0: return u.mFigID;
        case 1: return u.mID;
        case 2: return u.mName;
        }
        return {};
    case TagRole + tags::BattleUnits::FigureId: return u.mFigID;
    case TagRole + tags::BattleUnits::UnitId: return u.mID;
    case TagRole + tags::BattleUnits::Name: return u.mName;
    default: return {};
    }
}

QVariant SelectedUnitsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    static const char *const headings[ColumnCount] = {"Unitname (Selected units) ", "Cost", "Cnt", "Total"};
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return RowTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return QString::fromLatin1(headings[section]);
    if (role == Qt::TextAlignmentRole && section != Name)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags SelectedUnitsModel::flags(const QModelIndex &index) const {
    // The invalid index stands for the space around the rows. The rows themselves refuse drops, so
    // a dragged row lands between others and not on one.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

} // namespace zorv::battlesets
