#pragma once

#include "FormationStock.h"

#include <QAbstractItemModel>

namespace zorv::tags::FormationList {
inline constexpr int FormationId = 0; // formation rows
inline constexpr int Kind = 1;        // "#" on a formation row, "-" on a line row
inline constexpr int SortKey = 2;     // formation rows: their text
inline constexpr int FigureId = 3;    // line rows
} // namespace zorv::tags::FormationList

namespace zorv::formations {

// The formation set builder's FormList: one folder row per catalog formation
// ("Nationality Name", year, cost) with its lines as children ("2x Name",
// "(points)", the figure's year).
class FormationTreeModel : public QAbstractItemModel {
public:
    enum Column { Text, Year, Cost, ColumnCount };

    explicit FormationTreeModel(QObject *parent = nullptr) : QAbstractItemModel(parent) {}

    void setFormations(QList<Formation> formations);
    const QList<Formation> &formations() const { return m_formations; }
    // The formation of a formation row, or nullptr for a line row.
    const Formation *formationAt(const QModelIndex &index) const;
    // The line of a line row, or nullptr.
    const FormationLine *lineAt(const QModelIndex &index) const;
    // The row of a formation (LocateKeyInFormationList), or an invalid index.
    QModelIndex indexOfFormation(qint64 formationId) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Sorts the formations: the text column by text (without regard to case),
    // then year and cost; the others by their number, then the text.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    QList<Formation> m_formations;
};

} // namespace zorv::formations
