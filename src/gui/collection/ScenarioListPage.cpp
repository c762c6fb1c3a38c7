#include "ScenarioListPage.h"

#include "PlayerDBWindow.h"
#include "app/App.h"
#include "app/Interaction.h"
#include "collection/ScenarioListModel.h"
#include "collection/SetLists.h"
#include "scenarios/ScenarioEditorWindow.h"
#include "widgets/ListColumns.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace zorv::gui {

using collection::ScenarioListModel;

namespace {
QPushButton *button(QWidget *parent, const char *name, const char *caption, const char *help) {
    auto *b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(QString::fromLatin1(help));
    return b;
}
} // namespace

ScenarioListPage::ScenarioListPage(PlayerDBWindow &window)
    : QWidget(&window), mWindow(window), mModel(new ScenarioListModel(this)) {
    setObjectName(QStringLiteral("ScenariosPage"));
    ScenarioList = new QTreeView(this);
    ScenarioList->setObjectName(QStringLiteral("ScenarioList"));
    ScenarioList->setAccessibleName(QStringLiteral("Scenarios"));
    ScenarioList->setModel(mModel);
    ScenarioList->setRootIsDecorated(false);
    ScenarioList->setUniformRowHeights(true);
    ScenarioList->setAllColumnsShowFocus(true);
    ScenarioList->setSelectionBehavior(QAbstractItemView::SelectRows);
    ScenarioList->setSelectionMode(QAbstractItemView::SingleSelection);
    ScenarioList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QHeaderView *header = ScenarioList->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(ScenarioListModel::ScenarioName, QHeaderView::Stretch);
    fitColumns();
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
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

    connect(ScenarioList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ScenarioListPage::selectionChanged);
    connect(DeleteScenarioButton, &QPushButton::clicked, this, &ScenarioListPage::DeleteSelected);
    connect(CreateScenarioButton, &QPushButton::clicked, this, &ScenarioListPage::OpenNewScenarioEditor);
    connect(EditScenarioButton, &QPushButton::clicked, this, &ScenarioListPage::EditScenario);
    connect(ScenarioList, &QTreeView::doubleClicked, this, &ScenarioListPage::EditScenario);
    // The printout, exchange files and generator are not part of the program
    // yet; their buttons stay disabled.
    ImportScenarioButton->setEnabled(false);
    selectionChanged();
}

void ScenarioListPage::ReloadScenarioList() {
    ScenarioList->setUpdatesEnabled(false);
    mModel->load(mWindow.GetDatabase());
    ScenarioList->header()->setSortIndicator(-1, Qt::AscendingOrder);
    fitColumns();
    ScenarioList->setUpdatesEnabled(true);
    selectionChanged();
}

void ScenarioListPage::fitColumns() {
    // The system's long date may be longer than the designed 150 pixels.
    ListColumns::fit(
        ScenarioList,
        {{ScenarioListModel::Year, 60}, {ScenarioListModel::Date, 150}, {ScenarioListModel::CreatedBy, 150, false}});
}

qint64 ScenarioListPage::selectedScenario() const {
    const QModelIndexList rows = ScenarioList->selectionModel()->selectedRows();
    return rows.isEmpty() ? 0 : mModel->scenarioId(rows.first().row());
}

void ScenarioListPage::selectionChanged() {
    const bool selected = ScenarioList->selectionModel()->hasSelection();
    DeleteScenarioButton->setEnabled(selected);
    EditScenarioButton->setEnabled(selected);
    for (QPushButton *b : {PrintScenarioButton, ExportScenarioButton, ScenarioBattleSetButton})
        b->setEnabled(false);
}

void ScenarioListPage::OpenNewScenarioEditor() {
    auto *editor = mWindow.childWindows().add(new ScenarioEditorWindow(mWindow));
    editor->show();
}

void ScenarioListPage::EditScenario() {
    const qint64 id = selectedScenario();
    if (id == 0)
        return;
    auto *editor = mWindow.childWindows().add(new ScenarioEditorWindow(mWindow));
    if (editor->LoadScenario(id))
        editor->show();
}

void ScenarioListPage::DeleteSelected() {
    const qint64 id = selectedScenario();
    if (id == 0)
        return;
    MessageRequest r;
    r.title = QStringLiteral("Deletion Warning!");
    r.message = QStringLiteral("Are you sure?");
    r.explanation = QStringLiteral("Deleting this Scenario cannot be undone.");
    r.buttons = {QStringLiteral("Delete Scenario"), QStringLiteral("Cancel")};
    r.defaultButton = 0;
    r.cancelButton = 1;
    r.icon = MessageRequest::Icon::Warning;
    if (mWindow.app().interaction().message(&mWindow, r) != 0)
        return;
    collection::SetLists::DoDeleteScenario(mWindow.GetDatabase(), id);
    ReloadScenarioList();
}

} // namespace zorv::gui
