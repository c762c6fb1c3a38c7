#pragma once

#include <QAbstractTableModel>
#include <QList>

#include <algorithm>
#include <numeric>
#include <vector>

namespace zorv {

// Base of the list models that hold plain value rows (one struct per row, never a
// QObject). It owns the rows and does every change through the model's signals,
// in one place; a subclass adds columnCount(), data() and headerData(), and sorts
// with sortRows(), which keeps equal rows in their order and moves selections and
// other persistent indexes along with their rows.
template <typename Row> class RowTableModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }

    const QList<Row> &rows() const { return m_rows; }
    const Row &rowAt(int row) const { return m_rows.at(row); }

    // Replaces every row (a reload).
    void setRows(QList<Row> rows) {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    }
    void clearRows() { setRows({}); }

    void insertRowAt(int row, Row value) {
        row = std::clamp(row, 0, int(m_rows.size()));
        beginInsertRows({}, row, row);
        m_rows.insert(row, std::move(value));
        endInsertRows();
    }
    void appendRow(Row value) { insertRowAt(int(m_rows.size()), std::move(value)); }

    void removeRowAt(int row) {
        if (row < 0 || row >= m_rows.size())
            return;
        beginRemoveRows({}, row, row);
        m_rows.removeAt(row);
        endRemoveRows();
    }

    // Replaces one row's values and tells the views its cells changed.
    void replaceRow(int row, Row value) {
        if (row < 0 || row >= m_rows.size())
            return;
        m_rows[row] = std::move(value);
        emit dataChanged(index(row, 0), index(row, qMax(0, columnCount() - 1)));
    }

    // Moves one row to another position (the position it has after the move).
    void moveRowTo(int from, int to) {
        if (from < 0 || from >= m_rows.size())
            return;
        to = std::clamp(to, 0, int(m_rows.size()) - 1);
        if (from == to)
            return;
        // Qt names the destination as the row before which the moved row lands.
        beginMoveRows({}, from, from, {}, to > from ? to + 1 : to);
        m_rows.move(from, to);
        endMoveRows();
    }

    // First row for which pred is true, or -1.
    template <typename Pred> int findRow(Pred pred) const {
        const auto it = std::find_if(m_rows.cbegin(), m_rows.cend(), pred);
        return it == m_rows.cend() ? -1 : int(it - m_rows.cbegin());
    }

protected:
    // Mutable access for subclasses that change a row in place; they emit dataChanged.
    Row &rowRef(int row) { return m_rows[row]; }

    // Sorts the rows stably by less (reversed for descending order).
    template <typename Less> void sortRows(Qt::SortOrder order, Less less) {
        emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        std::vector<int> byNewPosition(m_rows.size());
        std::iota(byNewPosition.begin(), byNewPosition.end(), 0);
        const auto ascending = [&](int a, int b) { return less(m_rows[a], m_rows[b]); };
        if (order == Qt::AscendingOrder)
            std::stable_sort(byNewPosition.begin(), byNewPosition.end(), ascending);
        else
            std::stable_sort(byNewPosition.begin(), byNewPosition.end(), [&](int a, int b) { return ascending(b, a); });
        std::vector<int> newPositionOf(m_rows.size());
        QList<Row> sorted;
        sorted.reserve(m_rows.size());
        for (int k = 0; k < int(byNewPosition.size()); ++k) {
            newPositionOf[byNewPosition[k]] = k;
            sorted.append(std::move(m_rows[byNewPosition[k]]));
        }
        m_rows = std::move(sorted);
        const QModelIndexList before = persistentIndexList();
        QModelIndexList after;
        after.reserve(before.size());
        for (const QModelIndex &i : before)
            after << index(newPositionOf[i.row()], i.column());
        changePersistentIndexList(before, after);
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }

private:
    QList<Row> m_rows;
};

} // namespace zorv
