#pragma once

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTreeView>

// Small builders for the controls of the catalog editor's pages: every control
// gets its name, and every field a label that names it for screen readers.
namespace zorv::gui::CatalogWidgets {

template <typename T> T *named(T *w, const char *name) {
    w->setObjectName(QLatin1String(name));
    return w;
}

inline QLineEdit *field(QWidget *parent, const char *name, int maxLength, int width = 0) {
    auto *f = named(new QLineEdit(parent), name);
    f->setMaxLength(maxLength);
    if (width > 0)
        f->setMaximumWidth(width);
    return f;
}

// A field that takes at most `digits` digits and nothing else.
inline QLineEdit *digitsField(QWidget *parent, const char *name, int digits, int width) {
    QLineEdit *f = field(parent, name, digits, width);
    f->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,%1}").arg(digits)), f));
    return f;
}

inline QLabel *label(const QString &text, QWidget *buddy, QWidget *parent) {
    auto *l = new QLabel(text, parent);
    if (buddy)
        l->setBuddy(buddy);
    return l;
}

inline QPushButton *button(QWidget *parent, const char *name, const QString &caption) {
    return named(new QPushButton(caption, parent), name);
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
