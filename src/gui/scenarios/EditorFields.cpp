#include "EditorFields.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>

namespace zorv::gui::EditorFields {

QLineEdit *lineField(QWidget *parent, const QString &name, int maxLength) {
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaxLength(maxLength);
    return e;
}

QLineEdit *digitsField(QWidget *parent, const QString &name, int digits) {
    QLineEdit *e = lineField(parent, name, digits);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(digits)), e));
    e->setMaximumWidth(e->fontMetrics().horizontalAdvance(QString(digits + 2, QLatin1Char('0'))) + 12);
    return e;
}

QPlainTextEdit *textField(QWidget *parent, const QString &name) {
    auto *e = new QPlainTextEdit(parent);
    e->setObjectName(name);
    e->setTabChangesFocus(true);
    return e;
}

QLabel *labelFor(const QString &text, QWidget *buddy, QWidget *parent) {
    auto *l = new QLabel(text, parent);
    l->setBuddy(buddy);
    return l;
}

} // namespace zorv::gui::EditorFields
