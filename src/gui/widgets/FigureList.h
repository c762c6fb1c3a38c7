#pragma once

#include <QListView>

class QHeaderView;

namespace zorv {
class ArmyLogoCache;
class FigureListModel;
namespace store {
class Database;
}
} // namespace zorv

namespace zorv::gui {

// A list of figure rows, each drawn with its army logo, name, number in the set,
// army, cost and year. The window's loader fills the rows of model() in one pass
// with tag 1 = -1; the army name, side and logo of a row are read from the
// catalog (through the medium logo cache) when the row is first drawn, so a set
// of thousands of figures loads without decoding logos it never shows.
//
// For screen readers each row is named by its figure name, and its description
// reads the rest of the row.
class FigureList : public QListView {
    Q_OBJECT

public:
    explicit FigureList(QWidget *parent = nullptr);

    FigureListModel *model() const { return mModel; }
    void setCatalog(store::Database *catalog);
    void setLogoCache(ArmyLogoCache *cache);

    int rowHeight() const { return mRowHeight; }
    void setRowHeight(int height);

    // Rows can be dragged out carrying the figure id under this data type.
    void setDragType(const QString &mimeType);

    // A visible heading above the rows, drawn as a list header.
    void setHeading(const QString &heading);
    QString heading() const;

    // Fills the army name, side and logo of the row, once.
    void FinalizeRowLoader(int row);

protected:
    void updateGeometries() override;

private:
    FigureListModel *mModel;
    QHeaderView *mHeader = nullptr;
    int mRowHeight = 48;
};

} // namespace zorv::gui
