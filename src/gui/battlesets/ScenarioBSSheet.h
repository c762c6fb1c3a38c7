#pragma once

#include <QDialog>

class QPushButton;
class QRadioButton;

namespace zorv::gui {

// "Make Scenario Battleset": which side of a scenario the new battle set is
// for, asked when both sides select their units from a list.
class ScenarioBSSheet : public QDialog {
    Q_OBJECT

public:
    explicit ScenarioBSSheet(QWidget *parent = nullptr);

    // Shows the sheet modally over parent; true after OK, with the side
    // (0 Axis, 1 Allies) in side.
    static bool AskUser(int &side, QWidget *parent);

    QRadioButton *TeamRadioButt[2];
    QPushButton *PlayitButton;
    QPushButton *CancelBSMake;

    bool mOK = false;
    int mTeam = 0;
};

} // namespace zorv::gui
