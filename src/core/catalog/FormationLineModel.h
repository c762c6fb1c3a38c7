#pragma once

#include "RulesLists.h"
#include "common/RowTableModel.h"

namespace zorv::catalog {

// The lines of the formation being edited ("Figure", "Count"): a working copy
// that reaches the catalog only when the formation is updated. Each figure is
// on one line; its amount is at least 1. Tag 1 of a row is the figure's id.
class FormationLineModel : public RowTableModel<RulesLists::FormationLine> {
public:
    explicit FormationLineModel(QObject *parent = nullptr) : RowTableModel(parent) {}

    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 2; }
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // One more of the figure: its line's amount goes up, or it gets a new
    // last line of 1. Returns the line's row.
    int addFigure(qint64 figureId, const QString &name);
    void addOne(int row);
    // One less; a line of 1 is removed. True when the line went.
    bool removeOne(int row);
};

} // namespace zorv::catalog
