#pragma once

#include <QString>

namespace zorv {

// A file name made from a user's text (an operation name, say): blanks, path
// separators, the characters file systems refuse (\ / : * ? " < > |) and
// control characters become "_", and so does a leading dot, so the file lands
// in the chosen folder and shows there. An empty text gives fallback.
QString SafeFileName(const QString &text, const QString &fallback);

} // namespace zorv
