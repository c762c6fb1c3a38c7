#pragma once

#include "SnapshotFolder.h"
#include "SnapshotSummary.h"

#include <QAbstractTableModel>
#include <QList>

namespace zorv::store {

// The snapshots of one database as the restore window lists them. The rows
// come from the snapshot folder; their summaries (counts, differences, the
// check) arrive later, one by one, as a background check finds them.
class SnapshotListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { Taken, Reason, Size, Contents, SinceThen, State, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    void setSnapshots(const QList<Snapshot> &snapshots);
    void setSummary(int row, const SnapshotSummary &summary);

    const Snapshot &snapshot(int row) const { return m_rows[row].snapshot; }
    bool isSummarized(int row) const { return m_rows[row].summarized; }
    const SnapshotSummary &summary(int row) const { return m_rows[row].summary; }

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : ColumnCount; }
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // "before-import" → "Before import".
    static QString reasonText(const QString &reason);

private:
    struct Row {
        Snapshot snapshot;
        SnapshotSummary summary;
        bool summarized = false;
    };
    QString text(const Row &row, int column) const;

    QList<Row> m_rows;
};

} // namespace zorv::store
