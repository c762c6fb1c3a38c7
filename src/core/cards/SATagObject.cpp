#include "SATagObject.h"

#include "store/KelvoPictureStuff.h"

namespace zorv::cards {

SATagObject::SATagObject(const QString &encodedHeader, const QString &encodedText, qint64 rowId)
    : mHeader(KelvoPictureStuff::B64ToString(encodedHeader)), mText(KelvoPictureStuff::B64ToString(encodedText)),
      mRowID(rowId) {}

} // namespace zorv::cards
