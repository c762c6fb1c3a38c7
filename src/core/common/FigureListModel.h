#pragma once

#include <QAbstractListModel>
#include <QImage>
#include <QList>
#include <QVariant>

namespace zorv {

namespace store {
class Database;
}
class ArmyLogoCache;

// One row of a figure list: the figure name, the row picture (army logo) and
// the numbered tags read through zorv::TagRole + n.
struct FigureRow {
    // Tags the figure lists share. The loader fills id, finished (-1), army id,
    // number, set count, cost and year; finishing the row fills the others.
    enum Tag {
        FigureIdTag = 0,
        FinishedTag = 1,
        ArmyIdTag = 2,
        IsAxisTag = 5,
        NumberTag = 6,
        ArmyNameTag = 7,
        LogoTag = 8,
        SetCountTag = 9,
        CostTag = 10,
        YearTag = 11,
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
    bool needsFinishing() const { return tag(FinishedTag).toInt() == -1; }
};

// The rows of a figure list. Rows are added in one pass by the window's loader;
// the army name, side and medium logo of a row are looked up only when the row is
// first drawn (FinalizeRowLoader), through the application's logo cache.
class FigureListModel : public QAbstractListModel {
    Q_OBJECT

public:
    explicit FigureListModel(QObject *parent = nullptr);

    // The catalog the army rows are read from and the cache of medium logos.
    void setCatalog(store::Database *catalog) { mCatalog = catalog; }
    void setLogoCache(ArmyLogoCache *cache) { mCache = cache; }

    // Rows may be dragged; a drag carries the figure id (tag 0) as text under this
    // private data type. An empty type (the default) makes rows not draggable.
    void setDragType(const QString &mimeType) { mDragType = mimeType; }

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
    QString description(const FigureRow &row) const;

    QList<FigureRow> mRows;
    store::Database *mCatalog = nullptr;
    ArmyLogoCache *mCache = nullptr;
    QString mDragType;
};

} // namespace zorv
