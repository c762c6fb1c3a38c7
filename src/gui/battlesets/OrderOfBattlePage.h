#pragma once

#include <QWidget>

class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QTreeView;

namespace zorv::battlesets {
class AvailableUnitsModel;
class SelectedUnitsModel;
} // namespace zorv::battlesets

namespace zorv::gui {

class BattleStatCard;
class DragRectangle;
class ElidedLabel;
class HoDragRect;
class ReorderList;

// A unit page of the battle set builder: the available units, the units in the
// set, the buttons that move pieces between them, and the totals. "Order of
// Battle" has the stat card beside the lists; "OB with Stats" shows the stat
// columns instead and keeps the set below the available units. Both pages show
// the builder's two models; the page only forwards what the user asks for.
class OrderOfBattlePage : public QWidget {
    Q_OBJECT

public:
    enum class Kind { Plain, WithStats };

    OrderOfBattlePage(Kind kind, battlesets::AvailableUnitsModel *available, battlesets::SelectedUnitsModel *selected,
                      QWidget *parent = nullptr);

    Kind kind() const { return mKind; }
    // The unit of the selected row of each list, 0 when none.
    qint64 selectedAvailableUnit() const;
    qint64 selectedSetUnit() const;
    void setTotals(int cost, int units, int availableCost);
    // The box of each limit that refused the last add turns red; why says what
    // happened, on the page's refusal line and in the refused totals'
    // descriptions. Both false (and no why) set everything back.
    void paintBoxes(bool pointsRefused, bool unitsRefused, const QString &why = {});
    // The AvCMM menu for a row: "Add 1 unit" .. "Add n unit", "Remove from Battleset".
    QMenu *contextMenuFor(qint64 unitId, int available);

    QTreeView *UnitList;
    ReorderList *ActiveList;
    QPushButton *addOne, *addAll, *removeOne, *removeAll;
    QPushButton *ViewStats;
    QPushButton *DraftButton;
    QFrame *ValueBox, *UnitBox, *URect1;
    QLabel *TotalsField, *UnitsStat, *AvailTotal, *UStat;
    ElidedLabel *RefusalStat;
    HoDragRect *HSplit;
    DragRectangle *VSplit = nullptr; // Order of Battle only
    BattleStatCard *Card = nullptr;  // Order of Battle only
    QMenu *AvCMM;

signals:
    void addRequested(qint64 unitId, int amount); // amount -1: all available
    void removeRequested(qint64 unitId, int amount);
    void unitChosen(qint64 unitId); // a row was selected in either list
    void viewStatCardRequested();
    void reordered();

protected:
    void resizeEvent(QResizeEvent *event) override;
    // The menu key opens AvCMM on the current row of UnitList.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void layoutPage();
    void updateButtons();
    void showContextMenu(const QPoint &pos);
    void menuChosen(const QString &text);

    Kind mKind;
    battlesets::AvailableUnitsModel *mAvailable;
    battlesets::SelectedUnitsModel *mSelected;
    int mSplitX = 0;
    int mSplitY = 0;
    bool mSplitterMoved = false;
    qint64 mMenuUnit = 0;
    QLabel *ValueLabel, *UnitsLabel;
};

} // namespace zorv::gui
