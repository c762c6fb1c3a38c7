#pragma once

#include <QWidget>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSlider;
class QTreeView;

namespace zorv {
class FigureListModel;
namespace collection {
class RosterModel;
struct FigureChoice;
} // namespace collection
} // namespace zorv

namespace zorv::gui {

class FigureList;
class HoDragRect;
class PlayerDBWindow;
class StatPanel;

// Page 0 of the main window: the owned units (RoosterList), the figures of one
// catalog set not owned yet (FigList with SetPopup), adding and removing,
// ranking, Fix Cards, the stat panel and the card search.
class RosterPage : public QWidget {
    Q_OBJECT

public:
    explicit RosterPage(PlayerDBWindow &window);

    void ReloadTroopsList(qint64 unitToSelect = 0);
    void ReselectSelectedUnit();
    void RepopSetPopup();
    void LoadArmyUnits();
    void ValidateAdds();

    // Adds the figure chosen in FigList with the CountEdit count; the new
    // unit's rowid, 0 when it could not be stored.
    qint64 AddOneUnit();
    void AddFigureToSelectedUnit(int row = -1);
    void SubstractFigureFromSelectedUnit();
    void RemoveUnitFromList();
    void UpdateRanking(int value);
    void FixCards();
    void ShowBelongsToBattleSetWarning(const QString &names);
    void ROZEnabler(bool roz);

    // The selected roster row (the current one when several are), -1 for none.
    int selectedRow() const;
    qint64 selectedUnit() const;
    int selectedRowCount() const;

    const QString &ignoreList() const;
    int currentSetNumber() const { return mCurrentSetNumber; }
    collection::RosterModel *rosterModel() const { return mTroops; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildControls();
    void layoutPage();
    void fitRosterColumns();
    void RoosterList_Change();
    void FigList_Change();
    void AddButton_Action();
    void addChosenFigure();
    void removeOneWithGuard();
    void disbandWithGuard();
    void RankSlider_ValueChanged(int value);
    void HoDragster_Dragged(int newTop);
    void FigList_ContextMenu(const QPoint &pos);
    void RoosterList_ContextMenu(const QPoint &pos);
    void ViewStatsButton_Action();
    void SeekCard_Return();
    int selectedFigureRow() const;
    collection::FigureChoice chosenFigure(int row) const;

    PlayerDBWindow &mWindow;
    collection::RosterModel *mTroops;
    int mCurrentSetNumber = 0;
    int mSplitY = 170;

    QTreeView *RoosterList;
    HoDragRect *HoDragster;
    QLabel *setstat;
    QComboBox *SetPopup;
    FigureList *FigList;
    QLabel *StaticText2;
    QLineEdit *CountEdit;
    QPushButton *AddButton;
    StatPanel *Inforect;
    QFrame *NoStatExistRect;
    QWidget *mButtons;
    QPushButton *AddFigureButon, *RemoveFigureButton, *DisbandUnitButton, *UnitInfoEditButton;
    QLabel *StaticText3, *RankStat;
    QSlider *RankSlider;
    QPushButton *BevelButton2, *BevelButton1, *makeWebpageButton, *EditPlayerButton, *ViewStatsButton;
    QPushButton *ShowROZCard, *PrintROZCardsButton, *ExporHHRSTats, *ImportHHRSTats;
    QLabel *StaticText1;
    QLineEdit *SeekCard;
    QMenu *FigCMM, *UnitCMM;
};

} // namespace zorv::gui
