/*
 * Asks in a modal dialog which of two sides to use. AskUser creates the sheet on the stack and
 * runs it; meanwhile the radio buttons keep mTeam up to date and the OK button sets mOK. Both are
 * read after exec returns, so they must be final by the time the dialog closes.
 */
#include "ScenarioBSSheet.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zorv::gui {

ScenarioBSSheet::ScenarioBSSheet(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ScenarioBSSheet"));
    setWindowTitle(QStringLiteral("Make Scenario Battleset"));
    setWindowModality(Qt::WindowModal);
    auto *question = new QLabel(QStringLiteral("Make a Battleset to be played as:"), this);
    question->setObjectName(QStringLiteral("StaticText1"));
    auto *group = new QButtonGroup(this);
    auto *sides = new QHBoxLayout;
    const char *captions[] = {"Axis", "Allies"};
    for (int i = 0; i < 2; ++i) {
        TeamRadioButt[i] = new QRadioButton(QString::fromLatin1(captions[i]), this);
        TeamRadioButt[i]->setObjectName(QStringLiteral("TeamRadioButt%1").arg(i));
        group->addButton(TeamRadioButt[i], i);
        sides->addWidget(TeamRadioButt[i]);
    }
    // Checked before the connection below exists, so the handler does not see it. mTeam already
    // starts at 0, and the two must agree.
    TeamRadioButt[0]->setChecked(true);
    // Toggled, not clicked: the arrow keys and a screen reader's toggle action choose too.
    connect(group, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        // Going from Axis to Allies toggles both buttons, 0 off and 1 on; just the one switched on
        // counts.
        if (checked)
            mTeam = id;
    });
    // The radio buttons' group answers to the arrow keys; the label names it.
    question->setBuddy(TeamRadioButt[0]);

    PlayitButton = new QPushButton(QStringLiteral("OK"), this);
    PlayitButton->setObjectName(QStringLiteral("PlayitButton"));
    PlayitButton->setDefault(true);
    CancelBSMake = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBSMake->setObjectName(QStringLiteral("CancelBSMake"));
    connect(PlayitButton, &QPushButton::clicked, this, [this] {
        mOK = true;
        accept();
    });
    connect(CancelBSMake, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(CancelBSMake);
    buttons->addWidget(PlayitButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(question);
    layout->addLayout(sides);
    layout->addLayout(buttons);
}

bool ScenarioBSSheet::AskUser(int &side, QWidget *parent) {
    ScenarioBSSheet sheet(parent);
    sheet.exec();
    // After Cancel, Esc or closing the window, mOK is still false and the caller's side keeps its
    // old value.
    if (sheet.mOK)
        side = sheet.mTeam;
    return sheet.mOK;
}

} // namespace zorv::gui
