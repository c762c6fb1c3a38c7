/*
 * Builds the scenario editor window and moves one ScenarioRecord between the store and five pages.
 * LoadScenario hands the parts of a stored record to the pages in a fixed order, and
 * currentScenario collects them again for saving. The side pages read the year from the operation
 * page through a callback, and a changed date makes both reload their unit lists. Figures that a
 * load could not restore collect in mLeftOut until the window is shown. A successful save
 * refreshes the main window's list and closes the editor.
 */
#include "ScenarioEditorWindow.h"

#include "BattlefieldPage.h"
#include "DescriptionPage.h"
#include "OperationPage.h"
#include "SidePage.h"
#include "app/App.h"
#include "app/Interaction.h"
#include "collection/PlayerDBWindow.h"
#include "scenarios/ScenarioRules.h"
#include "scenarios/ScenarioStore.h"
#include "store/KelvoPictureStuff.h"
#include "widgets/MilTab.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace zorv::gui {

using namespace scenarios;
namespace K = KelvoPictureStuff;

ScenarioEditorWindow::ScenarioEditorWindow(PlayerDBWindow &parent)
    : mParent(parent), mApp(parent.app()), mLease(parent.OpenedBattleManager()), mDB(parent.GetDatabase()) {
    setObjectName(QStringLiteral("ScenarioEditorWindow"));
    setWindowTitle(QStringLiteral("Scenario Editor"));
    resize(1000, 660);

    auto *central = new QWidget(this);
    MilitaryTab = new MilTab(central);
    MilitaryTab->setObjectName(QStringLiteral("MilitaryTab"));
    MilitaryTab->setAccessibleName(QStringLiteral("Scenario pages"));
    // Tab positions are used as page numbers, so this order has to match the Page enum and the
    // order in which PanelView gets its pages.
    for (const char *caption : {"Operation", "Description", "Axis", "Allies", "Battlefield"})
        MilitaryTab->AddTab(QString::fromLatin1(caption));
    MilitaryTab->SetWidth(140);
    MilitaryTab->setFlipPlayer([this] { mApp.PlayFlip(); });

    PanelView = new QStackedWidget(central);
    PanelView->setObjectName(QStringLiteral("PanelView"));
    mOperation = new OperationPage(mApp.interaction(), PanelView);
    mDescription = new DescriptionPage(PanelView);
    // Reads the date at each call, not once here, so a side page gets the year as it stands when
    // it loads its units. mOperation must exist before the first such load.
    const auto year = [this] { return mOperation->date().year(); };
    for (int side = 0; side < SideCount; ++side)
        mSides[side] = new SidePage(side, mApp, year, PanelView);
    // The page does not show its extra windows itself: the callback enters each one in mWindows
    // first and then shows it.
    mBattlefield = new BattlefieldPage(
        mApp,
        [this](QWidget *window) {
            mWindows.add(window);
            window->show();
        },
        PanelView);
    // mSides is indexed by side and the stack by tab, so the two sides are named explicitly here
    // to put Axis before Allies as in the Page enum.
    for (QWidget *page :
         std::initializer_list<QWidget *>{mOperation, mDescription, mSides[AxisSide], mSides[AlliedSide], mBattlefield})
        PanelView->addWidget(page);

    SaveScenarioButton = new QPushButton(QStringLiteral("Save Scenario"), central);
    SaveScenarioButton->setObjectName(QStringLiteral("SaveScenarioButton"));
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(SaveScenarioButton);
    auto *box = new QVBoxLayout(central);
    box->setContentsMargins(0, 4, 0, 8);
    box->addWidget(MilitaryTab);
    box->addWidget(PanelView, 1);
    box->addLayout(bottom);
    bottom->setContentsMargins(8, 0, 8, 0);
    setCentralWidget(central);
    mApp.installMenuBar(this);

    connect(MilitaryTab, &MilTab::TabSelected, this, &ScenarioEditorWindow::showPage);
    connect(mOperation, &OperationPage::dateChanged, this, &ScenarioEditorWindow::reloadBothUnitLists);
    connect(SaveScenarioButton, &QPushButton::clicked, this, &ScenarioEditorWindow::SaveScenarioButton_Action);

    // Filling the army list also loads the units. ButtSetter is called by hand because SidePage
    // connects its set-up box only after filling it, so no signal has applied the first mode yet.
    for (SidePage *side : mSides) {
        side->RepopulateArmList();
        side->ButtSetter();
    }
    MilitaryTab->SelectFirstItem();
    PanelView->setCurrentIndex(OperationTab);
}

ScenarioEditorWindow::~ScenarioEditorWindow() = default;

// The maps are loaded when the Battlefield tab is first chosen, not when the editor opens;
// mapsLoaded keeps later visits from loading them again.
void ScenarioEditorWindow::showPage(int index) {
    PanelView->setCurrentIndex(index);
    if (index == BattlefieldTab && !mBattlefield->mapsLoaded())
        mBattlefield->LoadMaps();
}

void ScenarioEditorWindow::reloadBothUnitLists() {
    // Units are offered only up to the scenario's year.
    for (SidePage *side : mSides)
        side->LoadAvailList();
}

// The order of the steps matters. Each side's set-up mode comes first because LoadTroops and
// LoadOpList depend on it, then the armies, which decide the units offered, then the units, and
// last the groups, whose members are looked up in the unit list.
bool ScenarioEditorWindow::LoadScenario(qint64 id) {
    mWasLoaded = true;
    mRowID = id;
    store::DbError error;
    const std::optional<ScenarioRecord> s = ScenarioStore::LoadScenario(mDB, id, &error);
    if (!s) {
        // No record but no error either means that the row does not exist, which only beeps; a
        // real database error is reported with its details.
        if (error.ok())
            mApp.interaction().beep();
        else
            mApp.interaction().reportFailure(this, QStringLiteral("The scenario could not be read."), error,
                                             windowTitle());
        close();
        return false;
    }
    // The fields, in the stored order; the picture keeps its bytes unless it is changed.
    mOperation->setFields(*s, K::StringToPicture(s->scenarioPicture));
    mLoadedPicture = s->scenarioPicture;
    // Read back from the page, so that currentScenario later compares two images that both came
    // from OperationPage::picture.
    mLoadedImage = mOperation->picture();
    mDescription->setFields(*s);
    mSides[AlliedSide]->setStoredFields(s->sides[AlliedSide]);
    mSides[AxisSide]->setStoredFields(s->sides[AxisSide]);
    mBattlefield->setNorth(s->northDegrees);
    for (SidePage *side : mSides)
        side->LoadArmies(s->sides[side->side()].armies);
    // Each side's stored units and group members come back, also those its
    // armies and year do not offer; figures the catalog no longer has cannot.
    QList<qint64> lostUnits[SideCount], lostMembers[SideCount];
    for (SidePage *side : mSides)
        lostUnits[side->side()] = side->LoadTroops(s->sides[side->side()].units);
    {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        mBattlefield->LoadMapElements(s->map);
        QGuiApplication::restoreOverrideCursor();
    }
    for (SidePage *side : mSides)
        if (s->sides[side->side()].opList)
            lostMembers[side->side()] = side->LoadOpList(s->sides[side->side()].groups);
    for (int side : {AxisSide, AlliedSide}) {
        const QString name = side == AxisSide ? QStringLiteral("Axis") : QStringLiteral("Allied");
        if (!lostUnits[side].isEmpty())
            mLeftOut << QStringLiteral("%1 units: %2.").arg(name, figureList(lostUnits[side]));
        if (!lostMembers[side].isEmpty())
            mLeftOut << QStringLiteral("%1 combat groups: %2.").arg(name, figureList(lostMembers[side]));
    }
    return true;
}

// Keeps the order of first appearance. For the figures 12, 40, 12 the result is "figure 12 (2
// times), figure 40".
QString ScenarioEditorWindow::figureList(const QList<qint64> &figures) {
    // One entry per figure, with the number of units or members it had.
    QStringList named;
    QList<qint64> seen;
    for (qint64 id : figures) {
        if (seen.contains(id))
            continue;
        seen << id;
        const auto n = figures.count(id);
        named << (n == 1 ? QStringLiteral("figure %1").arg(id) : QStringLiteral("figure %1 (%2 times)").arg(id).arg(n));
    }
    return named.join(QStringLiteral(", "));
}

void ScenarioEditorWindow::showEvent(QShowEvent *event) {
    QMainWindow::showEvent(event);
    if (mLeftOut.isEmpty())
        return;
    // Told once, over the editor once it shows.
    const QStringList lines = std::exchange(mLeftOut, {});
    // A zero timer runs after the show event has been handled, so the message does not hold it up.
    // With this as context, the call is dropped if the window is destroyed first.
    QTimer::singleShot(0, this, [this, lines] {
        MessageRequest r;
        r.title = windowTitle();
        r.message = QStringLiteral("Some units of this scenario can no longer be shown.");
        r.explanation = QStringLiteral("The figures database no longer has these figures:\n") +
                        lines.join(QLatin1Char('\n')) +
                        QStringLiteral("\nThey are left out, and saving stores the scenario without them.");
        r.icon = MessageRequest::Icon::Warning;
        mApp.interaction().message(this, r);
    });
}

ScenarioRecord ScenarioEditorWindow::currentScenario() {
    ScenarioRecord s;
    mOperation->fields(s);
    mDescription->fields(s);
    // Three cases: no picture stores an empty string, a picture equal to the loaded one stores the
    // original string again, and anything else is encoded anew.
    const QImage picture = mOperation->picture();
    if (picture.isNull())
        s.scenarioPicture.clear();
    else if (!mLoadedPicture.isEmpty() && picture == mLoadedImage)
        s.scenarioPicture = mLoadedPicture;
    else
        s.scenarioPicture = K::PictureToString(picture);
    s.mapPicture = K::PictureToString(mBattlefield->previewPicture());
    s.northDegrees = mBattlefield->north();
    for (SidePage *side : mSides)
        s.sides[side->side()] = side->record();
    s.map = mBattlefield->storedRows();
    return s;
}

// Fills a scratch record from the operation page alone, as only the campaign and the operation
// name are checked. An empty result from MissingField means that nothing is missing.
bool ScenarioEditorWindow::DataInputValidate() {
    ScenarioRecord s;
    mOperation->fields(s);
    const QString field = Rules::MissingField(s.campaign, s.opName);
    if (field.isEmpty())
        return true;
    mApp.interaction().beep();
    ShowMissingDataAlert(field);
    // The user may be saving from another tab, so the operation page comes to the front before the
    // focus goes to its field.
    MilitaryTab->SelectTab(OperationTab);
    PanelView->setCurrentIndex(OperationTab);
    mOperation->focusField(field);
    return false;
}

void ScenarioEditorWindow::ShowMissingDataAlert(const QString &field) {
    MessageRequest r;
    r.title = QStringLiteral("Missing Data");
    r.message = QStringLiteral("No data for field '") + field + QStringLiteral("' was entered.");
    r.explanation = QStringLiteral("Please fill in the missing information and try to save again.");
    r.icon = MessageRequest::Icon::Warning;
    mApp.interaction().message(this, r);
}

void ScenarioEditorWindow::SaveScenarioButton_Action() {
    if (!DataInputValidate())
        return;
    const ScenarioRecord s = currentScenario();
    // Zero stands for a scenario that has no row yet; a loaded one is saved under its own row
    // number.
    qint64 id = mWasLoaded ? mRowID : 0;
    const store::DbError error = ScenarioStore::SaveScenario(mDB, s, id);
    if (!error.ok()) {
        mApp.interaction().reportFailure(this, QStringLiteral("The scenario was not saved."), error, windowTitle());
        return;
    }
    mWasLoaded = true;
    mRowID = id;
    mParent.ReloadScenarioList();
    close();
}

} // namespace zorv::gui
