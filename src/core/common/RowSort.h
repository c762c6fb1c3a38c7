#pragma once

#include <QList>
#include <Qt>

#include <algorithm>

namespace zorv {

// Sorts a model's rows stably by less (reversed for descending order), so rows
// that compare equal keep their order, and returns the new position of each row
// whose id is listed in ids (rows.size() when an id is not found). Models use it
// to move their persistent indexes along with the rows.
template <typename Row, typename Less, typename IdOf>
QList<int> stableSortRows(QList<Row> &rows, Qt::SortOrder order, Less less, IdOf idOf, const QList<qint64> &ids) {
    if (order == Qt::AscendingOrder)
        std::stable_sort(rows.begin(), rows.end(), less);
    else
        std::stable_sort(rows.begin(), rows.end(), [&less](const Row &a, const Row &b) { return less(b, a); });
    QList<int> positions;
    positions.reserve(ids.size());
    for (const qint64 id : ids) {
        int row = 0;
        while (row < rows.size() && idOf(rows[row]) != id)
            ++row;
        positions << row;
    }
    return positions;
}

} // namespace zorv
