#pragma once

#include <QListView>

namespace zorv::gui {

// The list of a figure's special abilities, in the order the figure lists
// them. A row is moved by dragging it within the list, or with Alt+Up and
// Alt+Down; either way the list asks its owner through moveRequested. Delete
// asks to remove the selected row.
class SAOrderList : public QListView {
    Q_OBJECT

public:
    explicit SAOrderList(QWidget *parent = nullptr);

signals:
    void moveRequested(int from, int to);
    void removeRequested();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
};

} // namespace zorv::gui
