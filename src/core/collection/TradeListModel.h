#pragma once

#include "LogoProvider.h"
#include "common/RowTableModel.h"

#include <functional>

namespace zorv::store {
class Database;
}

namespace zorv::tags::TradeList {
inline constexpr int FigureId = 0; // also the cell tag of column 0
}

namespace zorv::collection {

// One entry of the trading list (name decoded, logo strings as stored).
struct TradeListRow {
    qint64 figureId = 0, armyId = 0;
    QString name;
    bool selling = false;
    int amount = 0;
    QString armyPicture, armyMask;
};

// The trading list (TradeList): figure name with its army's small logo, the
// "I Have" check box (offered when checked) and the count; tags::TradeList.
// Toggling the check box first stores the new state through the owner's
// writer, and the row changes only when that succeeded.
class TradeListModel : public RowTableModel<TradeListRow> {
    Q_OBJECT
public:
    using Row = TradeListRow;
    enum Column { Name, IHave, Count, ColumnCount };

    explicit TradeListModel(QObject *parent = nullptr);

    // Reads the stored entries in their order, skipping those whose figure or
    // army is not in the catalog.
    void load(store::Database &player, store::Database &catalog);
    void setLogoProvider(LogoProvider provider) { m_logos = std::move(provider); }
    // Stores a toggled check box; false when it could not be stored.
    using SellingWriter = std::function<bool(qint64 figureId, bool selling)>;
    void setSellingWriter(SellingWriter writer) { m_writeSelling = std::move(writer); }

    const Row &entry(int row) const { return rowAt(row); }
    void setAmount(int row, int amount);
    void removeEntry(int row);

    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // True when a sorts before b by column (ascending).
    static bool lessThan(const Row &a, const Row &b, int column);

private:
    LogoProvider m_logos;
    SellingWriter m_writeSelling;
};

} // namespace zorv::collection
