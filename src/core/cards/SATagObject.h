#pragma once

#include <QString>

namespace zorv::cards {

// One special ability or one Q&A entry: its header and text, decoded, and the
// rowid of the row it came from.
struct SATagObject {
    QString mHeader;
    QString mText;
    qint64 mRowID = 0;

    SATagObject() = default;
    // Takes header and text as stored (encoded) and decodes them.
    SATagObject(const QString &encodedHeader, const QString &encodedText, qint64 rowId);
};

} // namespace zorv::cards
