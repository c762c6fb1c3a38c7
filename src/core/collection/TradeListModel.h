#pragma once

#include "LogoProvider.h"

#include <QAbstractTableModel>
#include <QList>

namespace zorv::store {
class Database;
}

namespace zorv::collection {

// The trading list (TradeList): figure name with its army's small logo, the
// "I Have" check box (offered when checked) and the count. Tag 0 of a row (and
// the cell tag of column 0) is the catalog figure id. Toggling the check box
// changes the row and raises sellingToggled; the owner writes it.
class TradeListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Name, IHave, Count, ColumnCount };

    struct Row {
        qint64 figureId = 0, armyId = 0;
        QString name;
        bool selling = false;
        int amount = 0;
        QString armyPicture, armyMask;
    };

    explicit TradeListModel(QObject *parent = nullptr);

    // Reads the stored entries in their order, skipping those whose figure or
    // army is not in the catalog.
    void load(store::Database &player, store::Database &catalog);
    void setLogoProvider(LogoProvider provider) { m_logos = std::move(provider); }

    const Row &entry(int row) const { return m_rows.at(row); }
    void setAmount(int row, int amount);
    void removeEntry(int row);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // True when a sorts before b by column (ascending).
    static bool lessThan(const Row &a, const Row &b, int column);

signals:
    void sellingToggled(qint64 figureId, bool selling);

private:
    QList<Row> m_rows;
    LogoProvider m_logos;
};

} // namespace zorv::collection
