#include "QAIdListText.h"

#include "CatalogText.h"

namespace zorv::catalog::QAIdListText {

QString join(const QList<qint64> &ids) {
    // None is the empty text, not NULL: readers match the column with LIKE.
    QString text = QStringLiteral("");
    if (ids.isEmpty())
        return text;
    text += u'/';
    for (qint64 id : ids)
        text += QString::number(id) + u'/';
    return text;
}

QList<qint64> split(const QString &text) {
    QList<qint64> ids;
    for (const QString &piece : text.split(u'/', Qt::SkipEmptyParts)) {
        const qint64 id = CatalogText::leadingNumber(piece);
        if (id > 0)
            ids << id;
    }
    return ids;
}

QString likePattern(qint64 id) {
    return QStringLiteral("%/%1/%").arg(id);
}

} // namespace zorv::catalog::QAIdListText
