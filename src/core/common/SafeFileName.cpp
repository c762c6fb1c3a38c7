/*
 * Makes a file name from free text by swapping characters one for one, so ".a b" gives "_a_b" and
 * only empty text gives the fallback.
 */
#include "SafeFileName.h"

namespace zorv {

QString SafeFileName(const QString &text, const QString &fallback) {
    QString name = text;
    for (QChar &c : name) {
        if (c.isSpace() || c.category() == QChar::Other_Control || QStringLiteral("/\\:*?\"<>|").contains(c))
            c = u'_';
    }
    if (name.startsWith(u'.'))
        name[0] = u'_';
    return name.isEmpty() ? fallback : name;
}

} // namespace zorv
