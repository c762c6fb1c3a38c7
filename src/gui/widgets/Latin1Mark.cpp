/*
 * Watches the text of a field and shows a warning sign while some of its characters cannot be
 * stored. attach gives the field a sign and a Mark, then passes the present text and each later
 * change to Mark::textChanged. That builds the warning, hands it to the field's own showSign
 * function and joins it to the tooltip and the description. The Mark is found again through a
 * property of the field, which is how warning() reads it and how a second attach is noticed.
 */
#include "Latin1Mark.h"

#include "store/DroppedCharacters.h"

#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QVariant>

#include <functional>

namespace zorv::gui::Latin1Mark {

namespace {

const char *const MarkName = "Latin1Mark";
const char *const SignName = "Characters that cannot be stored";
// Holds the field's Mark as a QObject pointer; markOf reads it back.
const char *const StateProperty = "zorvLatin1Mark";

// What a screen reader hears for a sign: the field it stands in and the
// characters ("Name cannot store: Ż ł"), so the signs of a window differ.
QString signName(QWidget *field, const QString &warning) {
    if (warning.isEmpty())
        return QLatin1String(SignName);
    QString name;
    if (QAccessibleInterface *spoken = QAccessible::queryAccessibleInterface(field))
        name = spoken->text(QAccessible::Name).trimmed();
    // A field named "Name:" would otherwise be read with a colon in the middle of the sentence.
    if (name.endsWith(QLatin1Char(':')))
        name.chop(1);
    // Relies on the wording of warningFor, where a colon and one space stand before the
    // characters: "left out: Ż ł" gives "Ż ł".
    const QString characters = warning.mid(warning.lastIndexOf(QLatin1Char(':')) + 2);
    return name.isEmpty() ? QStringLiteral("Cannot store: %1").arg(characters)
                          : QStringLiteral("%1 cannot store: %2").arg(name, characters);
}

QString warningFor(const QString &text) {
    const QString dropped = KelvoPictureStuff::CharactersLatin1CannotHold(text);
    if (dropped.isEmpty())
        return {};
    QStringList characters;
    // Goes by code points, so a character made of two QChars is not split by the blanks put
    // between them.
    for (const char32_t c : dropped.toUcs4())
        characters << QString::fromUcs4(&c, 1);
    return QStringLiteral("These characters cannot be stored and will be left out: %1")
        .arg(characters.join(QLatin1Char(' ')));
}

// The mark's state, a child of its field: the field's own tooltip and
// description, to which the warning is added while there is one.
class Mark : public QObject {
public:
    // The field is the parent, so the Mark lives as long as the field and mField needs no check.
    Mark(QWidget *field, std::function<void(bool shown, const QString &warning)> showSign)
        : QObject(field), mField(field), mToolTip(field->toolTip()), mDescription(field->accessibleDescription()),
          mShowSign(std::move(showSign)) {
        field->setProperty(StateProperty, QVariant::fromValue<QObject *>(this));
    }

    QString warning() const { return mWarning; }

    void textChanged(const QString &text) {
        const QString now = warningFor(text);
        // Most typing leaves the warning as it was, and then neither the sign nor the tooltip is
        // touched.
        if (now == mWarning)
            return;
        // While a warning shows, the tooltip already contains it, so reading it then would take
        // the warning for the field's own text. With the tooltip "Name", typing Ż shows the
        // warning above "Name", adding ł replaces only the warning, and deleting both brings back
        // "Name" alone.
        if (mWarning.isEmpty()) { // the field's own texts, as they are now
            mToolTip = mField->toolTip();
            mDescription = mField->accessibleDescription();
        }
        mWarning = now;
        mShowSign(!now.isEmpty(), now);
        mField->setToolTip(joined(now, mToolTip));
        mField->setAccessibleDescription(joined(now, mDescription));
    }

private:
    static QString joined(const QString &warning, const QString &own) {
        if (warning.isEmpty())
            return own;
        return own.isEmpty() ? warning : warning + QLatin1Char('\n') + own;
    }

    QWidget *mField;
    QString mToolTip;
    QString mDescription;
    QString mWarning;
    std::function<void(bool, const QString &)> mShowSign;
};

// The sign of a text box: a picture in its upper right corner, kept there as
// the box is resized.
class CornerSign : public QLabel {
public:
    explicit CornerSign(QPlainTextEdit *box) : QLabel(box), mBox(box) {
        setObjectName(QLatin1String(MarkName));
        setAccessibleName(QLatin1String(SignName));
        setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(16, 16));
        setFixedSize(16, 16);
        hide();
        // The label gets no resize event when the box changes size, so it listens to the box's
        // events.
        box->installEventFilter(this);
    }

    void place() {
        // The viewport leaves out the scroll bars, so the sign stays beside a vertical bar. With
        // the right edge at 199 it is placed at 199 - 16 - 2 = 181.
        const QRect area = mBox->viewport()->geometry();
        move(area.right() - width() - 2, area.top() + 2);
        // The viewport is a sibling of the sign and could otherwise cover it.
        raise();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == mBox && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest))
            place();
        return QLabel::eventFilter(watched, event);
    }

private:
    QPlainTextEdit *mBox;
};

// Gives null for a null field and for one never attached. The cast is static, so the property must
// hold nothing but a Mark.
const Mark *markOf(const QWidget *field) {
    return field ? static_cast<const Mark *>(field->property(StateProperty).value<QObject *>()) : nullptr;
}

} // namespace

QLineEdit *attach(QLineEdit *field) {
    // A second attach would add a second sign and replace the Mark in the property.
    if (!field || markOf(field))
        return field;
    QAction *sign =
        field->addAction(field->style()->standardIcon(QStyle::SP_MessageBoxWarning), QLineEdit::TrailingPosition);
    sign->setObjectName(QLatin1String(MarkName));
    sign->setText(QLatin1String(SignName));
    sign->setVisible(false);
    auto *mark = new Mark(field, [sign, field](bool shown, const QString &warning) {
        sign->setToolTip(warning);
        sign->setText(signName(field, warning));
        sign->setVisible(shown);
    });
    QObject::connect(field, &QLineEdit::textChanged, mark, &Mark::textChanged);
    // The signal reports only later changes, so a text set before attaching is checked here.
    mark->textChanged(field->text());
    return field;
}

QPlainTextEdit *attach(QPlainTextEdit *field) {
    if (!field || markOf(field))
        return field;
    auto *sign = new CornerSign(field);
    auto *mark = new Mark(field, [sign, field](bool shown, const QString &warning) {
        sign->setToolTip(warning);
        sign->setAccessibleName(signName(field, warning));
        sign->place();
        sign->setVisible(shown);
    });
    // This signal carries no text, so the whole text is fetched at each change.
    QObject::connect(field, &QPlainTextEdit::textChanged, mark,
                     [mark, field] { mark->textChanged(field->toPlainText()); });
    mark->textChanged(field->toPlainText());
    return field;
}

// A pop-up has a line edit only while it is editable, so it must be made editable first; otherwise
// it comes back unmarked.
QComboBox *attach(QComboBox *popup) {
    if (popup && popup->lineEdit())
        attach(popup->lineEdit());
    return popup;
}

QString warning(const QWidget *field) {
    if (const auto *popup = qobject_cast<const QComboBox *>(field))
        field = popup->lineEdit();
    const Mark *mark = markOf(field);
    return mark ? mark->warning() : QString();
}

} // namespace zorv::gui::Latin1Mark
