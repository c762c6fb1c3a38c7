#pragma once

#include "SAPedia.h"
#include "common/RowTableModel.h"

#include <functional>

namespace zorv::tags::UnitUsesList {
inline constexpr int FigureId = 0;
}

namespace zorv::catalog {

// The figures that have an ability ("Unit", "Cost"): the row text, the cost
// right-aligned, the army's logo as the row picture and the figure's id as tag 0.
class UnitUsesModel : public RowTableModel<UnitUseRow> {
public:
    // Gives the logo of an army when a row is drawn.
    using LogoSource = std::function<QImage(qint64 armyId)>;

    explicit UnitUsesModel(QObject *parent = nullptr) : RowTableModel(parent) {}

    void setLogoSource(LogoSource source) { mLogos = std::move(source); }

    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 2; }
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    LogoSource mLogos;
};

} // namespace zorv::catalog
