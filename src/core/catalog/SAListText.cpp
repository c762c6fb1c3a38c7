/*
 * Converts between a list of ids and one comma-separated text; both readers go piece by piece
 * through CatalogText::leadingNumber, so an id matches by its value and not by its digits.
 */
#include "SAListText.h"

#include "CatalogText.h"

#include <QStringList>
#include <QStringTokenizer>

namespace zorv::catalog::SAListText {

QString join(const QList<qint64> &ids) {
    QStringList parts;
    parts.reserve(ids.size());
    for (qint64 id : ids)
        parts << QString::number(id);
    return parts.join(QStringLiteral(", "));
}

QList<qint64> split(const QString &text) {
    QList<qint64> ids;
    for (const QString &piece : text.split(u',', Qt::SkipEmptyParts)) {
        const qint64 id = CatalogText::leadingNumber(piece);
        if (id > 0)
            ids << id;
    }
    return ids;
}

bool contains(QStringView text, qint64 id) {
    // Walks over views of the text without building a list, and stops at the first match.
    for (QStringView piece : qTokenize(text, u','))
        if (CatalogText::leadingNumber(piece) == id)
            return true;
    return false;
}

} // namespace zorv::catalog::SAListText
