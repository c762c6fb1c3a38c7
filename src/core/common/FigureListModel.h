#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QImage>
#include <QList>
#include <QVariant>

#include <optional>

namespace zorv {

namespace store {
class Database;
}
class ArmyLogoCache;

// The row tags every figure list shares (the FigureList widget draws from
// them). Each window's loader fills FigureId, Finished (-1), ArmyId, SetId,
// TypeId, Number, SetCount, Cost, Year and Availability; finishing the row
// fills IsAxis, ArmyName and Logo and sets Finished to 1. Tags from 13 on are
// the window's own (the roster's in tags::RosterFigList).
namespace tags::FigureList {
inline constexpr int FigureId = 0;
inline constexpr int Finished = 1;
inline constexpr int ArmyId = 2;
inline constexpr int SetId = 3;
inline constexpr int TypeId = 4;
inline constexpr int IsAxis = 5;
inline constexpr int Number = 6; // ItemTypeIndex, the number within the set
inline constexpr int ArmyName = 7;
inline constexpr int Logo = 8;
inline constexpr int SetCount = 9;
inline constexpr int Cost = 10;
inline constexpr int Year = 11;
inline constexpr int Availability = 12;
} // namespace tags::FigureList

// One row of a figure list: the figure name, the row picture (army logo) and
// the numbered tags read through zorv::TagRole + n.
struct FigureRow {
    // The first names of the shared tags; tags::FigureList holds them all.
    enum Tag {
        FigureIdTag = tags::FigureList::FigureId,
        FinishedTag = tags::FigureList::Finished,
        ArmyIdTag = tags::FigureList::ArmyId,
        IsAxisTag = tags::FigureList::IsAxis,
        NumberTag = tags::FigureList::Number,
        ArmyNameTag = tags::FigureList::ArmyName,
        LogoTag = tags::FigureList::Logo,
        SetCountTag = tags::FigureList::SetCount,
        CostTag = tags::FigureList::Cost,
        YearTag = tags::FigureList::Year,
    };

    QString text;
    QImage picture;
    QList<QVariant> tags;

    QVariant tag(int n) const { return n >= 0 && n < tags.size() ? tags.at(n) : QVariant(); }
    void setTag(int n, const QVariant &value) {
        if (n < 0)
            return;
        if (n >= tags.size())
            tags.resize(n + 1);
        tags[n] = value;
    }
    bool needsFinishing() const { return tag(tags::FigureList::Finished).toInt() == -1; }
};

// The rows of a figure list. Rows are added in one pass by the window's loader;
// the army name, side and medium logo of a row are filled only when the row is
// first drawn (FinalizeRowLoader). The army rows are read once per army when
// rows are added, so drawing never runs SQL; each army's logo is decoded once,
// on the first row of that army that is drawn, and shared through the
// application's logo cache.
class FigureListModel : public QAbstractListModel {
    Q_OBJECT

public:
    explicit FigureListModel(QObject *parent = nullptr);

    // The catalog the armies are read from and the cache of medium logos.
    void setCatalog(store::Database *catalog);
    void setLogoCache(ArmyLogoCache *cache) { mCache = cache; }

    // Rows may be dragged; a drag carries the figure id (tag 0) as text under this
    // private data type. An empty type (the default) makes rows not draggable.
    void setDragType(const QString &mimeType) { mDragType = mimeType; }

    // Replaces every row (a reload), reading the armies afresh so that a
    // changed catalog shows on the next load.
    void setRows(QList<FigureRow> rows);
    void appendRow(const FigureRow &row);
    void clear();
    const FigureRow &rowAt(int row) const { return mRows.at(row); }

    // Fills army name, side, logo and row picture of a row whose tag 1 is -1, then
    // sets tag 1 to 1. A missing army leaves those values empty; the row still
    // counts as finished. Rows already finished are left alone.
    void FinalizeRowLoader(int row);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool removeRows(int row, int count, const QModelIndex &parent = {}) override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    Qt::DropActions supportedDragActions() const override { return Qt::CopyAction; }

private:
    struct Army {
        QString name;
        bool isAxis = false;
        QString picture, mask; // stored strings until the logo is first needed
        QImage logo;
    };

    // Reads the army rows the given rows refer to and are not known yet.
    void readArmies(const QList<FigureRow> &rows);
    QImage logoOf(qint64 armyId, Army &army);
    QString description(const FigureRow &row) const;

    QList<FigureRow> mRows;
    store::Database *mCatalog = nullptr;
    ArmyLogoCache *mCache = nullptr;
    QString mDragType;
    // Every army the rows refer to; nothing for an army the catalog lacks.
    QHash<qint64, std::optional<Army>> mArmies;
};

} // namespace zorv
