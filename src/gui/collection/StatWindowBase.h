#pragma once

#include "cards/SATagObject.h"

#include <QWidget>

class QFrame;
class QLabel;
class QPushButton;
class QTextEdit;
class QTimer;

namespace zorv::cards {
class InspectorRegistry;
struct CardHeader;
} // namespace zorv::cards
namespace zorv::store {
class Database;
}

namespace zorv::gui {

// What the stat windows take from the preferences.
struct StatWindowOptions {
    bool ownStats = false; // show the player's own stats when a unit has them
    bool roz = false;      // show the war zones box
};

// The card-like panel shared by StatShowWindow and GlobalStatShowWindow: the
// controls, the delayed loading (mViewTimer), the "?"/"X" Q&A toggle and the
// removal of the id from the registry when the window closes.
class StatWindowBase : public QWidget {
    Q_OBJECT
public:
    ~StatWindowBase() override;
    qint64 id() const { return mId; }

protected:
    StatWindowBase(store::Database &catalog, qint64 id, const StatWindowOptions &options,
                   cards::InspectorRegistry &registry, QWidget *parent);

    // Fills the window (run by mViewTimer shortly after it is shown).
    virtual void LoadFigureCardData() = 0;
    // The special abilities shown when the Q&A is not.
    virtual QList<cards::SATagObject> abilities() = 0;

    void showLogo(const QString &picture, const QString &mask);
    // Title, logo, set place, type, cost, year and rarity.
    void showHeader(const cards::CardHeader &header);
    void showAttack(int i, const QString &value);
    void showAbilities(const QList<cards::SATagObject> &list);
    void closeEvent(QCloseEvent *event) override;

    store::Database &mCatalog;
    StatWindowOptions mOptions;
    QString mSAList;
    qint64 mTypeID = 0;
    QLabel *mLogo, *mSetStat, *mTypeStat, *mCostStat, *mYearStat, *mAvailStat, *mSpeedStat, *mDefStat;
    QLabel *mATStat[6];
    QLabel *mWarZonesLabel, *mWarZones;
    QFrame *mROZBox;
    QTextEdit *mSAField;
    QPushButton *mQAButton;

private:
    void ShowQAButton_Action();

    qint64 mId;
    cards::InspectorRegistry &mRegistry;
    QTimer *mViewTimer;
};

} // namespace zorv::gui
