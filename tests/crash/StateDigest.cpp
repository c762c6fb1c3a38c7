#include "StateDigest.h"

#include "store/Database.h"
#include "store/Statement.h"

#include <QCryptographicHash>
#include <QStringList>

using zorv::store::Database;
using zorv::store::Statement;

namespace crash {

QByteArray stateDigest(Database &db, QString *error) {
    QCryptographicHash hash(QCryptographicHash::Sha1);
    auto failed = [error](const QString &why) {
        if (error)
            *error = why;
        return QByteArray();
    };
    QStringList tables;
    {
        Statement schema = db.prepare(QStringLiteral("SELECT type, name, sql FROM sqlite_master "
                                                     "WHERE name NOT LIKE 'sqlite_%' ORDER BY type, name"));
        while (schema.next()) {
            hash.addData(QStringLiteral("%1 %2 %3\n").arg(schema.text(0), schema.text(1), schema.text(2)).toUtf8());
            if (schema.text(0) == QLatin1String("table"))
                tables << schema.text(1);
        }
        if (!schema.error().ok())
            return failed(schema.error().message);
    }
    for (const QString &table : std::as_const(tables)) {
        Statement rows = db.prepare(QStringLiteral("SELECT rowid, * FROM \"%1\" ORDER BY rowid").arg(table));
        while (rows.next()) {
            for (int c = 0; c < rows.columnCount(); ++c) {
                const QVariant v = rows.value(c);
                QByteArray cell = QByteArray::number(v.typeId()) + ':';
                if (v.typeId() == QMetaType::Double)
                    cell += QByteArray::number(v.toDouble(), 'g', 17);
                else if (v.typeId() == QMetaType::QByteArray)
                    cell += v.toByteArray().toHex();
                else
                    cell += v.toString().toUtf8();
                hash.addData(cell + '\x1f');
            }
            hash.addData("\x1e");
        }
        if (!rows.error().ok())
            return failed(table + QStringLiteral(": ") + rows.error().message);
    }
    return hash.result().toHex();
}

QByteArray stateDigestOfFile(const QString &file, QString *error) {
    Database db;
    if (!db.open(file)) {
        if (error)
            *error = db.lastError().message;
        return {};
    }
    return stateDigest(db, error);
}

QString integrityCheck(const QString &file) {
    Database db;
    if (!db.open(file))
        return db.lastError().message;
    Statement st = db.prepare(QStringLiteral("PRAGMA integrity_check"));
    QStringList found;
    while (st.next())
        found << st.text(0);
    if (!st.error().ok())
        found << st.error().message;
    return found.join(QLatin1Char('\n'));
}

} // namespace crash
