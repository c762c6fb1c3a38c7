/*
 * Opens and fills the two kinds of stat window, one for a unit of the player and one for a catalog
 * figure. The static Show functions first claim the id in the registry and only then construct and
 * show the window; the base class gives the id back. Construction loads nothing: the base class
 * timer calls LoadFigureCardData a moment later, which reads the header, then the stats, then the
 * abilities. What it stores in mSAList and mTypeID is needed again when the user switches to the
 * Q&A text.
 */
#include "StatShowWindow.h"

#include "cards/CardHeader.h"

#include "app/Interaction.h"
#include "cards/InspectorRegistry.h"
#include "cards/SAListManager.h"
#include "store/Database.h"

#include <QFrame>
#include <QLabel>
#include <QTimer>

namespace zorv::gui {

namespace SA = cards::SAListManager;

StatShowWindow::StatShowWindow(store::Database &player, store::Database &catalog, qint64 unitRowId,
                               const StatWindowOptions &options, cards::InspectorRegistry &registry, QWidget *parent)
    : StatWindowBase(catalog, unitRowId, options, registry, parent), mDB(player) {
    setObjectName(QStringLiteral("StatShowWindow"));
}

StatShowWindow *StatShowWindow::ShowInspector(store::Database &player, store::Database &catalog, qint64 unitRowId,
                                              const StatWindowOptions &options, cards::InspectorRegistry &registry,
                                              Interaction &interaction, QWidget *parent) {
    // The id is claimed here, not in the constructor, so a window built directly would release an
    // id on closing that it never claimed. A null result means no new window was made.
    if (!registry.tryOpen(unitRowId)) {
        interaction.beep();
        return nullptr;
    }
    auto *w = new StatShowWindow(player, catalog, unitRowId, options, registry, parent);
    w->show();
    return w;
}

void StatShowWindow::LoadFigureCardData() {
    const auto header = cards::readUnitCardHeader(mDB, id());
    if (!header) {
        // Without a header there is nothing to show, so the window closes itself. WA_DeleteOnClose
        // defers the deletion, so returning from this method is still valid, but nothing more
        // should be loaded.
        close();
        return;
    }
    showHeader(*header);
    // Set before the stats are looked up, so the type is known to the Q&A even when the lookup
    // below fails and the stats stay blank.
    mTypeID = header->typeId;

    const auto stats = SA::getStatsOB(id(), mDB, mCatalog, mOptions.ownStats, &mSAList);
    if (!stats)
        return;
    mSpeedStat->setText(stats->mSpeed);
    mDefStat->setText(stats->GetDefs());
    for (int i = 0; i < 6; ++i)
        showAttack(i, stats->attack(i));
    if (mOptions.roz)
        mWarZones->setText(stats->mHHRWZ);
    // Kept so that abilities() can restore the text after the Q&A without another lookup.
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
    const auto header = cards::readFigureCardHeader(mCatalog, id());
    if (!header) {
        close();
        return;
    }
    // The header of a figure already carries speed, defence and attacks, so no separate stats
    // lookup follows. A front of 5 and a rear of 4 appear as "5/4".
    showHeader(*header);
    mSpeedStat->setText(header->speed);
    mDefStat->setText(QString::number(header->defFront) + QLatin1Char('/') + QString::number(header->defRear));
    for (int i = 0; i < 6; ++i)
        showAttack(i, header->attacks[size_t(i)]);
    // Must be set before abilities() is called below, because that method builds its result from
    // mSAList.
    mSAList = header->saList;
    mTypeID = header->typeId;
    showAbilities(abilities());
}

QList<cards::SATagObject> GlobalStatShowWindow::abilities() {
    return SA::GetSAArray(mCatalog, mSAList);
}

} // namespace zorv::gui
