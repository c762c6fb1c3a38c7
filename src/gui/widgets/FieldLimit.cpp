#include "FieldLimit.h"

#include <QLineEdit>
#include <QSet>
#include <QValidator>

#include <algorithm>

namespace zorv::gui::FieldLimit {

namespace {

// The rule, as a validator: a text within the limit is always acceptable; a
// longer one only when the program set it, when the user returns to it (undo,
// redo), or when an edit made it no longer than it was.
class LimitValidator final : public QValidator {
public:
    LimitValidator(QLineEdit *field, int limit, bool digitsOnly)
        : QValidator(field), mField(field), mLimit(limit), mDigitsOnly(digitsOnly), mLast(field->text()) {
        connect(field, &QLineEdit::textChanged, this, &LimitValidator::noteText);
    }

    int limit() const { return mLimit; }

    State validate(QString &input, int &) const override {
        if (mDigitsOnly && !std::all_of(input.cbegin(), input.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
            return Invalid;
        if (input.size() <= mLimit || isProgramSet() || input.size() <= mLast.size() || mLong.contains(input))
            return Acceptable;
        return Invalid;
    }

private:
    // Every edit of the user goes into the field's undo history before the text
    // is checked; a text the program sets clears that history.
    bool isProgramSet() const { return !mField->isUndoAvailable() && !mField->isRedoAvailable(); }

    void noteText(const QString &text) {
        if (isProgramSet())
            mLong.clear();
        // The long texts the field has held since the program last set one: an
        // undo or redo may bring any of them back.
        if (text.size() > mLimit)
            mLong.insert(text);
        mLast = text;
    }

    QLineEdit *mField;
    int mLimit;
    bool mDigitsOnly;
    QString mLast;
    QSet<QString> mLong;
};

void install(QLineEdit *field, int limit, bool digitsOnly) {
    // The field's own maximum would cut a longer text as the program sets it.
    field->setMaxLength(32767);
    field->setValidator(new LimitValidator(field, limit, digitsOnly));
}

} // namespace

void apply(QLineEdit *field, int limit) {
    install(field, limit, false);
}

void applyDigits(QLineEdit *field, int digits) {
    install(field, digits, true);
}

int limitOf(const QLineEdit *field) {
    const auto *rule = dynamic_cast<const LimitValidator *>(field->validator());
    return rule ? rule->limit() : 0;
}

} // namespace zorv::gui::FieldLimit
