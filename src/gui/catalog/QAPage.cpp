/*
 * Lets the user write rules questions and answers and tie each one to any number of unit types and
 * special abilities. The three lists are filled from the window's catalog; selecting an entry
 * loads its label, text and linked ids into the inputs, and the edit buttons gather those inputs
 * again and pass them to QAEdits. A successful save or update rereads the entries and empties the
 * form, while a refused or failed one leaves the inputs as typed. The type and ability lists have
 * to be filled before an entry is selected, because its links are shown by selecting rows in them.
 */
#include "QAPage.h"

#include "CatalogWidgets.h"
#include "FigureWindow.h"
#include "app/App.h"
#include "app/Interaction.h"
#include "catalog/QAIdListText.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPlainTextEdit>

#include <algorithm>

namespace zorv::gui {

using namespace CatalogWidgets;
using catalog::EditResult;
namespace Edits = catalog::QAEdits;

namespace {

// Both link lists carry their row's id as the same tag.
constexpr int LinkId = tags::TypeList::TypeId;
// selectedIds and selectNamed read LinkId from both link lists, so the build has to stop if the
// two tags ever differ.
static_assert(LinkId == tags::SAList::SAId);

// The ids (tag 0) of the selected rows, in list order.
QList<qint64> selectedIds(const QTreeView *view) {
    // The selection model returns rows in the order its ranges were made, not from top to bottom,
    // hence the sort. Rows picked in the order 5, 2, 9 give the ids of rows 2, 5 and 9.
    QModelIndexList rows = view->selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end(), [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
    QList<qint64> ids;
    for (const QModelIndex &i : rows)
        ids << i.data(TagRole + LinkId).toLongLong();
    return ids;
}

// Selects exactly the rows whose id (tag 0) the id list text names.
void selectNamed(QTreeView *view, const QString &idList) {
    // An id without a row in the list selects nothing: with the ids 3 and 9 named and only 3
    // listed, one row is selected.
    const QList<qint64> ids = catalog::QAIdListText::split(idList);
    QItemSelection selection;
    const QAbstractItemModel *model = view->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        if (ids.contains(index.data(TagRole + LinkId).toLongLong()))
            selection.select(index, index);
    }
    // ClearAndSelect replaces the old selection in one step, so an empty id list leaves no row
    // selected. Rows widens each index, which was taken from column 0, to its whole row.
    view->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

QTreeView *multiList(QWidget *parent, const char *name, QAbstractItemModel *model) {
    QTreeView *view = list(parent, name, model);
    // Click or Space picks a row and picks it off again.
    view->setSelectionMode(QAbstractItemView::MultiSelection);
    return view;
}

} // namespace

// The models are made before the views that show them, and the views before the connections, since
// a view's selection model belongs to the model set on it. Giving QAList another model later would
// bring a new selection model and lose the connection to QAList_Change.
QAPage::QAPage(FigureWindow &window) : CatalogPage(window) {
    setObjectName(QStringLiteral("QAPage"));
    setAccessibleName(QStringLiteral("Q&A"));
    mTypes = new catalog::TypeListModel(QStringLiteral("Unit Types"), this);
    mAbilities = new catalog::SAListModel(QStringLiteral("SA:s"), this);
    mEntries = new catalog::QAListModel(QStringLiteral("Q & A"), this);
    QATypeList = multiList(this, "QATypeList", mTypes);
    QATypeList->setAccessibleName(QStringLiteral("Unit types of the entry"));
    QASAList = multiList(this, "QASAList", mAbilities);
    QASAList->setAccessibleName(QStringLiteral("SAs of the entry"));
    QAList = list(this, "QAList", mEntries);
    QAHeaderfield = Latin1Mark::attach(field(this, "QAHeaderfield", 32767));
    QATextField = Latin1Mark::attach(named(new QPlainTextEdit(this), "QATextField"));
    // Tab moves on to the next widget instead of typing a tab character, which keeps the text
    // field passable by keyboard.
    QATextField->setTabChangesFocus(true);
    SaveAsNewQAButton = button(this, "SaveAsNewQAButton", QStringLiteral("Save as new"), "Save as new Q&A entry");
    UpdateQAButton = button(this, "UpdateQAButton", QStringLiteral("Update"), "Update Q&A entry");
    DeleteQAButton = button(this, "DeleteQAButton", QStringLiteral("Delete"), "Delete Q&A entry");
    NewQAButton = button(this, "NewQAButton", QStringLiteral("New"), "New Q&A entry");

    auto *links = new QHBoxLayout;
    links->addWidget(QATypeList);
    links->addWidget(QASAList);
    auto *form = new QGridLayout;
    form->addLayout(links, 0, 0, 1, 2);
    form->addWidget(label(QStringLiteral("Label:"), QAHeaderfield, this), 1, 0);
    form->addWidget(QAHeaderfield, 1, 1);
    // The doubled ampersand is shown as a single one; alone it would mark a shortcut letter.
    form->addWidget(label(QStringLiteral("Q&&A Text:"), QATextField, this), 2, 0, Qt::AlignTop);
    form->addWidget(QATextField, 2, 1);
    // Spare height is shared equally by the link lists and the text; the label and button rows
    // keep their own height.
    form->setRowStretch(0, 1);
    form->setRowStretch(2, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton *b : {NewQAButton, DeleteQAButton, UpdateQAButton, SaveAsNewQAButton})
        buttons->addWidget(b);
    form->addLayout(buttons, 3, 0, 1, 2);
    auto *page = new QHBoxLayout(this);
    page->addLayout(form, 3);
    page->addWidget(QAList, 2);

    connect(QAList->selectionModel(), &QItemSelectionModel::selectionChanged, this, &QAPage::QAList_Change);
    // A model reset clears the selection without sending selectionChanged, so the buttons also
    // follow the model's own signals.
    connect(mEntries, &QAbstractItemModel::modelReset, this, &QAPage::updateEnabling);
    connect(mEntries, &QAbstractItemModel::rowsRemoved, this, &QAPage::updateEnabling);
    connect(SaveAsNewQAButton, &QPushButton::clicked, this, &QAPage::DoSaveNewQA);
    connect(UpdateQAButton, &QPushButton::clicked, this, &QAPage::DoUpdateQA);
    connect(DeleteQAButton, &QPushButton::clicked, this, &QAPage::DoDeleteQA);
    connect(NewQAButton, &QPushButton::clicked, this, &QAPage::CleanQA);
    // Without an explicit chain Tab would follow the order in which the widgets were made, which
    // has QAList third instead of last.
    setTabChain({QATypeList, QASAList, QAHeaderfield, QATextField, NewQAButton, DeleteQAButton, UpdateQAButton,
                 SaveAsNewQAButton, QAList});
    updateEnabling();
}

// Rereads all three lists from the catalog. The last step ends in CleanQA, so input that was not
// saved is dropped whenever the page is selected or the catalog is replaced.
void QAPage::TabSelected() {
    RepopulateQASA();
    RepopulateQAType();
    RepopulateQAStuff();
}

// Update and Delete need a selected entry to work on; Save as new and New do not.
void QAPage::updateEnabling() {
    const bool selected = selectedRow(QAList) >= 0;
    UpdateQAButton->setEnabled(selected);
    DeleteQAButton->setEnabled(selected);
}

void QAPage::RepopulateQASA() {
    mAbilities->setRows(catalog::CatalogLists::abilities(mWindow.catalog()));
}

void QAPage::RepopulateQAType() {
    mTypes->setRows(catalog::CatalogLists::types(mWindow.catalog()));
}

void QAPage::RepopulateQAStuff() {
    mEntries->setRows(catalog::RulesLists::qaEntries(mWindow.catalog()));
    CleanQA();
}

// Empties the inputs only; the selection in QAList is not touched here.
void QAPage::CleanQA() {
    QATypeList->clearSelection();
    QASAList->clearSelection();
    QAHeaderfield->clear();
    QATextField->clear();
}

// Runs when an entry is selected or deselected. Deselecting only disables the buttons and leaves
// the inputs as they are, so clearing them is left to CleanQA.
void QAPage::QAList_Change() {
    updateEnabling();
    const int row = selectedRow(QAList);
    if (row < 0)
        return;
    // A reference into the model's rows: nothing below may refill mEntries while it is in use.
    const catalog::QARow &entry = mEntries->rowAt(row);
    QAHeaderfield->setText(entry.header);
    QATextField->setPlainText(entry.text);
    selectNamed(QATypeList, entry.typeList);
    selectNamed(QASAList, entry.saList);
}

// The values are passed by position: label, text, type ids, ability ids. Both id lists are
// QList<qint64>, so swapping them would hardly be noticed by the compiler.
Edits::QAInput QAPage::gatherInput() const {
    return {QAHeaderfield->text(), QATextField->toPlainText(), selectedIds(QATypeList), selectedIds(QASAList)};
}

// Turns an edit's result into a yes or no for the caller. A failed edit carries its text in
// error.message, a refused one in message; for a refusal over the label or the text, that field
// also gets the focus so the user can correct it.
bool QAPage::reported(const EditResult &result) {
    if (result.ok())
        return true;
    switch (Edits::Field(result.field)) {
    case Edits::Field::Label: QAHeaderfield->setFocus(); break;
    case Edits::Field::Text: QATextField->setFocus(); break;
    default: break;
    }
    mWindow.ShowErrorAlert(result.failed() ? result.error.message : result.message);
    return false;
}

void QAPage::DoSaveNewQA() {
    if (reported(Edits::saveNew(mWindow.catalog(), gatherInput())))
        RepopulateQAStuff();
}

void QAPage::DoUpdateQA() {
    const int row = selectedRow(QAList);
    // The row is tested first, because rowAt may only be asked for a row that exists. The id comes
    // from the selected entry, everything else from the inputs.
    if (row >= 0 && reported(Edits::update(mWindow.catalog(), mEntries->rowAt(row).id, gatherInput())))
        RepopulateQAStuff();
}

void QAPage::DoDeleteQA() {
    const int row = selectedRow(QAList);
    if (row < 0)
        return;
    // The catalog entry is deleted first and the row taken out of the list afterwards, so a
    // failure leaves the list and the inputs as they were.
    const EditResult removed = Edits::remove(mWindow.catalog(), mEntries->rowAt(row).id);
    if (!removed.ok()) {
        mWindow.app().interaction().reportFailure(&mWindow, QStringLiteral("The Q&A entry was not deleted."),
                                                  removed.error);
        return;
    }
    removeDeletedRow(QAList, mEntries, row);
    CleanQA();
}

} // namespace zorv::gui
