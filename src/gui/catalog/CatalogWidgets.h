#pragma once

#include "widgets/ElidedComboBox.h"
#include "widgets/Latin1Mark.h"
#include "widgets/PageWidgets.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeView>

#include <algorithm>

// Small builders for the controls of the catalog editor's pages, on the shared
// page helpers: every control gets its name, and every field a label that names
// it for screen readers.
namespace zorv::gui::CatalogWidgets {

using PageWidgets::button;
using PageWidgets::named;
using PageWidgets::setTabChain;

inline QLineEdit *field(QWidget *parent, const char *name, int maxLength, int width = 0) {
    QLineEdit *f = PageWidgets::field(parent, name, maxLength);
    if (width > 0)
        f->setMaximumWidth(width);
    return f;
}

// A field that takes at most `digits` digits and nothing else.
inline QLineEdit *digitsField(QWidget *parent, const char *name, int digits, int width) {
    QLineEdit *f = PageWidgets::digitsField(parent, name, digits);
    f->setMaximumWidth(width);
    return f;
}

// A button whose caption several buttons of the window share ("Update" in each
// box): a screen reader hears the name that says what it acts on ("Update set").
inline QPushButton *button(QWidget *parent, const char *name, const QString &caption, const char *spokenName) {
    QPushButton *b = PageWidgets::button(parent, name, caption);
    b->setAccessibleName(QString::fromLatin1(spokenName));
    return b;
}

// A pop-up as wide as `characters` average characters, however long its rows
// are, so that a long name never squeezes the fields beside it.
inline ElidedComboBox *popup(QWidget *parent, const char *name, int characters = 16) {
    return named(new ElidedComboBox(parent, characters), name);
}

inline QLabel *label(const QString &text, QWidget *buddy, QWidget *parent) {
    return PageWidgets::labelFor(text, buddy, parent);
}

// A one-column list with its heading; the heading does not sort.
inline QTreeView *list(QWidget *parent, const char *name, QAbstractItemModel *model) {
    auto *view = named(new QTreeView(parent), name);
    view->setModel(model);
    view->setRootIsDecorated(false);
    view->setUniformRowHeights(true);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->header()->setSectionsClickable(false);
    view->setAccessibleName(model->headerData(0, Qt::Horizontal).toString());
    return view;
}

// A one-column list that asks for the width of its longest row (at most
// `most` pixels), so the page's layout shows its rows whole, whatever the
// pages beside it need.
inline void askForWholeRows(QTreeView *view, int most) {
    auto fit = [view, most] {
        const int rows = static_cast<QAbstractItemView *>(view)->sizeHintForColumn(0);
        const int chrome = 2 * view->frameWidth() + view->verticalScrollBar()->sizeHint().width();
        view->setMinimumWidth(std::min(most, rows + chrome));
    };
    QAbstractItemModel *model = view->model();
    QObject::connect(model, &QAbstractItemModel::modelReset, view, fit);
    QObject::connect(model, &QAbstractItemModel::rowsInserted, view, fit);
    QObject::connect(model, &QAbstractItemModel::dataChanged, view, fit);
}

// The row of a list's first selected row, -1 when none is selected.
inline int selectedRow(const QAbstractItemView *view) {
    const QModelIndexList rows = view->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

// Takes a deleted row out of its list and leaves nothing selected, so "Update"
// and "Delete" stay off until the user picks a row. (A view selects the next
// row when the selected one goes, and a second click on "Delete" would remove
// a row the user never looked at.)
template <typename Model> void removeDeletedRow(QAbstractItemView *view, Model *model, int row) {
    view->selectionModel()->clear();
    model->removeRowAt(row);
}

// Selects one row (and makes it current), scrolled into view.
inline void selectRow(QAbstractItemView *view, int row) {
    const QModelIndex index = view->model()->index(row, 0);
    view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view->scrollTo(index);
}

} // namespace zorv::gui::CatalogWidgets
