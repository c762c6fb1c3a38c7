/*
 * Lays out three lists with their buttons and totals, and keeps the buttons in step with what is
 * selected. The lists show models that the caller passes in. The page adds and removes nothing
 * itself: its owner connects to the public buttons and lists, changes the models, and reports back
 * through setTotals() and paintBoxes(). Selection changes, model resets and row removals all lead
 * to updateButtons(), which works out every button state afresh.
 */
#include "FormationOrderPage.h"

#include "battlesets/BuilderWidgets.h"
#include "common/ListRoles.h"
#include "formations/BuiltListModel.h"
#include "formations/FormationTreeModel.h"
#include "formations/UnitStockModel.h"
#include "widgets/ElidedLabel.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>

namespace zorv::gui {

namespace W = BuilderWidgets;

namespace {

// Puts a right-aligned number, starting at 0, into an empty box. The label belongs to the box and
// is deleted with it.
QLabel *boxValue(QFrame *box, const char *name) {
    auto *value = new QLabel(QStringLiteral("0"), box);
    value->setObjectName(QLatin1String(name));
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->addWidget(value);
    return value;
}

// The first column takes the room the number columns leave.
void numberColumns(QTreeView *list, int columns, int width) {
    QHeaderView *h = list->header();
    h->setSectionResizeMode(0, QHeaderView::Stretch);
    // Starts at 1 because column 0 stretches. With four columns and a width of 64, columns 1 to 3
    // get 64 pixels each.
    for (int c = 1; c < columns; ++c)
        h->resizeSection(c, width);
}

} // namespace

FormationOrderPage::FormationOrderPage(formations::FormationTreeModel *formationsModel,
                                       formations::UnitStockModel *units, formations::BuiltListModel *built,
                                       QWidget *parent)
    : QWidget(parent), mFormations(formationsModel) {
    setObjectName(QStringLiteral("OrderOfBattlePage"));
    FormList = new QTreeView(this);
    W::setUpList(FormList, "FormList", QStringLiteral("Formations"));
    FormList->setRootIsDecorated(true);
    // A double click on a formation adds it to the set, so it must not also open or close the row.
    // The branch arrows still do that.
    FormList->setExpandsOnDoubleClick(false);
    FormList->setModel(formationsModel);
    // Turning sorting on sorts at once by the column the header indicates. Setting -1 first means
    // no column is picked, so the list does not open sorted by one. The built list does the same,
    // which matters because its row order is what gets saved.
    FormList->header()->setSortIndicator(-1, Qt::AscendingOrder);
    FormList->setSortingEnabled(true);
    UnitList = new QTreeView(this);
    W::setUpList(UnitList, "UnitList", QStringLiteral("Owned units"));
    UnitList->setModel(units);
    // Here the header takes over the model's own sort column and order, so the sort triggered by
    // the next line asks for the order the model already reports.
    UnitList->header()->setSortIndicator(units->sortColumn(), units->sortOrder());
    UnitList->setSortingEnabled(true);
    BuiltList = new QTreeView(this);
    W::setUpList(BuiltList, "BuiltList", QStringLiteral("The formation set"));
    BuiltList->setModel(built);
    BuiltList->header()->setSortIndicator(-1, Qt::AscendingOrder);
    BuiltList->setSortingEnabled(true);
    numberColumns(FormList, formations::FormationTreeModel::ColumnCount, 64);
    numberColumns(UnitList, formations::UnitStockModel::ColumnCount, 56);
    numberColumns(BuiltList, formations::BuiltListModel::ColumnCount, 64);

    UseFormButton = W::button(this, "UseFormButton", QStringLiteral("Add"));
    // Two buttons read "Add" and two read "Show Card", so each gets an accessible name that tells
    // a screen reader which list it serves.
    UseFormButton->setAccessibleName(QStringLiteral("Add formation"));
    CardShowOne = W::button(this, "CardShowOne", QStringLiteral("Show Card"));
    CardShowOne->setAccessibleName(QStringLiteral("Show Card of the formation's figure"));
    AddFromUnits = W::button(this, "AddFromUnits", QStringLiteral("Add"));
    AddFromUnits->setAccessibleName(QStringLiteral("Add unit"));
    CardShowTwo = W::button(this, "CardShowTwo", QStringLiteral("Show Card"));
    CardShowTwo->setAccessibleName(QStringLiteral("Show Card of the unit"));
    UseFormButton1 = W::button(this, "UseFormButton1", QStringLiteral("-"));
    UseFormButton1->setAccessibleName(QStringLiteral("Remove entry"));

    ValueBox = W::totalsBox(this, "ValueBox");
    UnitBox = W::totalsBox(this, "UnitBox");
    // The value labels must exist before the captions further down, which are given them as
    // arguments, and before setTotals() writes to them.
    TotalsField = boxValue(ValueBox, "TotalsField");
    UnitsStat = boxValue(UnitBox, "UnitsStat");
    RefusalStat = W::refusalLine(this, "RefusalStat");

    // The stretch at the end keeps the buttons at the left, at their natural width, when the
    // column grows.
    auto row = [this](std::initializer_list<QWidget *> widgets) {
        auto *h = new QHBoxLayout;
        for (QWidget *w : widgets)
            h->addWidget(w);
        h->addStretch(1);
        return h;
    };
    auto *grid = new QGridLayout(this);
    grid->addWidget(FormList, 0, 0);
    grid->addLayout(row({UseFormButton, CardShowOne}), 1, 0);
    grid->addWidget(UnitList, 2, 0);
    grid->addLayout(row({AddFromUnits, CardShowTwo}), 3, 0);
    // The set spans rows 0 to 2 of the right column, beside both source lists, which leaves row 3
    // for the totals next to the unit buttons.
    grid->addWidget(BuiltList, 0, 1, 3, 1);
    auto *totals = new QHBoxLayout;
    totals->addWidget(UseFormButton1);
    totals->addWidget(RefusalStat, 1);
    totals->addWidget(W::label(this, "ValueLabel", QStringLiteral("Army Value:"), TotalsField));
    ValueBox->setMinimumWidth(70);
    totals->addWidget(ValueBox);
    totals->addWidget(W::label(this, "UnitsLabel", QStringLiteral("Units:"), UnitsStat));
    UnitBox->setMinimumWidth(50);
    totals->addWidget(UnitBox);
    grid->addLayout(totals, 3, 1);
    // Spare width is shared 3 to 2 in favour of the source lists. Spare height goes equally to
    // rows 0 and 2, the two lists, so the button rows stay low.
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);
    grid->setRowStretch(0, 1);
    grid->setRowStretch(2, 1);
    setTotals(0, 0);

    // This has to follow the setModel() calls, because each of them gives its view a new selection
    // model and a connection to the old one would be lost.
    for (QTreeView *list : {FormList, UnitList, BuiltList})
        connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                &FormationOrderPage::updateButtons);
    for (QAbstractItemModel *m : {static_cast<QAbstractItemModel *>(formationsModel),
                                  static_cast<QAbstractItemModel *>(units), static_cast<QAbstractItemModel *>(built)}) {
        // A reset clears the selection without emitting selectionChanged, so without this
        // connection the buttons would stay enabled for rows that are gone.
        connect(m, &QAbstractItemModel::modelReset, this, &FormationOrderPage::updateButtons);
        connect(m, &QAbstractItemModel::rowsRemoved, this, &FormationOrderPage::updateButtons);
    }
    // Nothing is selected yet, so this first call disables all five buttons.
    updateButtons();
}

void FormationOrderPage::updateButtons() {
    UseFormButton1->setEnabled(BuiltList->selectionModel()->hasSelection());
    const bool unit = UnitList->selectionModel()->hasSelection();
    AddFromUnits->setEnabled(unit);
    CardShowTwo->setEnabled(unit);
    // A formation row can be added, a line row's figure can be shown.
    UseFormButton->setEnabled(false);
    // Both formation buttons start out disabled and stay so with no selection. With one, exactly
    // one of them is enabled, as a row is either a formation or a figure line, whose Kind is "-".
    CardShowOne->setEnabled(false);
    const QModelIndexList rows = FormList->selectionModel()->selectedRows();
    if (!rows.isEmpty()) {
        const bool line = rows.first().data(zorv::TagRole + tags::FormationList::Kind).toString() == QLatin1String("-");
        UseFormButton->setEnabled(!line);
        CardShowOne->setEnabled(line);
    }
}

void FormationOrderPage::setTotals(int cost, int units) {
    W::showTotal(TotalsField, QStringLiteral("Army Value"), cost);
    W::showTotal(UnitsStat, QStringLiteral("Units"), units);
}

// Sets both boxes on every call, so marking one limit also clears the other. Called with two false
// flags and no text, it removes all marks and empties the refusal line.
void FormationOrderPage::paintBoxes(bool pointsRefused, bool unitsRefused, const QString &why) {
    W::markRefusal(ValueBox, TotalsField, pointsRefused, why);
    W::markRefusal(UnitBox, UnitsStat, unitsRefused, why);
    RefusalStat->setText(why);
}

} // namespace zorv::gui
