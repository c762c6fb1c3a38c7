#pragma once

#include <QObject>
#include <QString>

#include "store/DroppedCharacters.h"

namespace zorv::gui {

class Interaction;

// Tells the user when a save left characters out of a text. Every text column
// is stored in Latin-1 (KelvoPictureStuff::StringToB64), which drops what it
// cannot hold; while one of these lives, the interface thread's encoder reports
// every such drop here. The characters a user action dropped, from however many
// texts, are named in one message once the action is over.
class DroppedCharactersNotice : public QObject {
    Q_OBJECT

public:
    explicit DroppedCharactersNotice(Interaction &interaction, QObject *parent = nullptr);
    ~DroppedCharactersNotice() override;

private:
    void noteDropped(const QString &characters);
    void tell();

    Interaction &mInteraction;
    KelvoPictureStuff::DroppedCharactersListener mPrevious;
    QString mDropped;
    bool mScheduled = false;
};

} // namespace zorv::gui
