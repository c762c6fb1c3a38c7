/*
 * Builds a small dialog in which a slider picks the number of game turns and a label beside it
 * shows that number. The slider holds the value itself: a change runs TurnSlider_ValueChanged to
 * refresh the label, while turns() reads the slider directly and so works however the dialog was
 * closed, as long as it still exists.
 */
#include "SetupTurnsSheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace zorv::gui {

SetupTurnsSheet::SetupTurnsSheet(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("SetupTurnsSheet"));
    setWindowTitle(QStringLiteral("Setup a new game"));

    StaticText1 = new QLabel(QStringLiteral("Setup the turn tracker"), this);
    StaticText1->setObjectName(QStringLiteral("StaticText1"));
    QFont bold = StaticText1->font();
    bold.setBold(true);
    StaticText1->setFont(bold);
    StaticText2 = new QLabel(QStringLiteral("Gameturns this game should last:"), this);
    StaticText2->setObjectName(QStringLiteral("StaticText2"));

    TurnSlider = new QSlider(Qt::Horizontal, this);
    TurnSlider->setObjectName(QStringLiteral("TurnSlider"));
    // QSlider keeps its value inside this range, so turns() cannot return anything outside 2 to
    // 20.
    TurnSlider->setRange(MinTurns, MaxTurns);
    TurnSlider->setValue(DefaultTurns);
    // With the default page step of 10, one Page key press would jump from 7 to 17.
    TurnSlider->setPageStep(1);
    TurnSlider->setTickPosition(QSlider::TicksBelow);
    TurnSlider->setTickInterval(1);
    Turns = new QLabel(this);
    Turns->setObjectName(QStringLiteral("Turns"));
    // Room for three digits keeps the slider from changing length when the number goes from 9 to
    // 10.
    Turns->setMinimumWidth(Turns->fontMetrics().horizontalAdvance(QStringLiteral("000")));
    StaticText2->setBuddy(TurnSlider);
    // The signal is connected only afterwards, so the first number has to be written by hand.
    TurnSlider_ValueChanged(TurnSlider->value());
    connect(TurnSlider, &QSlider::valueChanged, this, &SetupTurnsSheet::TurnSlider_ValueChanged);

    DoneTonowButton = new QPushButton(QStringLiteral("Done"), this);
    DoneTonowButton->setObjectName(QStringLiteral("DoneTonowButton"));
    DoneTonowButton->setDefault(true);
    connect(DoneTonowButton, &QPushButton::clicked, this, &QDialog::accept);

    auto *slider = new QHBoxLayout;
    slider->addWidget(TurnSlider, 1);
    slider->addWidget(Turns);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(DoneTonowButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(StaticText1);
    layout->addWidget(StaticText2);
    layout->addLayout(slider);
    layout->addLayout(buttons);
    setMinimumWidth(340);
}

int SetupTurnsSheet::turns() const {
    return TurnSlider->value();
}

void SetupTurnsSheet::TurnSlider_ValueChanged(int value) {
    Turns->setText(QString::number(value));
}

} // namespace zorv::gui
