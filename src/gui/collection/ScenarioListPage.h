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

    // DoScenarioExport on the selected scenario: refused when it uses user-made
    // maps or units; otherwise asks for the file and runs ScenarioExportSheet.
    void ExportScenarioButton_Action();
    // Asks for a scenario exchange file and imports it as a new scenario.
    void ImportScenarioButton_Action();
    // A battle set builder prepared for one side of the selected scenario;
    // asks which side when both select their units from a list.
    void ScenarioBattleSetButton_Action();
    // "Print Scenario": the options sheet, then the print job for the selected scenario.
    void PrintScenario();

private:
    void selectionChanged();
    void ShowExportFailAlert(const QString &maps, const QString &units);
    void fitColumns();
    qint64 selectedScenario() const;

    PlayerDBWindow &mWindow;
    collection::ScenarioListModel *mModel;
    QTreeView *ScenarioList;
    QPushButton *CreateScenarioButton, *EditScenarioButton, *PrintScenarioButton, *DeleteScenarioButton;
    QPushButton *ExportScenarioButton, *ImportScenarioButton, *ScenarioBattleSetButton;
};

} // namespace zorv::gui
