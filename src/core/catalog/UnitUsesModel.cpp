/*
 * Presents the rows kept by RowTableModel to a view as two columns, the unit with its logo and the
 * cost. The logo is fetched through mLogos whenever a view asks for the decoration.
 */
#include "UnitUsesModel.h"

#include "common/ListRoles.h"

namespace zorv::catalog {

QVariant UnitUsesModel::data(const QModelIndex &index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const UnitUseRow &r = rowAt(index.row());
    // The cost column answers for text and alignment alone; the army id and figure id must be
    // asked of column 0.
    if (index.column() == 1) {
        switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole: return QString::number(r.cost);
        case Qt::TextAlignmentRole: return int(Qt::AlignRight | Qt::AlignVCenter);
        default: return {};
        }
    }
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: return r.label();
    // The source may not have been set, and calling an empty std::function throws.
    case Qt::DecorationRole: return mLogos ? QVariant(mLogos(r.armyId)) : QVariant();
    case ArmyIdRole: return r.armyId;
    case TagRole + tags::UnitUsesList::FigureId: return r.figureId;
    default: return {};
    }
}

QVariant UnitUsesModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal)
        return {};
    // A section other than 0 or 1 gets an empty value.
    if (role == Qt::DisplayRole)
        return section == 0 ? QStringLiteral("Unit") : section == 1 ? QStringLiteral("Cost") : QVariant();
    if (role == Qt::TextAlignmentRole && section == 1)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags UnitUsesModel::flags(const QModelIndex &index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

} // namespace zorv::catalog
