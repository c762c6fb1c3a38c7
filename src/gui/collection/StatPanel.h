#pragma once

#include <QFrame>

class QLabel;
class QTextEdit;

namespace zorv::store {
class Database;
}

namespace zorv::gui {

// The stat panel of the roster page (Inforect): speed, defence, the six attack
// values, war zones (ROZ only) and the special abilities of the selected unit
// or of the figure chosen in the set list.
class StatPanel : public QFrame {
    Q_OBJECT

public:
    explicit StatPanel(QWidget *parent = nullptr);

    void ClearStat1Shower();
    // The unit's own stats when ownStats and it has them, else its figure's.
    // False when neither could be found.
    bool ShowTheUnitStats(qint64 unitRowId, store::Database &player, store::Database &catalog, bool ownStats, bool roz);
    // A figure of the set list: speed, defence, attack values and its abilities.
    void ShowSystemStats(const QString &speed, int defFront, int defRear, const QStringList &attack,
                         const QString &saList, store::Database &catalog);
    void setRozShown(bool roz);

private:
    QLabel *SpeedShow, *DefenceShow, *ATStatX[6];
    QFrame *ROZBox;
    QLabel *HHRWZStat, *HHRWZ;
    QTextEdit *SAShowField;
};

} // namespace zorv::gui
