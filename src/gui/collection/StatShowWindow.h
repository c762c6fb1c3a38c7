#pragma once

#include "StatWindowBase.h"

namespace zorv::gui {

class Interaction;

// The stats of an owned unit: its own stats when the preference asks for them
// and it has them, else its catalog figure's.
class StatShowWindow : public StatWindowBase {
    Q_OBJECT
public:
    StatShowWindow(store::Database &player, store::Database &catalog, qint64 unitRowId,
                   const StatWindowOptions &options, cards::InspectorRegistry &registry, QWidget *parent = nullptr);

    // Opens the window of a unit, or beeps when one is open already (App.ShowInspector).
    static StatShowWindow *ShowInspector(store::Database &player, store::Database &catalog, qint64 unitRowId,
                                         const StatWindowOptions &options, cards::InspectorRegistry &registry,
                                         Interaction &interaction, QWidget *parent = nullptr);

protected:
    void LoadFigureCardData() override;
    QList<cards::SATagObject> abilities() override { return mShown; }

private:
    store::Database &mDB;
    QList<cards::SATagObject> mShown;
};

// The stats of a catalog figure.
class GlobalStatShowWindow : public StatWindowBase {
    Q_OBJECT
public:
    GlobalStatShowWindow(store::Database &catalog, qint64 figureId, const StatWindowOptions &options,
                         cards::InspectorRegistry &registry, QWidget *parent = nullptr);

    // App.ShowGlobalInspector.
    static GlobalStatShowWindow *ShowGlobalInspector(store::Database &catalog, qint64 figureId,
                                                     const StatWindowOptions &options,
                                                     cards::InspectorRegistry &registry, Interaction &interaction,
                                                     QWidget *parent = nullptr);

protected:
    void LoadFigureCardData() override;
    QList<cards::SATagObject> abilities() override;
};

} // namespace zorv::gui
