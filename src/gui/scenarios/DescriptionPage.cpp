/*
 * Builds a form of three text boxes and two popups and copies their contents to and from a
 * scenario record. Loading and storing are separate calls, and nothing here reacts to edits, so a
 * caller must ask for the fields to get what was typed. The popups' choices travel as plain
 * positions.
 */
#include "DescriptionPage.h"

#include "EditorFields.h"
#include "scenarios/ScenarioRecord.h"
#include "scenarios/ScenarioRules.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>

namespace zorv::gui {

namespace {

// The order of the items matters: their positions are the numbers kept in the record, so a new
// choice inserted in the middle would change the meaning of stored ones.
QComboBox *popup(QWidget *parent, const char *name, const QStringList &items) {
    auto *c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->addItems(items);
    return c;
}

} // namespace

using namespace EditorFields;

DescriptionPage::DescriptionPage(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("DescriptionPage"));
    ObjectiveEdit = textField(this, QStringLiteral("ObjectiveEdit"));
    HistoricalEdit = textField(this, QStringLiteral("HistoricalEdit"));
    SetupEdit = textField(this, QStringLiteral("SetupEdit"));
    SetupOrderPopup = popup(
        this, "SetupOrderPopup",
        {QStringLiteral("Roll for setup"), QStringLiteral("Axis player first"), QStringLiteral("Allied player first")});
    InitativePopup = popup(this, "InitativePopup",
                           {QStringLiteral("Roll for initiative"), QStringLiteral("Axis player go first"),
                            QStringLiteral("Allied player go first")});

    auto *grid = new QGridLayout(this);
    grid->addWidget(labelFor(QStringLiteral("Objective:"), ObjectiveEdit, this), 0, 0, Qt::AlignTop);
    grid->addWidget(ObjectiveEdit, 0, 1, 1, 3);
    grid->addWidget(labelFor(QStringLiteral("Historical outcome:"), HistoricalEdit, this), 1, 0, Qt::AlignTop);
    grid->addWidget(HistoricalEdit, 1, 1, 1, 3);
    grid->addWidget(labelFor(QStringLiteral("Setup:"), SetupEdit, this), 2, 0, Qt::AlignTop);
    grid->addWidget(SetupEdit, 2, 1, 1, 3);
    grid->addWidget(labelFor(QStringLiteral("Setup order:"), SetupOrderPopup, this), 3, 0);
    grid->addWidget(SetupOrderPopup, 3, 1);
    grid->addWidget(labelFor(QStringLiteral("Initiative order:"), InitativePopup, this), 4, 0);
    grid->addWidget(InitativePopup, 4, 1);
    grid->setColumnStretch(3, 1);
}

void DescriptionPage::setFields(const scenarios::ScenarioRecord &s) {
    ObjectiveEdit->setPlainText(s.objective);
    HistoricalEdit->setPlainText(s.historical);
    SetupEdit->setPlainText(s.setupText);
    // The number goes through ClampChoice first because a combo box given a position it doesn't
    // have shows no choice at all, and its index of -1 would then be written back by fields.
    SetupOrderPopup->setCurrentIndex(scenarios::Rules::ClampChoice(s.setupFirst));
    InitativePopup->setCurrentIndex(scenarios::Rules::ClampChoice(s.initiativeFirst));
}

// Overwrites just these five members and leaves the rest of the record alone, so several pages can
// fill the same record in turn.
void DescriptionPage::fields(scenarios::ScenarioRecord &s) const {
    s.objective = ObjectiveEdit->toPlainText();
    s.historical = HistoricalEdit->toPlainText();
    s.setupText = SetupEdit->toPlainText();
    // Position 0 is the roll, 1 the Axis player and 2 the Allied player, here and in the
    // initiative popup.
    s.setupFirst = SetupOrderPopup->currentIndex();
    s.initiativeFirst = InitativePopup->currentIndex();
}

} // namespace zorv::gui
