#pragma once

#include <QString>

#include <initializer_list>

class QAbstractItemModel;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;
class QWidget;

// The small makers every page and sheet uses to build its controls, so each
// control is named (objectName, for tests and screen readers) where it is made.
namespace zorv::gui::PageWidgets {

// Gives a new widget its objectName and returns it.
template <typename W> W *named(W *widget, const char *objectName) {
    widget->setObjectName(QString::fromLatin1(objectName));
    return widget;
}

// A push button with its caption and, when given, its help tag (tool tip).
QPushButton *button(QWidget *parent, const char *objectName, const QString &caption, const QString &helpTag = {});
QLabel *label(QWidget *parent, const char *objectName, const QString &text);
// A one-line text field in which the user types at most maxLength characters
// (a longer value the program shows is kept whole: FieldLimit).
QLineEdit *field(QWidget *parent, const char *objectName, int maxLength);
// A field that takes at most `digits` of the digits 0 to 9 and nothing else.
QLineEdit *digitsField(QWidget *parent, const char *objectName, int digits);
// A caption that names its control for screen readers (and moves focus to it
// with its mnemonic).
QLabel *labelFor(const QString &text, QWidget *buddy, QWidget *parent);

// A list of rows with columns on a model: whole rows are selected, cells are
// not edited, and there is no tree indentation.
// Tab and Shift+Tab move through the controls in this order (the reading
// order of the page), whatever order they were made in.
void setTabChain(std::initializer_list<QWidget *> controls);

QTreeView *rowList(QWidget *parent, const char *objectName, QAbstractItemModel *model, bool multiSelection = false);

} // namespace zorv::gui::PageWidgets
