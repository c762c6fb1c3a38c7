/*
 * Builds a read-only panel of labels and a text field and fills it from either of two sources.
 * ShowTheUnitStats looks a unit up by row id through getStatsOB, while ShowSystemStats takes ready
 * values from its caller and looks up the abilities alone. Both empty the panel through
 * ClearStat1Shower before writing, so no value of the previous selection can stay behind. The war
 * zones row is filled and switched by the unit path; otherwise a caller switches it with
 * setRozShown.
 */
#include "StatPanel.h"

#include "cards/SAListManager.h"

#include <QGridLayout>
#include <QLabel>
#include <QTextEdit>
#include <QVBoxLayout>

namespace zorv::gui {

namespace SA = cards::SAListManager;

namespace {
QLabel *namedLabel(const char *name, const QString &text, QWidget *parent) {
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}
} // namespace

StatPanel::StatPanel(QWidget *parent) : QFrame(parent) {
    setObjectName(QStringLiteral("Inforect"));
    setFrameShape(QFrame::StyledPanel);
    auto *grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(2);
    grid->addWidget(new QLabel(QStringLiteral("Speed:"), this), 0, 0);
    SpeedShow = namedLabel("SpeedShow", {}, this);
    grid->addWidget(SpeedShow, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Defence:"), this), 0, 2);
    DefenceShow = namedLabel("DefenceShow", {}, this);
    grid->addWidget(DefenceShow, 0, 3);
    grid->addWidget(namedLabel("StaticText17", QStringLiteral("S"), this), 1, 1);
    grid->addWidget(namedLabel("StaticText18", QStringLiteral("M"), this), 1, 2);
    grid->addWidget(namedLabel("StaticText19", QStringLiteral("L"), this), 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("AI:"), this), 2, 0);
    grid->addWidget(new QLabel(QStringLiteral("AT:"), this), 3, 0);
    // The six values fill two rows of three under S, M and L, the AI row first. For i = 4 the cell
    // is row 2 + 4 / 3 = 3, column 1 + 4 % 3 = 2, which is AT at M.
    for (int i = 0; i < 6; ++i) {
        ATStatX[i] = new QLabel(this);
        ATStatX[i]->setObjectName(QStringLiteral("ATStatX%1").arg(i));
        grid->addWidget(ATStatX[i], 2 + i / 3, 1 + i % 3);
    }

    ROZBox = new QFrame(this);
    ROZBox->setObjectName(QStringLiteral("ROZBox"));
    auto *roz = new QHBoxLayout(ROZBox);
    roz->setContentsMargins(0, 0, 0, 0);
    HHRWZStat = namedLabel("HHRWZStat", QStringLiteral("Warzones:"), ROZBox);
    HHRWZ = namedLabel("HHRWZ", {}, ROZBox);
    roz->addWidget(HHRWZStat);
    roz->addWidget(HHRWZ, 1);

    SAShowField = new QTextEdit(this);
    SAShowField->setObjectName(QStringLiteral("SAShowField"));
    SAShowField->setReadOnly(true);
    SAShowField->setAccessibleName(QStringLiteral("Special abilities"));

    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(4, 4, 4, 4);
    box->setSpacing(3);
    box->addLayout(grid);
    // The text field alone has a stretch factor, so it takes the height that ROZBox gives up when
    // hidden.
    box->addWidget(SAShowField, 1);
    box->addWidget(ROZBox);
}

void StatPanel::ClearStat1Shower() {
    SpeedShow->clear();
    DefenceShow->clear();
    for (QLabel *l : ATStatX)
        l->clear();
    HHRWZ->clear();
    SAShowField->clear();
}

void StatPanel::setRozShown(bool roz) {
    // Without ROZ the abilities take the room of the war zones box.
    ROZBox->setVisible(roz);
    HHRWZStat->setVisible(roz);
    HHRWZ->setVisible(roz);
}

bool StatPanel::ShowTheUnitStats(qint64 unitRowId, store::Database &player, store::Database &catalog, bool ownStats,
                                 bool roz) {
    // Clearing and switching the war zones come before the lookup, so a failed lookup leaves an
    // empty panel with the right layout.
    ClearStat1Shower();
    setRozShown(roz);
    // getStatsOB hands back the ability list string here; the panel has no further use for it,
    // because mSot already holds the abilities to print.
    QString catalogSAList;
    const auto stats = SA::getStatsOB(unitRowId, player, catalog, ownStats, &catalogSAList);
    if (!stats)
        return false;
    SpeedShow->setText(stats->mSpeed);
    DefenceShow->setText(stats->GetDefs());
    for (int i = 0; i < 6; ++i)
        ATStatX[i]->setText(SA::dashWhenEmpty(stats->attack(i)));
    if (roz)
        HHRWZ->setText(stats->mHHRWZ);
    SA::CreateTextOutput(*SAShowField->document(), stats->mSot);
    return true;
}

void StatPanel::ShowSystemStats(const QString &speed, int defFront, int defRear, const QStringList &attack,
                                const QString &saList, store::Database &catalog) {
    ClearStat1Shower();
    SpeedShow->setText(speed);
    DefenceShow->setText(QString::number(defFront) + QLatin1Char('/') + QString::number(defRear));
    // Both bounds count: a list shorter than six leaves the remaining labels cleared, and entries
    // past the sixth are ignored. Unlike the unit path, the texts are shown as they come, without
    // dashWhenEmpty.
    for (int i = 0; i < 6 && i < attack.size(); ++i)
        ATStatX[i]->setText(attack.at(i));
    SA::CreateTextOutput(*SAShowField->document(), SA::GetSAArray(catalog, saList));
}

} // namespace zorv::gui
