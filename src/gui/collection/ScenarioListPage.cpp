/*
 * Shows the player's scenarios in a list and acts on the selected one: edit, print, export, delete
 * or build a battle set. Creating and importing need no selection. The constructor wires the list
 * and the buttons, and selectionChanged decides which buttons can be pressed. Each action looks up
 * the selection when it runs, turns the row into a scenario id through the model, and hands that
 * id to an editor, a sheet, the print starter or the database. The main window supplies the
 * database, the dialogs and the child windows, so the page holds no copy of them.
 */
#include "ScenarioListPage.h"

#include "PlayerDBWindow.h"
#include "app/App.h"
#include "app/DocumentsFolder.h"
#include "app/Interaction.h"
#include "battlesets/BattleManagerWindow.h"
#include "battlesets/ScenarioBSSheet.h"
#include "battlesets/ScenarioBattleSet.h"
#include "collection/ScenarioListModel.h"
#include "collection/SetLists.h"
#include "common/ListRoles.h"
#include "exchange/ScenarioExchange.h"
#include "exchange/ScenarioExportSheet.h"
#include "print/PrintJobStarter.h"
#include "print/PrintScenarioSheet.h"
#include "scenarios/ScenarioEditorWindow.h"
#include "widgets/ListColumns.h"
#include "widgets/PageWidgets.h"

#include <QDir>
#include <QGridLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace zorv::gui {

using collection::ScenarioListModel;

namespace X = exchange::ScenarioExchange;

namespace {
// Both file dialogs take this filter, so what export writes is offered again by import.
const QString ScenarioFileFilter = QStringLiteral("Scenario XML-file (*.xml)");

// Reads the literals as Latin-1, so a caption or help text with characters outside that range
// would show wrongly.
QPushButton *button(QWidget *parent, const char *name, const char *caption, const char *help) {
    return PageWidgets::button(parent, name, QString::fromLatin1(caption), QString::fromLatin1(help));
}
} // namespace

ScenarioListPage::ScenarioListPage(PlayerDBWindow &window)
    : QWidget(&window), mWindow(window), mModel(new ScenarioListModel(this)) {
    setObjectName(QStringLiteral("ScenariosPage"));
    ScenarioList = PageWidgets::rowList(this, "ScenarioList", mModel);
    ScenarioList->setAccessibleName(QStringLiteral("Scenarios"));
    QHeaderView *header = ScenarioList->header();
    // Scenario name is the column that takes up spare width; letting the last section stretch as
    // well would make the two share it.
    header->setStretchLastSection(false);
    header->setSectionResizeMode(ScenarioListModel::ScenarioName, QHeaderView::Stretch);
    fitColumns();
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    // Column -1 means no sorted column. It is set before the connection below, so this change does
    // not reach the model as a sort request.
    header->setSortIndicator(-1, Qt::AscendingOrder);
    connect(header, &QHeaderView::sortIndicatorChanged, mModel,
            [this](int column, Qt::SortOrder order) { mModel->sort(column, order); });

    CreateScenarioButton = button(this, "CreateScenarioButton", "Create Scenario",
                                  "Open the scenario editor where you can create new scenarios to print or share.");
    EditScenarioButton =
        button(this, "EditScenarioButton", "Edit Scenario", "Open the scenario editor to edit the selected scenario.");
    PrintScenarioButton = button(this, "PrintScenarioButton", "Print Scenario", "Print the selected scenario.");
    DeleteScenarioButton = button(this, "DeleteScenarioButton", "Delete Scenario", "Delete the selected scenario.");
    ExportScenarioButton = button(this, "ExportScenarioButton", "Export Scenario", "Export Scenario as XML");
    ImportScenarioButton = button(this, "ImportScenarioButton", "Import Scenario", "Import a Scenario XML file");
    ScenarioBattleSetButton =
        button(this, "ScenarioBattleSetButton", "Scenario Battleset", "Create a Battleset based on this Scenario");
    // Two rows of buttons on a grid. Column 4 holds nothing and takes all the stretch, which keeps
    // the buttons packed to the left when the window widens.
    auto *buttons = new QGridLayout;
    buttons->addWidget(CreateScenarioButton, 0, 0);
    buttons->addWidget(EditScenarioButton, 0, 1);
    buttons->addWidget(PrintScenarioButton, 0, 2);
    buttons->addWidget(DeleteScenarioButton, 0, 3);
    buttons->addWidget(ExportScenarioButton, 1, 0);
    buttons->addWidget(ImportScenarioButton, 1, 1);
    buttons->addWidget(ScenarioBattleSetButton, 1, 2);
    buttons->setColumnStretch(4, 1);
    auto *page = new QVBoxLayout(this);
    page->addWidget(ScenarioList, 1);
    page->addLayout(buttons);

    // This is bound to the selection model the view has now. Giving the view another model later
    // would replace that object and leave the buttons without updates.
    connect(ScenarioList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ScenarioListPage::selectionChanged);
    connect(DeleteScenarioButton, &QPushButton::clicked, this, &ScenarioListPage::DeleteSelected);
    connect(CreateScenarioButton, &QPushButton::clicked, this, &ScenarioListPage::OpenNewScenarioEditor);
    connect(EditScenarioButton, &QPushButton::clicked, this, &ScenarioListPage::EditScenario);
    connect(ScenarioList, &QTreeView::doubleClicked, this, &ScenarioListPage::EditScenario);
    connect(ExportScenarioButton, &QPushButton::clicked, this, &ScenarioListPage::ExportScenarioButton_Action);
    connect(ImportScenarioButton, &QPushButton::clicked, this, &ScenarioListPage::ImportScenarioButton_Action);
    connect(ScenarioBattleSetButton, &QPushButton::clicked, this, &ScenarioListPage::ScenarioBattleSetButton_Action);
    connect(PrintScenarioButton, &QPushButton::clicked, this, &ScenarioListPage::PrintScenario);
    // No selection signal has fired yet and new buttons start enabled, so the first state is set
    // by hand, after all the buttons exist.
    selectionChanged();
}

// Refills the model from the database with painting held back, so the list does not flicker
// through half-finished states.
void ScenarioListPage::ReloadScenarioList() {
    ScenarioList->setUpdatesEnabled(false);
    mModel->load(mWindow.GetDatabase());
    // Drops the arrow left by an earlier heading click, since the rows have just been loaded anew.
    // If a column was sorted, this change also reaches the model through the connection, as a sort
    // on column -1.
    ScenarioList->header()->setSortIndicator(-1, Qt::AscendingOrder);
    fitColumns();
    ScenarioList->setUpdatesEnabled(true);
    // A model reset clears the selection without emitting selectionChanged, so the buttons would
    // otherwise keep the state of the old selection.
    selectionChanged();
}

// The name column is not listed here because its stretch mode gives it whatever the others leave.
void ScenarioListPage::fitColumns() {
    // The system's long date may be longer than the designed 150 pixels.
    ListColumns::fit(
        ScenarioList,
        {{ScenarioListModel::Year, 60}, {ScenarioListModel::Date, 150}, {ScenarioListModel::CreatedBy, 150, false}});
}

// Returns 0 when nothing is selected; callers take 0 as "do nothing", so it must not be used as a
// real scenario id.
qint64 ScenarioListPage::selectedScenario() const {
    const QModelIndexList rows = ScenarioList->selectionModel()->selectedRows();
    return rows.isEmpty() ? 0 : mModel->scenarioId(rows.first().row());
}

// Runs on each selection signal, at the end of the constructor and after a reload. Create and
// Import are left out because they work without a selection.
void ScenarioListPage::selectionChanged() {
    const bool selected = ScenarioList->selectionModel()->hasSelection();
    DeleteScenarioButton->setEnabled(selected);
    EditScenarioButton->setEnabled(selected);
    ExportScenarioButton->setEnabled(selected);
    const QModelIndexList rows = ScenarioList->selectionModel()->selectedRows();
    // A selected row is not enough here: the model must also accept that scenario for a battle
    // set. The empty check comes first, as first() on an empty list is invalid.
    ScenarioBattleSetButton->setEnabled(!rows.isEmpty() && mModel->canGenerateBattleSet(rows.first().row()));
    PrintScenarioButton->setEnabled(selected);
}

// Asks for the print options first; if the sheet returns false, no job is set or started.
void ScenarioListPage::PrintScenario() {
    const QModelIndexList rows = ScenarioList->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return;
    PrintJobStarter &printing = mWindow.printing();
    if (!PrintScenarioSheet::AskUser(&mWindow, printing.mUnitMode, printing.mJPEGPrintMode))
        return;
    const qint64 id = mModel->scenarioId(rows.first().row());
    // The name is read now and copied into the job, so the job's text does not depend on the list
    // still having this row.
    const QString name = mModel->index(rows.first().row(), ScenarioListModel::ScenarioName).data().toString();
    // The job body has to be in place before startJob. It takes the scenario from job.mPrintId
    // rather than from a captured id, and uses the page only to reach the main window.
    printing.setJob(PrintJobStarter::Scenario,
                    [this, name](PrintJobStarter &job) { DoPrintOutScenario(mWindow, job.mPrintId, name); });
    printing.startJob(PrintJobStarter::Scenario, id);
}

// Repeats the test that enables the button, so a call without a suitable row ends here.
void ScenarioListPage::ScenarioBattleSetButton_Action() {
    const QModelIndexList rows = ScenarioList->selectionModel()->selectedRows();
    if (rows.isEmpty() || !mModel->canGenerateBattleSet(rows.first().row()))
        return;
    // The set-up tags are read from column 0, whichever column the selection reported.
    const QModelIndex row = rows.first().siblingAtColumn(0);
    // Row tags 2 and 3: the Axis and the Allied set-up modes.
    const battlesets::ScenarioBattleSet::SideChoice choice =
        battlesets::ScenarioBattleSet::ChooseSide(row.data(TagRole + 2).toInt(), row.data(TagRole + 3).toInt());
    // Starts as the side ChooseSide picked. With choice.ask false the sheet is skipped and that
    // side is used directly; with it true, a false answer from the sheet ends the action before a
    // window opens.
    int side = choice.side;
    if (choice.ask && !ScenarioBSSheet::AskUser(side, &mWindow))
        return;
    BattleManagerWindow::OpenForScenario(mWindow, mModel->scenarioId(row.row()), side);
}

// Takes both lists already joined. Maps "A,B" with no units gives the explanation "Maps:A,B
// Units:", so an empty list still leaves its heading.
void ScenarioListPage::ShowExportFailAlert(const QString &maps, const QString &units) {
    Interaction &ui = mWindow.app().interaction();
    ui.beep();
    MessageRequest r;
    r.title = QStringLiteral("Could not export scenario.");
    r.message = QStringLiteral("This scenario uses maps or units that are not part of the official Zorv packs, which "
                               "will prevent it from importing correctly.");
    r.explanation = QStringLiteral("Maps:") + maps + QStringLiteral(" Units:") + units;
    r.icon = MessageRequest::Icon::Warning;
    ui.message(&mWindow, r);
}

// Checks for user-made parts before asking for a file name, so a scenario that fails the check
// leaves no file behind.
void ScenarioListPage::ExportScenarioButton_Action() {
    const QModelIndexList rows = ScenarioList->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return;
    const qint64 id = mModel->scenarioId(rows.first().row());
    const X::UserMadeParts userMade = X::FindUserMade(mWindow.GetDatabase(), mWindow.app().Figures(), id);
    if (userMade.any()) {
        ShowExportFailAlert(userMade.maps.join(u','), userMade.units.join(u','));
        return;
    }
    Interaction &ui = mWindow.app().interaction();
    const QString name = mModel->index(rows.first().row(), ScenarioListModel::ScenarioName).data().toString();
    const QString file = ui.saveFile(&mWindow, QStringLiteral("Export Scenario as XML-file"), ScenarioFileFilter,
                                     QDir(DocumentsFolder()).filePath(X::SuggestedFileName(name)));
    if (file.isEmpty())
        return;
    // The id makes this an export; import builds the same sheet without one. The result is a
    // reference into the sheet, so the sheet has to stay in scope while r is read.
    ScenarioExportSheet sheet(file, mWindow, id);
    sheet.run();
    const X::ExportResult &r = sheet.exportResult();
    // Cancelling is the user's own choice and gets no message; other failures show the error text.
    if (!r.ok && !r.cancelled)
        ui.inform(&mWindow, QStringLiteral("The scenario could not be exported."), r.error,
                  QStringLiteral("Could not export scenario."));
}

// Brings in a chosen file, selects the imported scenario and then reports whatever had to be
// changed.
void ScenarioListPage::ImportScenarioButton_Action() {
    Interaction &ui = mWindow.app().interaction();
    const QString file =
        ui.openFile(&mWindow, QStringLiteral("Import Scenario XML-File"), ScenarioFileFilter, DocumentsFolder());
    if (file.isEmpty())
        return;
    // Must come before the sheet runs, so that the snapshot holds the state without the import. It
    // comes after the file choice, so backing out of the dialog takes none.
    mWindow.TakeSnapshot(QStringLiteral("before-import"));
    ScenarioExportSheet sheet(file, mWindow);
    sheet.run();
    const X::ImportResult &r = sheet.importResult();
    if (!r.ok) {
        if (!r.cancelled)
            ui.inform(&mWindow, r.message, r.detail);
        return;
    }
    // A negative row means the model does not list that scenario, and the selection then stays as
    // it is.
    if (const int row = mModel->rowOfScenario(r.scenarioId); row >= 0)
        ScenarioList->setCurrentIndex(mModel->index(row, 0));
    // Collects one line for all missing units, then the importer's notes. Two missing units and
    // one note give two lines; with neither, no message appears.
    QStringList told;
    if (!r.missingUnits.isEmpty())
        told << QStringLiteral("These units are not in your catalog; they keep the file's figure ids: %1.")
                    .arg(r.missingUnits.join(QStringLiteral(", ")));
    told << r.notes;
    if (!told.isEmpty())
        ui.inform(&mWindow,
                  r.scenarioIds.size() > 1 ? QStringLiteral("The scenarios were imported with changes.")
                                           : QStringLiteral("The scenario was imported with changes."),
                  told.join(u'\n'));
}

void ScenarioListPage::OpenNewScenarioEditor() {
    auto *editor = mWindow.childWindows().add(new ScenarioEditorWindow(mWindow));
    editor->show();
}

// Serves both the button and a double click. It goes by the selection, not by the clicked index.
void ScenarioListPage::EditScenario() {
    const qint64 id = selectedScenario();
    if (id == 0)
        return;
    auto *editor = mWindow.childWindows().add(new ScenarioEditorWindow(mWindow));
    // The editor stays hidden when the scenario cannot be loaded, so no blank editor appears in
    // place of the chosen scenario.
    if (editor->LoadScenario(id))
        editor->show();
}

void ScenarioListPage::DeleteSelected() {
    const qint64 id = selectedScenario();
    if (id == 0)
        return;
    if (!mWindow.app().interaction().confirm(
            &mWindow, QStringLiteral("Deletion Warning!"), QStringLiteral("Are you sure?"),
            QStringLiteral("Deleting this Scenario cannot be undone."), QStringLiteral("Delete Scenario")))
        return;
    // On failure the list is not reloaded, so the row and its selection stay for another try.
    if (!collection::SetLists::DoDeleteScenario(mWindow.GetDatabase(), id)) {
        mWindow.ReportWriteFailure(QStringLiteral("The scenario could not be deleted."));
        return;
    }
    ReloadScenarioList();
}

} // namespace zorv::gui
