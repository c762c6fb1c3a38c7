#pragma once

class QLineEdit;

// The length limit of a one-line text field, kept so that the field never cuts
// a value the program shows in it. QLineEdit's own maximum length cuts every
// longer text as it is set, so a stored value longer than the field (an army's
// short name of six letters in a field of four) would be shortened unseen and
// written back shortened by the next update.
//
// With the limit applied, a text the program sets is shown whole and stays as
// it is until the user edits it. The user may shorten such a text, but nothing
// typed, pasted or dropped makes a text grow beyond the limit: input that would
// is refused as a whole (the field reports it through inputRejected), never cut.
namespace zorv::gui::FieldLimit {

// Limits the user's input in field to limit characters.
void apply(QLineEdit *field, int limit);
// The same for a field that takes only the digits 0 to 9.
void applyDigits(QLineEdit *field, int digits);

// The limit applied to field; 0 when there is none.
int limitOf(const QLineEdit *field);

} // namespace zorv::gui::FieldLimit
