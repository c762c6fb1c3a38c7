#pragma once

#include <QFrame>

class QLabel;
class QTextEdit;

namespace zorv::cards {
struct StatsObject;
}

namespace zorv::gui {

// The stat card of the "Order of Battle" page (CardRect): speed, defence, the
// six attack values under "S", "M", "L", the war zones when the ROZ preference
// is on, and the special abilities, which take the war zones' room when it is off.
class BattleStatCard : public QFrame {
    Q_OBJECT

public:
    explicit BattleStatCard(QWidget *parent = nullptr);

    void clear();
    void setRozShown(bool roz);
    void showStats(const cards::StatsObject &stats, bool roz);

    QLabel *SpeedStat, *DefStat, *ATStat[6];
    QFrame *ROZBox;
    QLabel *HHRWZStat, *HHRWZ;
    QTextEdit *SAField;
};

} // namespace zorv::gui
