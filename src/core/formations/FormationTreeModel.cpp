/*
 * Presents formations as top rows of a tree with their figure lines as children. index stores the
 * level and the owning formation in the internal id, and parent, formationAt and lineAt read them
 * back from it. A line's id depends on its formation's row, so setFormations and sort reset the
 * model whenever rows may change places. data tries an index as a formation first and then as a
 * line.
 */
#include "FormationTreeModel.h"

#include "common/ListRoles.h"

#include <algorithm>

namespace zorv::formations {

// A formation row's internal id is 0; a line row's is its formation's row + 1.

void FormationTreeModel::setFormations(QList<Formation> formations) {
    beginResetModel();
    m_formations = std::move(formations);
    endResetModel();
}

// Gives null for a line row, which is how data tells the two levels apart. The pointer leads into
// m_formations and must not be kept across setFormations.
const Formation *FormationTreeModel::formationAt(const QModelIndex &index) const {
    if (!index.isValid() || index.internalId() != 0 || index.row() >= m_formations.size())
        return nullptr;
    return &m_formations[index.row()];
}

const FormationLine *FormationTreeModel::lineAt(const QModelIndex &index) const {
    if (!index.isValid() || index.internalId() == 0)
        return nullptr;
    // Undoes the + 1 of index: id 3 belongs to the formation in row 2.
    const Formation &f = m_formations[int(index.internalId()) - 1];
    return index.row() < f.lines.size() ? &f.lines[index.row()] : nullptr;
}

// Rows change with sorting but ids do not, so this finds a formation again after a reset. An
// unknown id gives an invalid index.
QModelIndex FormationTreeModel::indexOfFormation(qint64 formationId) const {
    for (int row = 0; row < m_formations.size(); ++row)
        if (m_formations[row].id == formationId)
            return index(row, 0);
    return {};
}

QModelIndex FormationTreeModel::index(int row, int column, const QModelIndex &parent) const {
    if (column < 0 || column >= ColumnCount || row < 0)
        return {};
    if (!parent.isValid())
        return row < m_formations.size() ? createIndex(row, column, quintptr(0)) : QModelIndex();
    // A parent with an id other than 0 is itself a line, and lines have no children.
    if (parent.internalId() != 0 || parent.row() >= m_formations.size())
        return {};
    // The + 1 keeps the lines of the formation in row 0 apart from the top rows, whose id is 0.
    return row < m_formations[parent.row()].lines.size() ? createIndex(row, column, quintptr(parent.row() + 1))
                                                         : QModelIndex();
}

QModelIndex FormationTreeModel::parent(const QModelIndex &child) const {
    if (!child.isValid() || child.internalId() == 0)
        return {};
    // The parent is given in column 0, the column under which rowCount reports children.
    return createIndex(int(child.internalId()) - 1, 0, quintptr(0));
}

int FormationTreeModel::rowCount(const QModelIndex &parent) const {
    if (!parent.isValid())
        return int(m_formations.size());
    // By Qt's convention only the first column has children, so the Year and Cost cells of a
    // formation report none.
    if (parent.internalId() != 0 || parent.column() != 0)
        return 0;
    return int(m_formations[parent.row()].lines.size());
}

int FormationTreeModel::columnCount(const QModelIndex &) const {
    return ColumnCount;
}

QVariant FormationTreeModel::data(const QModelIndex &index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    if (const Formation *f = formationAt(index)) {
        switch (role) {
        case Qt::DisplayRole:
            switch (index.column()) {
            case Text: return f->text();
            case Year: return QString::number(f->year);
            case Cost: return QString::number(f->cost);
            }
            return {};
        case Qt::TextAlignmentRole:
            return index.column() == Text ? QVariant() : QVariant(int(Qt::AlignRight | Qt::AlignVCenter));
        case TagRole + tags::FormationList::FormationId: return f->id;
        // "#" marks a formation and "-" a line, so a reader of the tag can tell the levels apart
        // without knowing the internal ids.
        case TagRole + tags::FormationList::Kind: return QStringLiteral("#");
        case TagRole + tags::FormationList::SortKey: return f->text();
        default: return {};
        }
    }
    const FormationLine *l = lineAt(index);
    if (!l)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case Text: return QString::number(l->amount) + QStringLiteral("x ") + l->figureName;
        // Three figures of 4 points each show "(12)". The product is taken in 64 bits so that it
        // cannot overflow an int.
        case Year: return QLatin1Char('(') + QString::number(qint64(l->amount) * l->figureCost) + QLatin1Char(')');
        case Cost: return QString::number(l->figureYear);
        }
        return {};
    case Qt::TextAlignmentRole:
        return index.column() == Text ? QVariant() : QVariant(int(Qt::AlignRight | Qt::AlignVCenter));
    case TagRole + tags::FormationList::Kind: return QStringLiteral("-");
    case TagRole + tags::FormationList::FigureId: return l->figureId;
    default: return {};
    }
}

QVariant FormationTreeModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Indexed by section, so the order has to follow the Column enum.
    static const char *const headings[ColumnCount] = {"Formation", "Year", "Cost"};
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return QAbstractItemModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return QString::fromLatin1(headings[section]);
    if (role == Qt::TextAlignmentRole && section != Text)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

void FormationTreeModel::sort(int column, Qt::SortOrder order) {
    if (column < 0 || column >= ColumnCount)
        return;
    auto number = [](const Formation &f, int c) { return c == Year ? f.year : f.cost; };
    // Ties are broken so that the order is predictable: equal names go by year and then cost,
    // equal years or costs by name. Names are compared without regard to case.
    auto less = [&](const Formation &a, const Formation &b) {
        if (column == Text) {
            if (const int c = a.text().compare(b.text(), Qt::CaseInsensitive); c != 0)
                return c < 0;
            if (a.year != b.year)
                return a.year < b.year;
            return a.cost < b.cost;
        }
        if (number(a, column) != number(b, column))
            return number(a, column) < number(b, column);
        return a.text().compare(b.text(), Qt::CaseInsensitive) < 0;
    };
    // The reset makes existing indexes invalid, so a caller that wants to keep its place has to
    // remember the formation's id and use indexOfFormation afterwards. The lines move along inside
    // their formation and keep their own order.
    beginResetModel();
    // Descending order swaps the arguments instead of negating less. Negation would call equal
    // formations less than each other, which std::stable_sort does not permit; with the swap they
    // keep their present order.
    if (order == Qt::AscendingOrder)
        std::stable_sort(m_formations.begin(), m_formations.end(), less);
    else
        std::stable_sort(m_formations.begin(), m_formations.end(),
                         [&](const Formation &a, const Formation &b) { return less(b, a); });
    endResetModel();
}

} // namespace zorv::formations
