#pragma once

#include "common/ListRoles.h"
#include "common/RowTableModel.h"

#include <QVariant>

namespace zorv::catalog {

// A one-column list of the catalog editor. Each Row names itself (label())
// and answers its numbered tags (tag(n)), which views and readers get through
// zorv::TagRole + n.
template <typename Row> class CatalogListModel : public RowTableModel<Row> {
public:
    explicit CatalogListModel(const QString &heading, QObject *parent = nullptr)
        : RowTableModel<Row>(parent), m_heading(heading) {}

    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 1; }

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override {
        if (!this->checkIndex(index, QAbstractItemModel::CheckIndexOption::IndexIsValid |
                                         QAbstractItemModel::CheckIndexOption::ParentIsInvalid))
            return {};
        const Row &row = this->rowAt(index.row());
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
            return row.label();
        if (role >= TagRole && role < TagRole + 100)
            return row.tag(role - TagRole);
        return {};
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override {
        if (section == 0 && orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return m_heading;
        return {};
    }

    // A list whose rows the user puts in order: rows can be dragged within it.
    void setReorderable(bool on) { m_reorderable = on; }

    Qt::ItemFlags flags(const QModelIndex &index) const override {
        if (!index.isValid())
            return m_reorderable ? Qt::ItemIsDropEnabled : Qt::NoItemFlags;
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
        if (m_reorderable)
            f |= Qt::ItemIsDragEnabled;
        return f;
    }
    Qt::DropActions supportedDropActions() const override { return m_reorderable ? Qt::MoveAction : Qt::IgnoreAction; }

private:
    QString m_heading;
    bool m_reorderable = false;
};

} // namespace zorv::catalog
