/*
 * Lays out the form for a set's name, side, armies, year, limits and tactics. The user's choice of
 * side or year goes out as sideChosen or yearChosen, while setSide and showYear let the owner fill
 * in the same controls. The side is not stored separately: the radio buttons hold it, and side()
 * reads it from them.
 */
#include "SetDesignationPage.h"

#include "BuilderWidgets.h"
#include "widgets/FieldLimit.h"
#include "widgets/Latin1Mark.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTreeView>

namespace zorv::gui {

namespace W = BuilderWidgets;

namespace {
QLineEdit *digitsField(QWidget *parent, const char *name, int maxDigits) {
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    FieldLimit::applyDigits(edit, maxDigits);
    edit->setMaximumWidth(80);
    return edit;
}
} // namespace

SetDesignationPage::SetDesignationPage(const Texts &texts, QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("DesignationPage"));
    BattleNameEdit = Latin1Mark::attach(new QLineEdit(this));
    BattleNameEdit->setObjectName(QStringLiteral("BattleNameEdit"));
    FieldLimit::apply(BattleNameEdit, 32);

    auto *sides = new QWidget(this);
    auto *sidesBox = new QHBoxLayout(sides);
    sidesBox->setContentsMargins(0, 0, 0, 0);
    mSideGroup = new QButtonGroup(this);
    const char *captions[2] = {"Axis", "Allies"};
    for (int i = 0; i < 2; ++i) {
        Factionradio[i] = new QRadioButton(QString::fromLatin1(captions[i]), sides);
        Factionradio[i]->setObjectName(QStringLiteral("Factionradio%1").arg(i));
        // The id equals the array index, so idToggled delivers 0 for Axis and 1 for Allies, the
        // same values side() returns.
        mSideGroup->addButton(Factionradio[i], i);
        sidesBox->addWidget(Factionradio[i]);
    }
    sidesBox->addStretch(1);
    // Done before the connection, so building the page emits no sideChosen.
    Factionradio[0]->setChecked(true);
    // Toggled, not clicked: a screen reader's toggle action and the arrow keys
    // choose a side as a click does.
    connect(mSideGroup, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        // A change of side toggles two buttons; without this test the signal would also go out for
        // the side being left.
        if (checked)
            emit sideChosen(id);
    });

    ArmyList = new QTreeView(this);
    W::setUpList(ArmyList, "ArmyList", QStringLiteral("Select Armies"));
    ArmyList->setHeaderHidden(true);
    ArmyList->header()->setStretchLastSection(true);
    ArmyList->setIconSize(QSize(16, 16));

    YearPopup = new QComboBox(this);
    YearPopup->setObjectName(QStringLiteral("YearPopup"));
    W::fillYears(YearPopup);
    // QComboBox sends activated for choices the user makes, not for changes from code, so showYear
    // does not come back as yearChosen. Picking the same year again does emit it.
    connect(YearPopup, &QComboBox::activated, this, [this] { emit yearChosen(chosenYear()); });

    LoadUnitsButton = W::button(this, "LoadUnitsButton", texts.loadCaption);
    PointsLimit = digitsField(this, "PointsLimit", 4);
    UnitsLimit = digitsField(this, "UnitsLimit", 2);
    TacticsEdit = Latin1Mark::attach(new QPlainTextEdit(this));
    TacticsEdit->setObjectName(QStringLiteral("TacticsEdit"));
    // Tab moves on to the next control instead of inserting a tab, so keyboard users can leave the
    // field.
    TacticsEdit->setTabChangesFocus(true);

    auto *grid = new QGridLayout(this);
    grid->addWidget(W::label(this, "NameLabel", texts.nameLabel, BattleNameEdit), 0, 0);
    grid->addWidget(BattleNameEdit, 0, 1, 1, 3);
    auto *sideLabel = W::label(this, "SideLabel", QStringLiteral("Army to play:"));
    // This label has no buddy, so the container of the radio buttons carries the name itself.
    sides->setAccessibleName(QStringLiteral("Army to play"));
    grid->addWidget(sideLabel, 1, 0);
    grid->addWidget(sides, 1, 1, 1, 3);
    grid->addWidget(W::label(this, "ArmiesLabel", QStringLiteral("Select Armies:"), ArmyList), 2, 0, Qt::AlignTop);
    grid->addWidget(ArmyList, 2, 1, 1, 3);
    grid->addWidget(W::label(this, "YearLabel", QStringLiteral("Year:"), YearPopup), 3, 0);
    grid->addWidget(YearPopup, 3, 1);
    grid->addWidget(LoadUnitsButton, 3, 2, 1, 2, Qt::AlignLeft);
    grid->addWidget(W::label(this, "PointsLabel", QStringLiteral("Points Limit:"), PointsLimit), 4, 0);
    grid->addWidget(PointsLimit, 4, 1, Qt::AlignLeft);
    grid->addWidget(W::label(this, "UnitsLabel", QStringLiteral("Units Limit:"), UnitsLimit), 4, 2, Qt::AlignRight);
    grid->addWidget(UnitsLimit, 4, 3, Qt::AlignLeft);
    grid->addWidget(W::label(this, "TacticsLabel", texts.tacticsLabel, TacticsEdit), 5, 0, Qt::AlignTop);
    grid->addWidget(TacticsEdit, 5, 1, 1, 3);
    grid->setColumnStretch(3, 1);
    // Spare height is shared 2 to 1 between the army list and the tactics field: of 90 extra
    // pixels, about 60 go to the list.
    grid->setRowStretch(2, 2);
    grid->setRowStretch(5, 1);
}

int SetDesignationPage::side() const {
    return Factionradio[1]->isChecked() ? 1 : 0;
}

void SetDesignationPage::setSide(int side) {
    // The builder sets the side itself: not a choice of the user's.
    const QSignalBlocker quiet(mSideGroup);
    // Blocking the group silences idToggled, yet the buttons still uncheck each other. A value
    // other than 1 selects Axis.
    Factionradio[side == 1 ? 1 : 0]->setChecked(true);
}

int SetDesignationPage::chosenYear() const {
    // Takes the year from the entry's data, not its text; with no entry chosen the result is 0.
    return YearPopup->currentData().toInt();
}

void SetDesignationPage::showYear(int year) {
    W::chooseYear(YearPopup, year);
}

} // namespace zorv::gui
