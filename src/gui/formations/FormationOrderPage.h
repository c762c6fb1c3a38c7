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

class ElidedLabel;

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
    // The box of the limit that refused the last add turns red, and why says
    // what happened on the refusal line and in that total's description.
    void paintBoxes(bool pointsRefused, bool unitsRefused, const QString &why = {});
    void updateButtons();

    QTreeView *FormList;
    QTreeView *UnitList;
    QTreeView *BuiltList;
    QPushButton *UseFormButton, *CardShowOne, *AddFromUnits, *CardShowTwo, *UseFormButton1;
    QFrame *ValueBox, *UnitBox;
    QLabel *TotalsField, *UnitsStat;
    ElidedLabel *RefusalStat;

private:
    formations::FormationTreeModel *mFormations;
};

} // namespace zorv::gui
