#pragma once

#include "widgets/PageWidgets.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>

// Small builders for the controls of the catalog editor's pages, on the shared
// page helpers: every control gets its name, and every field a label that names
// it for screen readers.
namespace zorv::gui::CatalogWidgets {

using PageWidgets::button;
using PageWidgets::named;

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

// The row of a list's first selected row, -1 when none is selected.
inline int selectedRow(const QAbstractItemView *view) {
    const QModelIndexList rows = view->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

// Selects one row (and makes it current), scrolled into view.
inline void selectRow(QAbstractItemView *view, int row) {
    const QModelIndex index = view->model()->index(row, 0);
    view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view->scrollTo(index);
}

} // namespace zorv::gui::CatalogWidgets
