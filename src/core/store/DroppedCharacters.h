#pragma once

#include <QString>
#include <QStringView>

#include <functional>

// What KelvoPictureStuff::StringToB64 leaves out of a text: every text column is
// stored in Latin-1, and characters Latin-1 cannot hold are dropped.
namespace zorv::KelvoPictureStuff {

// The characters of text that Latin-1 cannot hold, each once, in the order of
// their first appearance (a character beyond the 16-bit range counts as one).
QString CharactersLatin1CannotHold(QStringView text);

// Called by StringToB64, on the thread that installed it, with the characters it
// left out of a text (as CharactersLatin1CannotHold gives them). One listener per
// thread; installing one returns the one it replaces. Threads without a listener
// drop characters without a word.
using DroppedCharactersListener = std::function<void(const QString &dropped)>;
DroppedCharactersListener SetDroppedCharactersListener(DroppedCharactersListener listener);

} // namespace zorv::KelvoPictureStuff
