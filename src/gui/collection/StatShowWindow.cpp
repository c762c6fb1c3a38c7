#include "StatShowWindow.h"

#include "app/Interaction.h"
#include "cards/InspectorRegistry.h"
#include "cards/SAListManager.h"
#include "collection/RosterModel.h"
#include "store/Database.h"
#include "store/KelvoPictureStuff.h"
#include "store/Statement.h"

#include <QFrame>
#include <QLabel>
#include <QTimer>

namespace zorv::gui {

namespace K = KelvoPictureStuff;
namespace SA = cards::SAListManager;
using store::Statement;

StatShowWindow::StatShowWindow(store::Database &player, store::Database &catalog, qint64 unitRowId,
                               const StatWindowOptions &options, cards::InspectorRegistry &registry, QWidget *parent)
    : StatWindowBase(catalog, unitRowId, options, registry, parent), mDB(player) {
    setObjectName(QStringLiteral("StatShowWindow"));
}

StatShowWindow *StatShowWindow::ShowInspector(store::Database &player, store::Database &catalog, qint64 unitRowId,
                                              const StatWindowOptions &options, cards::InspectorRegistry &registry,
                                              Interaction &interaction, QWidget *parent) {
    if (!registry.tryOpen(unitRowId)) {
        interaction.beep();
        return nullptr;
    }
    auto *w = new StatShowWindow(player, catalog, unitRowId, options, registry, parent);
    w->show();
    return w;
}

void StatShowWindow::LoadFigureCardData() {
    Statement st = mDB.prepare(QStringLiteral(
        "SELECT Name, ArmyPicture, SetBase, SetIndex, SetName, Cost, Year, Availability, UnitType, ArmyPicMask, TypeID "
        "FROM UnitsTable WHERE rowid=?1"));
    st.bind(1, id());
    if (!st.next()) {
        close();
        return;
    }
    setWindowTitle(K::B64ToString(st.text(0)));
    showLogo(st.text(1), st.text(9));
    mSetStat->setText(K::B64ToString(st.text(4)) + QLatin1Char(' ') + QString::number(st.integer(2)) +
                      QLatin1Char('/') + QString::number(st.integer(3)));
    mTypeStat->setText(K::B64ToString(st.text(8)));
    mCostStat->setText(QString::number(st.integer(5)));
    mYearStat->setText(QString::number(st.integer(6)));
    mTypeID = st.integer(10);
    mAvailStat->setText(collection::RosterModel::rarityText(st.toInt(7)));

    const auto stats = SA::getStatsOB(id(), mDB, mCatalog, mOptions.ownStats, &mSAList);
    if (!stats)
        return;
    mSpeedStat->setText(stats->mSpeed);
    mDefStat->setText(stats->GetDefs());
    for (int i = 0; i < 6; ++i)
        showAttack(i, stats->attack(i));
    if (mOptions.roz)
        mWarZones->setText(stats->mHHRWZ);
    mShown = stats->mSot;
    showAbilities(mShown);
}

GlobalStatShowWindow::GlobalStatShowWindow(store::Database &catalog, qint64 figureId, const StatWindowOptions &options,
                                           cards::InspectorRegistry &registry, QWidget *parent)
    : StatWindowBase(catalog, figureId, options, registry, parent) {
    setObjectName(QStringLiteral("GlobalStatShowWindow"));
}

GlobalStatShowWindow *GlobalStatShowWindow::ShowGlobalInspector(store::Database &catalog, qint64 figureId,
                                                                const StatWindowOptions &options,
                                                                cards::InspectorRegistry &registry,
                                                                Interaction &interaction, QWidget *parent) {
    if (!registry.tryOpen(figureId)) {
        interaction.beep();
        return nullptr;
    }
    auto *w = new GlobalStatShowWindow(catalog, figureId, options, registry, parent);
    w->show();
    return w;
}

void GlobalStatShowWindow::LoadFigureCardData() {
    Statement st = mCatalog.prepare(QStringLiteral(
        "SELECT t1.FigureName, t2.ArmyPicture, t1.ItemTypeIndex, t3.SetCount, t3.SetName, t1.FigureCost, "
        "t1.HistoryYear, t1.Availability, t4.TypeName, t2.ArmyPicMask, t1.Speed, t1.DefFront, t1.DefRear, t1.AI1, "
        "t1.AI2, t1.AI3, t1.AT1, t1.AT2, t1.AT3, t1.SAList, t1.TypeID FROM FigureTable t1, ArmyTable t2, SetTable t3, "
        "TypeTable t4 WHERE t1.rowid=?1 AND t2.rowid=t1.ArmyID AND t3.rowid=t1.SetID and t4.rowid=t1.TypeID "));
    st.bind(1, id());
    if (!st.next()) {
        close();
        return;
    }
    setWindowTitle(K::B64ToString(st.text(0)));
    showLogo(st.text(1), st.text(9));
    mSetStat->setText(K::B64ToString(st.text(4)) + QLatin1Char(' ') + QString::number(st.integer(2)) +
                      QLatin1Char('/') + QString::number(st.integer(3)));
    mTypeStat->setText(K::B64ToString(st.text(8)));
    mCostStat->setText(QString::number(st.integer(5)));
    mYearStat->setText(QString::number(st.integer(6)));
    mAvailStat->setText(collection::RosterModel::rarityText(st.toInt(7)));
    mSpeedStat->setText(st.text(10));
    mDefStat->setText(QString::number(st.integer(11)) + QLatin1Char('/') + QString::number(st.integer(12)));
    for (int i = 0; i < 6; ++i)
        showAttack(i, st.text(13 + i));
    mSAList = st.text(19);
    mTypeID = st.integer(20);
    showAbilities(abilities());
}

QList<cards::SATagObject> GlobalStatShowWindow::abilities() {
    return SA::GetSAArray(mCatalog, mSAList);
}

} // namespace zorv::gui
