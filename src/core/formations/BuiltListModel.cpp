#include "BuiltListModel.h"

#include "common/ListRoles.h"

namespace zorv::formations {

namespace {
QString kindTag(const BuiltEntry &e) {
    return e.kind == BuiltEntry::Kind::Formation ? QStringLiteral("F") : QStringLiteral("U");
}
} // namespace

int BuiltListModel::rowOfKey(int key) const {
    return findRow([key](const BuiltEntry &e) { return e.key == key; });
}

QVariant BuiltListModel::data(const QModelIndex &index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const BuiltEntry &e = rowAt(index.row());
    switch (role) {
    case Qt::DisplayRole: return index.column() == Name ? e.name : QString::number(e.cost);
    case Qt::TextAlignmentRole:
        return index.column() == Name ? QVariant() : QVariant(int(Qt::AlignRight | Qt::AlignVCenter));
    case TagRole + tags::BuiltList::EntryId: return e.id;
    case TagRole + tags::BuiltList::Units: return QString::number(e.units);
    case TagRole + tags::BuiltList::Kind: return kindTag(e);
    case TagRole + tags::BuiltList::FigureId:
        return e.kind == BuiltEntry::Kind::Unit ? QVariant(e.figureId) : QVariant();
    default: return {};
    }
}

QVariant BuiltListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return RowTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return section == Name ? QStringLiteral("Unit/Formation") : QStringLiteral("Cost");
    if (role == Qt::TextAlignmentRole && section == Cost)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

void BuiltListModel::sort(int column, Qt::SortOrder order) {
    if (column < 0 || column >= ColumnCount)
        return;
    sortRows(order, [column](const BuiltEntry &a, const BuiltEntry &b) {
        if (column == Name && a.kind != b.kind)
            return kindTag(a) < kindTag(b);
        return a.cost < b.cost;
    });
}

} // namespace zorv::formations
