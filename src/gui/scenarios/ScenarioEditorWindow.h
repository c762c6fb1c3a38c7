#pragma once

#include "app/ChildWindows.h"
#include "app/WindowLease.h"
#include "scenarios/ScenarioRecord.h"

#include <QImage>
#include <QMainWindow>

class QPushButton;
class QStackedWidget;

namespace zorv::store {
class Database;
}

namespace zorv::gui {

class App;
class BattlefieldPage;
class DescriptionPage;
class MilTab;
class OperationPage;
class PlayerDBWindow;
class SidePage;

// "Scenario Editor": a new scenario, or a stored one after LoadScenario, edited on
// five pages and saved into the player database of the main window that opened
// it. The editor holds a lease on that window for its whole life.
class ScenarioEditorWindow : public QMainWindow {
    Q_OBJECT

public:
    enum Page { OperationTab, DescriptionTab, AxisTab, AlliesTab, BattlefieldTab };

    explicit ScenarioEditorWindow(PlayerDBWindow &parent);
    ~ScenarioEditorWindow() override;

    // Loads a stored scenario; beeps and closes the window when there is none.
    bool LoadScenario(qint64 id);

    // SaveScenarioButton: validates, saves (a new row or the loaded one), asks the
    // main window to reload its scenario list and closes. A failure is reported and
    // leaves the window open with everything entered.
    void SaveScenarioButton_Action();

    bool wasLoaded() const { return mWasLoaded; }
    qint64 rowId() const { return mRowID; }
    // The scenario as it would be saved now.
    scenarios::ScenarioRecord currentScenario();

    OperationPage *operationPage() const { return mOperation; }
    DescriptionPage *descriptionPage() const { return mDescription; }
    SidePage *sidePage(int side) const { return mSides[side]; }
    BattlefieldPage *battlefieldPage() const { return mBattlefield; }
    MilTab *tabs() const { return MilitaryTab; }
    ChildWindows &childWindows() { return mWindows; }

protected:
    // Tells the user, once, which stored units a load had to leave out.
    void showEvent(QShowEvent *event) override;

private:
    static QString figureList(const QList<qint64> &figures);
    void showPage(int index);
    bool DataInputValidate();
    void ShowMissingDataAlert(const QString &field);
    void reloadBothUnitLists();

    PlayerDBWindow &mParent;
    App &mApp;
    WindowLease mLease;
    store::Database &mDB;
    bool mWasLoaded = false;
    qint64 mRowID = 0;
    // The stored picture string and what it showed, so an unchanged picture keeps its bytes.
    QString mLoadedPicture;
    QImage mLoadedImage;
    ChildWindows mWindows;
    // What LoadScenario could not bring back, one line per side and list.
    QStringList mLeftOut;

    MilTab *MilitaryTab;
    QStackedWidget *PanelView;
    QPushButton *SaveScenarioButton;
    OperationPage *mOperation;
    DescriptionPage *mDescription;
    SidePage *mSides[scenarios::SideCount];
    BattlefieldPage *mBattlefield;
};

} // namespace zorv::gui
