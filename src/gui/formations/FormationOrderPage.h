#pragma once

#include <QWidget>

class QFrame;
class QLabel;
class QPushButton;
class QTreeView;

namespace zorv::formations {
class BuiltListModel;
class FormationTreeModel;
class UnitStockModel;
} // namespace zorv::formations

namespace zorv::gui {

// The "Order of Battle" page of the formation set builder: the catalog's
// formations, the player's units with what is left of each, the set, and its
// totals. The page keeps its buttons enabled to match the selections and
// forwards the user's choices.
class FormationOrderPage : public QWidget {
    Q_OBJECT

public:
    FormationOrderPage(formations::FormationTreeModel *formations, formations::UnitStockModel *units,
                       formations::BuiltListModel *built, QWidget *parent = nullptr);

    void setTotals(int cost, int units);
    void paintBoxes(bool pointsRefused, bool unitsRefused);
    void updateButtons();

    QTreeView *FormList;
    QTreeView *UnitList;
    QTreeView *BuiltList;
    QPushButton *UseFormButton, *CardShowOne, *AddFromUnits, *CardShowTwo, *UseFormButton1;
    QFrame *ValueBox, *UnitBox;
    QLabel *TotalsField, *UnitsStat;

private:
    formations::FormationTreeModel *mFormations;
};

} // namespace zorv::gui
