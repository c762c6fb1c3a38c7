#pragma once

#include <QTreeView>

namespace zorv::scenarios {
class CombatGroupModel;
}

namespace zorv::gui {

// A side's combat groups as a tree (the DDList of the side page): group rows with
// their unit copies below. Unit rows are dragged to another place or group; a
// double click (or F2) renames a group, at most 80 characters. Ctrl+Up and
// Ctrl+Down move the current unit within its group; the context menu (right
// button or the menu key) is the side page's.
class CGList : public QTreeView {
    Q_OBJECT

public:
    explicit CGList(QWidget *parent = nullptr);

    void setGroups(scenarios::CombatGroupModel *groups);
    scenarios::CombatGroupModel *groups() const { return mGroups; }

    // The group of the one selected row when it is a group row, else -1
    // (where AddOneToUGGroup and RemoveFromUGGroup look first).
    int selectedGroup() const;
    // The selected row alone, whatever kind it is; invalid without a selection.
    QModelIndex selectedRow() const;

signals:
    // A context menu for a row (invalid for the empty area) at a global position.
    void menuRequested(const QModelIndex &row, const QPoint &globalPos);
    // Something was refused (the system beep).
    void refused();

protected:
    void startDrag(Qt::DropActions supportedActions) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    scenarios::CombatGroupModel *mGroups = nullptr;
};

} // namespace zorv::gui
