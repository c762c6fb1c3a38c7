#pragma once

#include <QString>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

// The fields the scenario editor's pages are built from, named for finding them
// and for screen readers.
namespace zorv::gui::EditorFields {

QLineEdit *lineField(QWidget *parent, const QString &name, int maxLength);
// Digits only, at most the given number.
QLineEdit *digitsField(QWidget *parent, const QString &name, int digits);
// Multi-line text; Tab moves on to the next control.
QPlainTextEdit *textField(QWidget *parent, const QString &name);
// A caption that names its control.
QLabel *labelFor(const QString &text, QWidget *buddy, QWidget *parent);

} // namespace zorv::gui::EditorFields
