#pragma once

#include <QAbstractTableModel>
#include <QStringList>

namespace zorv::devtools {

// Rows of a query as text, one column per result column, headed with the
// column names. Filled in one pass, or in batches as a large query is read.
class QueryResultModel : public QAbstractTableModel {
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    void setResult(const QStringList &columns, const QList<QStringList> &rows);
    // Rows read after the first ones, added at the end.
    void appendRows(const QList<QStringList> &rows);
    void clear();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QStringList m_columns;
    QList<QStringList> m_rows;
};

} // namespace zorv::devtools
