/*
 * Builds the common controls of pages in one step: each maker creates the widget under its parent,
 * names it where a name is given, and sets what that kind needs. Length and digit limits are left
 * to FieldLimit. The parent owns the result, so callers need not delete it.
 */
#include "PageWidgets.h"

#include "FieldLimit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>

namespace zorv::gui::PageWidgets {

QPushButton *button(QWidget *parent, const char *objectName, const QString &caption, const QString &helpTag) {
    auto *b = named(new QPushButton(caption, parent), objectName);
    if (!helpTag.isEmpty())
        b->setToolTip(helpTag);
    return b;
}

QLabel *label(QWidget *parent, const char *objectName, const QString &text) {
    return named(new QLabel(text, parent), objectName);
}

QLineEdit *field(QWidget *parent, const char *objectName, int maxLength) {
    auto *f = named(new QLineEdit(parent), objectName);
    FieldLimit::apply(f, maxLength);
    return f;
}

QLineEdit *digitsField(QWidget *parent, const char *objectName, int digits) {
    auto *f = named(new QLineEdit(parent), objectName);
    FieldLimit::applyDigits(f, digits);
    return f;
}

QLabel *labelFor(const QString &text, QWidget *buddy, QWidget *parent) {
    auto *l = new QLabel(text, parent);
    // The buddy is what the caption's mnemonic jumps to; without one the label is plain text.
    if (buddy)
        l->setBuddy(buddy);
    return l;
}

// Links neighbours pairwise from front to back: for a, b, c it sets a before b, then b before c. A
// single control links nothing.
void setTabChain(std::initializer_list<QWidget *> controls) {
    QWidget *previous = nullptr;
    for (QWidget *control : controls) {
        if (previous)
            QWidget::setTabOrder(previous, control);
        previous = control;
    }
}

QTreeView *rowList(QWidget *parent, const char *objectName, QAbstractItemModel *model, bool multiSelection) {
    auto *list = named(new QTreeView(parent), objectName);
    // The view does not take ownership of the model, which has to be kept alive elsewhere.
    list->setModel(model);
    list->setRootIsDecorated(false);
    // Lets the view measure one row for all, so the model's rows must share one height.
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(multiSelection ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return list;
}

} // namespace zorv::gui::PageWidgets
