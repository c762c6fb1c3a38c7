#pragma once

#include "collection/SetListModel.h"

#include <QWidget>

class QPushButton;
class QTreeView;

namespace zorv::gui {

class PlayerDBWindow;

// Pages 1 and 2 of the main window: the battle sets or the formation sets of
// the player, with the buttons that open the builder, print and disband.
class SetListPage : public QWidget {
    Q_OBJECT

public:
    using Kind = collection::SetListModel::Kind;

    SetListPage(PlayerDBWindow &window, Kind kind);

    // ReloadBattleSetList / ReloadFormationsList.
    void Reload();
    // DisbandBattleSet / DisbandFormationSet on the selected set, after asking.
    void DisbandSelected();
    // OpenNewBattleManager / OpenNewFormationManager.
    void OpenNewBuilder();
    // EditCurrentBattleSet / EditCurrentFormationSet on the selected set.
    void EditCurrentSet();
    // The print sheet of the selected set (PrintbattlesetButton, PrintFormsetButton).
    void PrintSelected();

    QTreeView *list() const { return mList; }
    collection::SetListModel *model() const { return mModel; }

private:
    void selectionChanged();
    qint64 selectedSet() const;

    PlayerDBWindow &mWindow;
    Kind mKind;
    collection::SetListModel *mModel;
    QTreeView *mList;
    QPushButton *mCreate, *mEdit, *mPrint, *mDisband;
};

} // namespace zorv::gui
