/*
 * Shows combat groups and their units as a tree in which units can be moved by mouse or keyboard
 * and group names edited. The changes themselves are left to CombatGroupModel: this view works out
 * what is meant, asks the model, and follows its unitMoved signal to show the result. Refusals
 * from the model, the name editor and the keyboard all leave through the one signal refused().
 * setGroups() has to be called before the moves work.
 */
#include "CGList.h"

#include "scenarios/CombatGroupModel.h"
#include "scenarios/ScenarioRules.h"
#include "widgets/FieldLimit.h"
#include "widgets/Latin1Mark.h"

#include <QContextMenuEvent>
#include <QDrag>
#include <QHeaderView>
#include <QLineEdit>
#include <QStyledItemDelegate>

namespace zorv::gui {

namespace {

// Group names are edited in a field that takes at most 80 characters and beeps
// at what it refuses.
class GroupNameDelegate : public QStyledItemDelegate {
public:
    GroupNameDelegate(CGList *list) : QStyledItemDelegate(list), mList(list) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override {
        auto *editor = Latin1Mark::attach(new QLineEdit(parent));
        FieldLimit::apply(editor, scenarios::Rules::GroupNameLength);
        editor->setAccessibleName(QObject::tr("Group name"));
        // The editor is short-lived, so its rejected input is passed on through the list, which
        // outlasts it.
        QObject::connect(editor, &QLineEdit::inputRejected, mList, &CGList::refused);
        return editor;
    }

private:
    CGList *mList;
};

} // namespace

CGList::CGList(QWidget *parent) : QTreeView(parent) {
    setItemDelegate(new GroupNameDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    setExpandsOnDoubleClick(false);
    // The list keeps the groups in number order; a click on the heading changes nothing.
    header()->setSectionsClickable(false);
    setSortingEnabled(false);
}

void CGList::setGroups(scenarios::CombatGroupModel *groups) {
    mGroups = groups;
    setModel(groups);
    connect(groups, &scenarios::CombatGroupModel::dropRefused, this, &CGList::refused);
    // A moved or added unit shows in its group.
    connect(groups, &scenarios::CombatGroupModel::unitMoved, this, [this](int group, int index) {
        // Opened first, since a unit in a collapsed group would not be visible as the current row.
        expand(mGroups->groupIndex(group));
        setCurrentIndex(mGroups->unitIndex(group, index));
    });
}

// Gives -1 when nothing is selected and also when the row is a unit; a negative unitOf() marks a
// row that is not a unit.
int CGList::selectedGroup() const {
    const QModelIndex row = selectedRow();
    return mGroups && row.isValid() && mGroups->unitOf(row) < 0 ? mGroups->groupOf(row) : -1;
}

// The selection model is null until a model has been set, hence the test.
QModelIndex CGList::selectedRow() const {
    const QModelIndexList rows = selectionModel() ? selectionModel()->selectedRows() : QModelIndexList();
    return rows.size() == 1 ? rows.first() : QModelIndex();
}

void CGList::startDrag(Qt::DropActions) {
    // The model moves the copy itself when it is dropped; nothing is removed here afterwards.
    const QModelIndex current = currentIndex();
    // Only units can be dragged; a group row has no unit number and is left where it is.
    if (!mGroups || mGroups->unitOf(current) < 0)
        return;
    auto *drag = new QDrag(this);
    drag->setMimeData(mGroups->mimeData({current}));
    drag->exec(Qt::MoveAction);
}

void CGList::contextMenuEvent(QContextMenuEvent *event) {
    QModelIndex row;
    QPoint at;
    // The menu key carries no useful mouse position, so the menu opens at the middle of the
    // current row, or near the corner of the list when there is none. With the mouse, row may be
    // invalid, meaning a click on empty space.
    if (event->reason() == QContextMenuEvent::Keyboard) {
        row = currentIndex();
        at = row.isValid() ? viewport()->mapToGlobal(visualRect(row).center()) : mapToGlobal(QPoint(10, 10));
    } else {
        row = indexAt(event->pos());
        at = event->globalPos();
    }
    emit menuRequested(row, at);
    event->accept();
}

void CGList::keyPressEvent(QKeyEvent *event) {
    const bool up = event->key() == Qt::Key_Up, down = event->key() == Qt::Key_Down;
    if (mGroups && (up || down) && (event->modifiers() & Qt::ControlModifier)) {
        const QModelIndex current = currentIndex();
        const int g = mGroups->groupOf(current), i = mGroups->unitOf(current);
        // The target is a gap counted with the unit still in place. Moving A down in A, B, C asks
        // for gap 2, before C, and gives B, A, C; gap 1 would leave it where it is. Group rows are
        // refused before the model is asked.
        if (i < 0 || !mGroups->moveUnit(g, i, g, up ? i - 1 : i + 2))
            emit refused();
        // The key ends here even after a refusal, so the tree does not move the current row as
        // well.
        return;
    }
    QTreeView::keyPressEvent(event);
}

} // namespace zorv::gui
