#pragma once

#include <QWidget>

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTreeView;

namespace zorv::gui {

// The "Designation" page of both builders: the set's name, the side, the
// armies, the year, the limits and the tactics.
class SetDesignationPage : public QWidget {
    Q_OBJECT

public:
    struct Texts {
        QString nameLabel;    // "Battleset Name:"
        QString tacticsLabel; // "Battleset tactics:"
        QString loadCaption;  // "Load Unit List"
    };

    SetDesignationPage(const Texts &texts, QWidget *parent = nullptr);

    // 0 Axis, 1 Allies.
    int side() const;
    void setSide(int side);
    bool isAxis() const { return side() == 0; }
    int chosenYear() const;
    // Ignores stored years outside the pop-up: the nearest entry is shown.
    void showYear(int year);

    QLineEdit *BattleNameEdit;
    QRadioButton *Factionradio[2];
    QTreeView *ArmyList;
    QComboBox *YearPopup;
    QPushButton *LoadUnitsButton;
    QLineEdit *PointsLimit;
    QLineEdit *UnitsLimit;
    QPlainTextEdit *TacticsEdit;

signals:
    // The user chose a side (a radio button was turned on by a click, the
    // keyboard or a screen reader; not by setSide).
    void sideChosen(int side);
    // The user chose a year in the pop-up.
    void yearChosen(int year);

private:
    QButtonGroup *mSideGroup;
};

} // namespace zorv::gui
