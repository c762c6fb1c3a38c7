#pragma once

#include "LogoProvider.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QSet>

#include <optional>

namespace zorv::store {
class Database;
}

namespace zorv::collection {

// A catalog figure of the chosen set, as listed for adding.
struct FigureChoice {
    qint64 figureId = 0, armyId = 0, setId = 0, typeId = 0;
    QString name; // decoded FigureName
    int setBase = 0, setCount = 0, cost = 0, year = 0, availability = 0, defFront = 0, defRear = 0;
    QString speed, ai1, ai2, ai3, at1, at2, at3, saList;
};

// The figures of one catalog set that the player does not own (FigList).
// Rows keep ids and texts only. The army part of a row (name, side, logo:
// tags 5, 7, 8) is finished when first asked for, which is when the row is
// painted; tag 1 reads -1 before and 1 after. Army rows are read once per army.
class FigListModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit FigListModel(QObject *parent = nullptr);

    // Lists the figures of setId whose ids are not in ignoreList (comma-separated
    // ids of owned figures), ordered by their number in the set. The catalog must
    // outlive the model's rows (armies are read from it when rows are finished).
    void load(store::Database &catalog, qint64 setId, const QString &ignoreList);
    // Every figure of the set.
    void load(store::Database &catalog, qint64 setId) { load(catalog, setId, QSet<qint64>()); }
    // The same with the owned figure ids already at hand (RosterModel::ownedFigureIds).
    void load(store::Database &catalog, qint64 setId, const QSet<qint64> &owned);
    void clear();

    // The set's SetNumber when its row was found by the last load.
    std::optional<int> setNumber() const { return m_setNumber; }
    int setCount() const { return m_setCount; }

    const FigureChoice &figure(int row) const { return m_rows.at(row).fig; }
    void removeFigure(int row);
    // First row whose number within the set is n, or -1.
    int rowOfNumber(int n) const;
    // Fills the army name, side and logo of a row (what a paint does).
    void finishRow(int row) const;

    void setLogoProvider(LogoProvider provider) { m_logos = std::move(provider); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    struct Army {
        QString name;
        bool isAxis = false;
        QString picture, mask;
    };
    struct Row {
        FigureChoice fig;
        mutable bool finished = false;
    };
    const Army &army(qint64 armyId) const;
    QVariant tag(const Row &r, int n) const;

    QList<Row> m_rows;
    store::Database *m_catalog = nullptr;
    mutable QHash<qint64, Army> m_armies;
    LogoProvider m_logos;
    std::optional<int> m_setNumber;
    int m_setCount = 0;
};

} // namespace zorv::collection
