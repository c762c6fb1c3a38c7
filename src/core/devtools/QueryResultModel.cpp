/*
 * Shows query results as a read-only text table, replaced whole by setResult() or extended by
 * appendRows(). Column names come only from setResult(), so it has to run before appended rows can
 * show any columns.
 */
#include "QueryResultModel.h"

namespace zorv::devtools {

void QueryResultModel::setResult(const QStringList &columns, const QList<QStringList> &rows) {
    beginResetModel();
    m_columns = columns;
    m_rows = rows;
    endResetModel();
}

void QueryResultModel::appendRows(const QList<QStringList> &rows) {
    // An empty batch would announce a last row that lies before the first.
    if (rows.isEmpty())
        return;
    // The last row is inclusive: 5 rows added to 10 are announced as 10 to 14.
    beginInsertRows({}, int(m_rows.size()), int(m_rows.size() + rows.size() - 1));
    m_rows += rows;
    endInsertRows();
}

void QueryResultModel::clear() {
    setResult({}, {});
}

int QueryResultModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

int QueryResultModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant QueryResultModel::data(const QModelIndex &index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    // value() gives an empty text when a row holds fewer values than there are columns.
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return m_rows[index.row()].value(index.column());
    return {};
}

QVariant QueryResultModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < m_columns.size() ? QVariant(m_columns[section]) : QVariant();
    return section + 1;
}

} // namespace zorv::devtools
