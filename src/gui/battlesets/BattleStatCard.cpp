/*
 * Lays out a unit's stat card and fills it from a StatsObject. Value labels carry a caption as a
 * property, set once by the constructor through caption(); after that, showValue changes text and
 * accessible name together, so values should not be set on the labels directly. showStats clears
 * the card before it writes, which keeps values of the previous unit from staying behind.
 */
#include "BattleStatCard.h"

#include "cards/SAListManager.h"
#include "cards/StatsObject.h"

#include <QGridLayout>
#include <QLabel>
#include <QTextEdit>
#include <QVBoxLayout>

namespace zorv::gui {

namespace SA = cards::SAListManager;

namespace {
QLabel *named(QWidget *parent, const char *name, const QString &text = {}) {
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

// The caption a value is read with ("Speed: 4"); kept as the label's property
// so the value can change under the same caption.
const char *const CaptionProperty = "zorvCaption";

// With the caption "Speed" and the text "4" a screen reader gets "Speed: 4"; with an empty text it
// gets "Speed" alone.
void showValue(QLabel *value, const QString &text) {
    value->setText(text);
    const QString caption = value->property(CaptionProperty).toString();
    value->setAccessibleName(text.isEmpty() ? caption : caption + QStringLiteral(": ") + text);
}

// Shows the present text again, so the accessible name is right before any value arrives.
void caption(QLabel *value, const QString &text) {
    value->setProperty(CaptionProperty, text);
    showValue(value, value->text());
}
} // namespace

BattleStatCard::BattleStatCard(QWidget *parent) : QFrame(parent) {
    setObjectName(QStringLiteral("CardRect"));
    setFrameShape(QFrame::StyledPanel);
    // Created without a parent because it is nested in the card's own layout further down, which
    // then takes it over.
    auto *grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(2);
    SpeedStat = named(this, "SpeedStat");
    DefStat = named(this, "DefStat");
    auto *speedLabel = named(this, "SpeedLabel", QStringLiteral("Speed"));
    auto *defLabel = named(this, "DefLabel", QStringLiteral("Defence"));
    speedLabel->setBuddy(SpeedStat);
    defLabel->setBuddy(DefStat);
    caption(SpeedStat, QStringLiteral("Speed"));
    caption(DefStat, QStringLiteral("Defence"));
    grid->addWidget(speedLabel, 0, 0);
    grid->addWidget(SpeedStat, 0, 1);
    grid->addWidget(defLabel, 0, 2);
    grid->addWidget(DefStat, 0, 3);
    grid->addWidget(named(this, "RangeS", QStringLiteral("S")), 1, 1);
    grid->addWidget(named(this, "RangeM", QStringLiteral("M")), 1, 2);
    grid->addWidget(named(this, "RangeL", QStringLiteral("L")), 1, 3);
    grid->addWidget(named(this, "AILabel", QStringLiteral("AI:")), 2, 0);
    grid->addWidget(named(this, "ATLabel", QStringLiteral("AT:")), 3, 0);
    const char *ranges[3] = {"short", "medium", "long"};
    for (int i = 0; i < 6; ++i) {
        // The temporary byte array lives until the end of the statement, and named() copies the
        // text out of it before that.
        ATStat[i] = named(this, QStringLiteral("ATStat%1").arg(i).toLatin1().constData());
        caption(ATStat[i], QStringLiteral("%1 %2 range")
                               .arg(i < 3 ? QStringLiteral("Against infantry") : QStringLiteral("Against armour"),
                                    QString::fromLatin1(ranges[i % 3])));
        // Three cells to a row, under S, M and L. For i = 4 this gives row 2 + 1 = 3 and column 1
        // + 1 = 2, the medium range against armour.
        grid->addWidget(ATStat[i], 2 + i / 3, 1 + i % 3);
    }
    ROZBox = new QFrame(this);
    ROZBox->setObjectName(QStringLiteral("ROZBox"));
    auto *roz = new QHBoxLayout(ROZBox);
    roz->setContentsMargins(0, 0, 0, 0);
    HHRWZStat = named(ROZBox, "HHRWZStat", QStringLiteral("Warzones:"));
    HHRWZ = named(ROZBox, "HHRWZ");
    HHRWZStat->setBuddy(HHRWZ);
    caption(HHRWZ, QStringLiteral("Warzones"));
    roz->addWidget(HHRWZStat);
    roz->addWidget(HHRWZ, 1);
    SAField = new QTextEdit(this);
    SAField->setObjectName(QStringLiteral("SAField"));
    SAField->setReadOnly(true);
    SAField->setAccessibleName(QStringLiteral("Special abilities"));

    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(6, 6, 6, 6);
    box->setSpacing(4);
    box->addLayout(grid);
    box->addWidget(ROZBox);
    // The only stretching part, so it takes the height that is left, including that of a hidden
    // ROZBox.
    box->addWidget(SAField, 1);
}

// Empties the values but keeps the captions and leaves the war zones shown or hidden as they were.
void BattleStatCard::clear() {
    for (QLabel *l : {SpeedStat, DefStat, HHRWZ})
        showValue(l, QString());
    for (QLabel *l : ATStat)
        showValue(l, QString());
    SAField->clear();
}

void BattleStatCard::setRozShown(bool roz) {
    ROZBox->setVisible(roz);
    HHRWZStat->setVisible(roz);
    HHRWZ->setVisible(roz);
}

void BattleStatCard::showStats(const cards::StatsObject &stats, bool roz) {
    clear();
    setRozShown(roz);
    showValue(SpeedStat, stats.mSpeed);
    showValue(DefStat, stats.GetDefs());
    // The index has to mean the same on both sides: 0 to 2 against infantry, 3 to 5 against
    // armour, each from short to long.
    for (int i = 0; i < 6; ++i)
        showValue(ATStat[i], SA::dashWhenEmpty(stats.attack(i)));
    if (roz)
        showValue(HHRWZ, stats.mHHRWZ);
    // Written straight into the field's document, which clear() has emptied.
    SA::CreateTextOutput(*SAField->document(), stats.mSot);
}

} // namespace zorv::gui
