#pragma once

#include <QTreeView>

namespace zorv::battlesets {
class SelectedUnitsModel;
}

namespace zorv::gui {

// The selected units list: rows are put in order by dragging them, or with
// Ctrl+Up and Ctrl+Down on the current row. Headings do not sort.
class ReorderList : public QTreeView {
    Q_OBJECT

public:
    explicit ReorderList(QWidget *parent = nullptr);

    void setUnitsModel(battlesets::SelectedUnitsModel *model);
    // Moves a row to another place, as a drag does.
    void moveRow(int from, int to);

signals:
    // A row changed its place.
    void reordered();

protected:
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    int dropRow(const QPoint &pos) const;
    battlesets::SelectedUnitsModel *m_model = nullptr;
};

} // namespace zorv::gui
