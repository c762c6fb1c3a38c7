#pragma once

#include <QString>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

// The mark of a field whose text is stored encoded, and the encoding keeps only
// Latin-1 characters. While the field holds characters that cannot be kept (as
// the user types "Żółw", the Ż and the ł), a warning sign shows in the field,
// and the field's tooltip and its description for screen readers name them.
// The save itself names what it left out (DroppedCharactersNotice).
namespace zorv::gui::Latin1Mark {

// Each returns the field, so a field can be marked where it is made.
QLineEdit *attach(QLineEdit *field);
QPlainTextEdit *attach(QPlainTextEdit *field);
// An editable pop-up: its text field is marked.
QComboBox *attach(QComboBox *popup);

// The warning the field shows now; empty when its text can be kept whole (or
// the field has no mark).
QString warning(const QWidget *field);

} // namespace zorv::gui::Latin1Mark
