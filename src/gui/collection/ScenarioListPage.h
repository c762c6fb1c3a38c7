#pragma once

#include <QWidget>

class QPushButton;
class QTreeView;

namespace zorv::collection {
class ScenarioListModel;
}

namespace zorv::gui {

class PlayerDBWindow;

// Page 3 of the main window: the player's scenarios, with the buttons that
// open the editor, print, export, import, generate a battle set and delete.
class ScenarioListPage : public QWidget {
    Q_OBJECT

public:
    explicit ScenarioListPage(PlayerDBWindow &window);

    void ReloadScenarioList();
    // DoDeleteScenario on the selected scenario, after asking.
    void DeleteSelected();
    // The scenario editor, empty or on the selected scenario.
    void OpenNewScenarioEditor();
    void EditScenario();

    QTreeView *list() const { return ScenarioList; }

private:
    void selectionChanged();
    void fitColumns();
    qint64 selectedScenario() const;

    PlayerDBWindow &mWindow;
    collection::ScenarioListModel *mModel;
    QTreeView *ScenarioList;
    QPushButton *CreateScenarioButton, *EditScenarioButton, *PrintScenarioButton, *DeleteScenarioButton;
    QPushButton *ExportScenarioButton, *ImportScenarioButton, *ScenarioBattleSetButton;
};

} // namespace zorv::gui
