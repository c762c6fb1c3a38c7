/*
 * Lays out the options of a set printout and reports the choice through a signal, without printing
 * anything itself. The kind given to the constructor decides the captions and whether the combat
 * reports box exists.
 */
#include "PrintSetSheet.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace zorv::gui {

PrintSetSheet::PrintSetSheet(Kind kind, qint64 setId, QWidget *parent) : QDialog(parent), mKind(kind), mSetId(setId) {
    const bool battle = kind == Kind::BattleSet;
    setObjectName(QStringLiteral("PrintSetSheet"));
    setWindowTitle(battle ? QStringLiteral("Print a BattleSet") : QStringLiteral("Print a Formation Set"));
    setWindowModality(Qt::WindowModal);
    TacBox = new QCheckBox(battle ? QStringLiteral("Also print BattleSet Tactics")
                                  : QStringLiteral("Also print FormationSet Tactics"),
                           this);
    TacBox->setObjectName(QStringLiteral("TacBox"));
    auto *box = new QVBoxLayout(this);
    box->addWidget(TacBox);
    // RepBox stays null for a formation set, so code that reads it has to test the pointer first.
    if (battle) {
        RepBox = new QCheckBox(QStringLiteral("Also print BattleSet Combat Reports"), this);
        RepBox->setObjectName(QStringLiteral("RepBox"));
        box->addWidget(RepBox);
    }
    PrintItButton = new QPushButton(QStringLiteral("Print"), this);
    PrintItButton->setObjectName(QStringLiteral("PrintItButton"));
    PrintItButton->setDefault(true);
    CancelItButton = new QPushButton(QStringLiteral("Cancel"), this);
    CancelItButton->setObjectName(QStringLiteral("CancelItButton"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(CancelItButton);
    buttons->addWidget(PrintItButton);
    box->addLayout(buttons);
    connect(CancelItButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(PrintItButton, &QPushButton::clicked, this, [this] {
        // Emitted before accept(), so receivers connected directly run while the sheet is still
        // open and its boxes can be read. The null test makes reports false when there is no
        // RepBox.
        emit printRequested(mSetId, TacBox->isChecked(), RepBox && RepBox->isChecked());
        accept();
    });
}

} // namespace zorv::gui
