/*
 * Collects the characters an encoder reports as dropped and names them in one message. The
 * listener set in the constructor feeds noteDropped, which gathers distinct characters and
 * schedules tell through the event loop; tell empties the collection and shows it.
 */
#include "DroppedCharactersNotice.h"

#include "app/Interaction.h"
#include "store/DroppedCharacters.h"

#include <QApplication>
#include <QTimer>

#include <utility>

namespace zorv::gui {

namespace K = KelvoPictureStuff;

DroppedCharactersNotice::DroppedCharactersNotice(Interaction &interaction, QObject *parent)
    : QObject(parent), mInteraction(interaction) {
    mPrevious = K::SetDroppedCharactersListener([this](const QString &characters) { noteDropped(characters); });
}

DroppedCharactersNotice::~DroppedCharactersNotice() {
    // The installed listener captures this object, so it must be replaced before the object goes.
    K::SetDroppedCharactersListener(std::move(mPrevious));
}

void DroppedCharactersNotice::noteDropped(const QString &characters) {
    // Going through UCS-4 keeps a character outside the BMP whole instead of splitting its
    // surrogate pair. Repeats are skipped: "ł", "ő", "ł" leaves "łő".
    for (const char32_t c : characters.toUcs4()) {
        const QString character = QString::fromUcs4(&c, 1);
        if (!mDropped.contains(character))
            mDropped += character;
    }
    // Said after the action that stored the texts, never in the middle of its
    // writes: one action may store several texts, and each text is encoded
    // more than once (checked, then written).
    if (!mScheduled) {
        mScheduled = true;
        QTimer::singleShot(0, this, &DroppedCharactersNotice::tell);
    }
}

void DroppedCharactersNotice::tell() {
    // Cleared before the message is shown, so a drop reported while it is open schedules another
    // one.
    mScheduled = false;
    QStringList characters;
    for (const char32_t c : std::exchange(mDropped, {}).toUcs4())
        characters << QString::fromUcs4(&c, 1);
    if (characters.isEmpty())
        return;
    MessageRequest r;
    r.title = QStringLiteral("Characters left out");
    r.message = QStringLiteral("Some characters could not be stored.");
    r.explanation = QStringLiteral("Texts are stored with Western European (Latin-1) characters only. These "
                                   "characters were left out: %1")
                        .arg(characters.join(QLatin1Char(' ')));
    r.icon = MessageRequest::Icon::Information;
    mInteraction.message(QApplication::activeWindow(), r);
}

} // namespace zorv::gui
