/*
 * Edits the catalog's special abilities, each a name and a text. Selecting a row in the list
 * copies the ability into the two inputs, and the buttons hand the inputs to AbilityEdits. After a
 * save or update the list is read again from the catalog, whereas a delete takes out just the one
 * row. A selected row is turned into an ability id before an edit, since row numbers hold only
 * until the list is next filled.
 */
#include "SAListPage.h"

#include "CatalogWidgets.h"
#include "FigureWindow.h"
#include "app/App.h"
#include "app/Interaction.h"
#include "catalog/AbilityEdits.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPlainTextEdit>

namespace zorv::gui {

using namespace CatalogWidgets;
using catalog::EditResult;
namespace Edits = catalog::AbilityEdits;

// The list gets its model before its selection model is connected, because the selection model
// comes with the model. The buttons start disabled through the closing updateEnabling, as nothing
// is selected yet.
SAListPage::SAListPage(FigureWindow &window) : CatalogPage(window) {
    setObjectName(QStringLiteral("SAListPage"));
    setAccessibleName(QStringLiteral("SA List"));
    mAbilities = new catalog::SAListModel(QStringLiteral("Available SAs"), this);
    SALister = list(this, "SALister", mAbilities);
    SALister->setAccessibleName(QStringLiteral("Special abilities"));
    SANameEdit = Latin1Mark::attach(field(this, "SANameEdit", 64));
    SAExplainText = Latin1Mark::attach(named(new QPlainTextEdit(this), "SAExplainText"));
    SAExplainText->setTabChangesFocus(true);
    BevelButton17 = button(this, "BevelButton17", QStringLiteral("Save as new"), "Save as new SA");
    BevelButton18 = button(this, "BevelButton18", QStringLiteral("Update"), "Update SA");
    BevelButton19 = button(this, "BevelButton19", QStringLiteral("Delete"), "Delete SA");

    auto *form = new QGridLayout;
    form->addWidget(label(QStringLiteral("SA Name:"), SANameEdit, this), 0, 0);
    form->addWidget(SANameEdit, 0, 1);
    form->addWidget(label(QStringLiteral("SA Text:"), SAExplainText, this), 1, 0, Qt::AlignTop);
    form->addWidget(SAExplainText, 1, 1);
    form->setRowStretch(1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton *b : {BevelButton19, BevelButton18, BevelButton17})
        buttons->addWidget(b);
    form->addLayout(buttons, 2, 0, 1, 2);
    auto *page = new QHBoxLayout(this);
    page->addWidget(SALister, 2);
    page->addLayout(form, 3);

    connect(SALister->selectionModel(), &QItemSelectionModel::selectionChanged, this, &SAListPage::SALister_Change);
    // A reset drops the selection without selectionChanged; this connection is what disables
    // Update and Delete then.
    connect(mAbilities, &QAbstractItemModel::modelReset, this, &SAListPage::updateEnabling);
    connect(mAbilities, &QAbstractItemModel::rowsRemoved, this, &SAListPage::updateEnabling);
    connect(BevelButton17, &QPushButton::clicked, this, &SAListPage::SaveSAAsNew);
    connect(BevelButton18, &QPushButton::clicked, this, &SAListPage::UpdateSA);
    connect(BevelButton19, &QPushButton::clicked, this, &SAListPage::DeleteSA);
    setTabChain({SALister, SANameEdit, SAExplainText, BevelButton19, BevelButton18, BevelButton17});
    updateEnabling();
}

void SAListPage::updateEnabling() {
    const bool selected = selectedRow(SALister) >= 0;
    BevelButton18->setEnabled(selected);
    BevelButton19->setEnabled(selected);
}

// On a refusal or failure the inputs stay as typed, and the name field gets the focus if the name
// was the cause. The message shown is error.message for a failure and message for a refusal.
bool SAListPage::reported(const EditResult &result) {
    if (result.ok())
        return true;
    if (Edits::Field(result.field) == Edits::Field::Name)
        SANameEdit->setFocus();
    mWindow.ShowErrorAlert(result.failed() ? result.error.message : result.message);
    return false;
}

void SAListPage::RepopulateSAList() {
    mAbilities->setRows(catalog::CatalogLists::abilities(mWindow.catalog()));
}

// Deselecting leaves the inputs alone, so text being written is not lost when the list is
// refilled.
void SAListPage::SALister_Change() {
    updateEnabling();
    const int row = selectedRow(SALister);
    if (row < 0)
        return;
    SANameEdit->setText(mAbilities->rowAt(row).header);
    SAExplainText->setPlainText(mAbilities->rowAt(row).text);
}

void SAListPage::SaveSAAsNew() {
    if (!reported(Edits::saveNew(mWindow.catalog(), SANameEdit->text(), SAExplainText->toPlainText())))
        return;
    // Cleared by hand, because refilling the list does not empty the inputs: SALister_Change
    // returns early when no row is selected.
    SANameEdit->clear();
    SAExplainText->clear();
    RepopulateSAList();
}

void SAListPage::UpdateSA() {
    const int row = selectedRow(SALister);
    if (row < 0)
        return;
    // Copied out before the list is refilled, since the row number may then belong to another
    // ability.
    const qint64 id = mAbilities->rowAt(row).id;
    if (!reported(Edits::update(mWindow.catalog(), id, SANameEdit->text(), SAExplainText->toPlainText())))
        return;
    // If the ability at row 2 is renamed and now sorts at row 7, findRow returns 7 and that row is
    // selected, which loads the inputs again through SALister_Change. If the id is no longer
    // listed, findRow's negative result leaves the selection alone.
    RepopulateSAList();
    // The ability may have moved in the name order: select it where it is now.
    if (const int now = mAbilities->findRow([id](const catalog::SARow &r) { return r.id == id; }); now >= 0)
        selectRow(SALister, now);
}

void SAListPage::DeleteSA() {
    const int row = selectedRow(SALister);
    if (row < 0)
        return;
    // The row leaves the list only once the catalog has deleted the ability; a failure is reported
    // and changes nothing on the page.
    const EditResult removed = Edits::remove(mWindow.catalog(), mAbilities->rowAt(row).id);
    if (!removed.ok()) {
        mWindow.app().interaction().reportFailure(&mWindow, QStringLiteral("The SA was not deleted."), removed.error);
        return;
    }
    removeDeletedRow(SALister, mAbilities, row);
}

} // namespace zorv::gui
