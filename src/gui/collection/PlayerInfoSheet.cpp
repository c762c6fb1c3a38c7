/*
 * Shows and edits the single player record of a database in a small dialog. The constructor builds
 * the fields and buttons, then asks the store for an existing record; when there is one, its
 * values fill the fields and Cancel appears. Done gathers every field into one record and writes
 * it in one call. A successful write accepts the dialog, while a failed one shows the database's
 * reason and rejects it, so the caller can tell the two apart.
 */
#include "PlayerInfoSheet.h"

#include "app/Interaction.h"
#include "collection/PlayerInfo.h"
#include "store/Database.h"
#include "widgets/FieldLimit.h"
#include "widgets/Latin1Mark.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zorv::gui {

namespace P = collection::PlayerInfoStore;

namespace {

QLabel *label(const char *name, const QString &text, QWidget *parent) {
    auto *l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

QLineEdit *field(const char *name, int maxLength, QWidget *parent) {
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    FieldLimit::apply(e, maxLength);
    return e;
}

} // namespace

PlayerInfoSheet::PlayerInfoSheet(store::Database &db, Interaction &interaction, QWidget *parent)
    : QDialog(parent), mDB(db), mInteraction(interaction) {
    setObjectName(QStringLiteral("PlayerInfoSheet"));
    setWindowTitle(QStringLiteral("Player Information"));
    resize(470, 297);

    mName = Latin1Mark::attach(field("NameEdit", P::NameMaxLength, this));
    mNick = Latin1Mark::attach(field("NickEdit", P::NickMaxLength, this));
    mAge = field("AgeEdit", P::AgeMaxLength, this);
    // Age takes digits only, on top of the length limit that field() has already set.
    FieldLimit::applyDigits(mAge, P::AgeMaxLength);
    mCountry = Latin1Mark::attach(field("CountryEdit", P::CountryMaxLength, this));
    mMail = Latin1Mark::attach(field("MailEdit", P::MailMaxLength, this));

    // Each field is named by its label for screen readers.
    auto *grid = new QGridLayout;
    const struct {
        const char *name;
        const char *text;
        QLineEdit *field;
        int row, column, span;
    } rows[] = {
        {"StaticText1", "Name:", mName, 0, 0, 3},   {"StaticText7", "Nick:", mNick, 1, 0, 3},
        {"StaticText2", "Age:", mAge, 2, 0, 1},     {"StaticText4", "Country:", mCountry, 2, 2, 1},
        {"StaticText3", "E-mail:", mMail, 3, 0, 3},
    };
    for (const auto &r : rows) {
        QLabel *l = label(r.name, QString::fromLatin1(r.text), this);
        l->setBuddy(r.field);
        grid->addWidget(l, r.row, r.column);
        // The label takes one column and the field starts in the next. Name has its label in
        // column 0 and its field over columns 1 to 3; Age uses columns 0 and 1 and Country 2 and
        // 3, so every row ends at the same edge.
        grid->addWidget(r.field, r.row, r.column + 1, 1, r.span);
    }
    // Room for three digits in the current font, plus 16 pixels for the frame and padding.
    mAge->setMaximumWidth(mAge->fontMetrics().horizontalAdvance(QStringLiteral("000")) + 16);

    auto *note = label("StaticText6",
                       QStringLiteral("The information here is only used locally on your computer and is never sent to "
                                      "anyone else, including the developers of this software. This is for making your "
                                      "webpages exported look better.\n\nYou can leave all fields empty if you like."),
                       this);
    note->setWordWrap(true);
    QFont small = note->font();
    small.setPointSize(10);
    note->setFont(small);

    auto *separator = new QFrame(this);
    separator->setObjectName(QStringLiteral("Separator1"));
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);

    mCancel = new QPushButton(QStringLiteral("Cancel"), this);
    mCancel->setObjectName(QStringLiteral("ICancelButton"));
    // Push buttons in a QDialog are auto-default and would take Enter when focused; with this off,
    // Enter stays with Done.
    mCancel->setAutoDefault(false);
    // Hidden until TryLoadCurrentInfo finds a stored record. Escape still rejects the dialog
    // meanwhile, and then nothing is written.
    mCancel->hide();
    mDone = new QPushButton(QStringLiteral("Done"), this);
    mDone->setObjectName(QStringLiteral("Done_Button"));
    mDone->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(mCancel);
    buttons->addWidget(mDone);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(note);
    layout->addStretch();
    layout->addWidget(separator);
    layout->addLayout(buttons);

    connect(mDone, &QPushButton::clicked, this, &PlayerInfoSheet::StorePlayerRecord);
    connect(mCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Must come last: it fills the fields and shows the Cancel button made above.
    TryLoadCurrentInfo();
}

// open() does not wait, so the result arrives later through the dialog's signals and the sheet has
// to outlive the caller's function.
void PlayerInfoSheet::showAsSheet() {
    setWindowModality(Qt::WindowModal);
    open();
}

void PlayerInfoSheet::TryLoadCurrentInfo() {
    const auto info = P::TryLoadCurrentInfo(mDB);
    // No record yet: the fields stay empty and Cancel stays hidden.
    if (!info)
        return;
    mName->setText(info->name);
    // The age is stored as a number, so a stored 0 is shown as "0", not as an empty field.
    mAge->setText(QString::number(info->age));
    mMail->setText(info->email);
    mCountry->setText(info->country);
    mNick->setText(info->nick);
    mCancel->show();
}

// Reads the fields afresh on each press of Done; empty fields are passed on as they are, since
// none is required.
void PlayerInfoSheet::StorePlayerRecord() {
    collection::PlayerInfo info;
    info.name = mName->text();
    info.nick = mNick->text();
    info.age = P::ageValue(mAge->text());
    info.country = mCountry->text();
    info.email = mMail->text();
    if (!P::StorePlayerRecord(mDB, info)) {
        // The sheet closes all the same, but the player learns that nothing was kept.
        MessageRequest r;
        r.title = QStringLiteral("Player Information");
        r.message = QStringLiteral("The player information could not be saved.");
        // Taken right after the failed write, before another use of the connection can replace the
        // error.
        r.explanation = mDB.lastError().message;
        r.icon = MessageRequest::Icon::Warning;
        mInteraction.message(this, r);
        reject();
        return;
    }
    accept();
}

} // namespace zorv::gui
