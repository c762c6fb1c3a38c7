/*
 * Creates parented, named input controls and captions, so that pages share the same marking,
 * length limits and focus behaviour.
 */
#include "EditorFields.h"

#include "widgets/FieldLimit.h"
#include "widgets/Latin1Mark.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace zorv::gui::EditorFields {

QLineEdit *lineField(QWidget *parent, const QString &name, int maxLength) {
    auto *e = Latin1Mark::attach(new QLineEdit(parent));
    e->setObjectName(name);
    FieldLimit::apply(e, maxLength);
    return e;
}

QLineEdit *digitsField(QWidget *parent, const QString &name, int digits) {
    QLineEdit *e = lineField(parent, name, digits);
    FieldLimit::applyDigits(e, digits);
    // Wide enough for two digits more than allowed, plus 12 pixels for the frame: a three-digit
    // field gets the width of "00000" and 12.
    e->setMaximumWidth(e->fontMetrics().horizontalAdvance(QString(digits + 2, QLatin1Char('0'))) + 12);
    return e;
}

QPlainTextEdit *textField(QWidget *parent, const QString &name) {
    auto *e = Latin1Mark::attach(new QPlainTextEdit(parent));
    e->setObjectName(name);
    e->setTabChangesFocus(true);
    return e;
}

// The buddy link ties the caption to its control for assistive tools.
QLabel *labelFor(const QString &text, QWidget *buddy, QWidget *parent) {
    auto *l = new QLabel(text, parent);
    l->setBuddy(buddy);
    return l;
}

} // namespace zorv::gui::EditorFields
