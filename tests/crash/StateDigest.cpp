/*
 * Reduces what a run left on disk to short strings that can be compared for equality. fileStates
 * walks the listed entries and sends each one to a digest that fits it: databases by schema and
 * rows, preferences by their sorted entries, JPEG pages by completeness and size, other files by
 * SHA-1. The result is a map from path to digest, which combinedState folds into one hash. Digests
 * hold no '=', tab or newline, because the driver's expected file uses these as separators and
 * splits each part at its last '='.
 */
#include "StateDigest.h"

#include "store/Database.h"
#include "store/Statement.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QStringList>
#include <QXmlStreamReader>

using zorv::store::Database;
using zorv::store::Statement;

namespace crash {

QByteArray stateDigest(Database &db, QString *error) {
    QCryptographicHash hash(QCryptographicHash::Sha1);
    // Failure is an empty array, which no result can be mistaken for: a finished SHA-1 digest is
    // 40 hex digits.
    auto failed = [error](const QString &why) {
        if (error)
            *error = why;
        return QByteArray();
    };
    // The header fields a program sets: the upgrade keeps its place in user_version.
    for (const char *field : {"user_version", "application_id"}) {
        Statement st = db.prepare(QStringLiteral("PRAGMA %1").arg(QLatin1String(field)));
        if (!st.next())
            return failed(st.error().message);
        hash.addData(QStringLiteral("%1 %2\n").arg(QLatin1String(field)).arg(st.integer(0)).toUtf8());
    }
    QStringList tables;
    {
        // The ORDER BY makes the digest independent of the order in which tables and indexes were
        // created. SQLite's own objects, such as sqlite_sequence, stay out of it.
        Statement schema = db.prepare(QStringLiteral("SELECT type, name, sql FROM sqlite_master "
                                                     "WHERE name NOT LIKE 'sqlite_%' ORDER BY type, name"));
        while (schema.next()) {
            hash.addData(QStringLiteral("%1 %2 %3\n").arg(schema.text(0), schema.text(1), schema.text(2)).toUtf8());
            if (schema.text(0) == QLatin1String("table"))
                tables << schema.text(1);
        }
        // next() also returns false when a step fails, so without this test a read cut short would
        // pass for a complete one.
        if (!schema.error().ok())
            return failed(schema.error().message);
    }
    for (const QString &table : std::as_const(tables)) {
        // The rowid is hashed with the row, so equal values under other rowids give another
        // digest. A table declared WITHOUT ROWID cannot be read by this query.
        Statement rows = db.prepare(QStringLiteral("SELECT rowid, * FROM \"%1\" ORDER BY rowid").arg(table));
        while (rows.next()) {
            for (int c = 0; c < rows.columnCount(); ++c) {
                const QVariant v = rows.value(c);
                // The type id keeps apart values that print alike, such as the number 1 and the
                // text "1".
                QByteArray cell = QByteArray::number(v.typeId()) + ':';
                // 17 significant digits tell any two different doubles apart; 0.1 is written as
                // 0.10000000000000001. Blobs go in as hex, so their raw bytes cannot look like the
                // separators below.
                if (v.typeId() == QMetaType::Double)
                    cell += QByteArray::number(v.toDouble(), 'g', 17);
                else if (v.typeId() == QMetaType::QByteArray)
                    cell += v.toByteArray().toHex();
                else
                    cell += v.toString().toUtf8();
                // The separator marks where a cell ends: without it, neighbouring cells could run
                // together and different rows hash alike.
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
    // A missing file is a valid state, so it gets a non-empty digest and no error.
    if (!QFileInfo::exists(file))
        return QByteArrayLiteral("absent");
    Database db;
    if (!db.open(file)) {
        if (error)
            *error = db.lastError().message;
        return {};
    }
    return stateDigest(db, error);
}

// Callers compare the result with exactly "ok". An error met after some rows is appended on a new
// line, so it too makes the comparison fail.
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

// The match is case-sensitive. integrityOf in the driver tests the same two endings itself, so a
// new database suffix has to be added in both places.
bool isDatabaseName(const QString &name) {
    return name.endsWith(QLatin1String(".pdb")) || name.endsWith(QLatin1String(".mdb"));
}

// The preferences by what they say: the program writes its keys in no fixed
// order. A file that is not well-formed is told apart by its bytes.
QByteArray preferencesDigest(const QString &file) {
    QFile f(file);
    if (!f.exists())
        return QByteArrayLiteral("absent");
    if (!f.open(QIODevice::ReadOnly))
        return QByteArrayLiteral("unreadable");
    const QByteArray bytes = f.readAll();
    QXmlStreamReader xml(bytes);
    QStringList entries;
    if (xml.readNextStartElement()) {
        entries << xml.name().toString();
        while (xml.readNextStartElement()) {
            QString entry = xml.name().toString();
            // A child <a x="1">5</a> becomes the entry "a x=1=5". Attributes keep their file
            // order; only whole entries are sorted.
            for (const QXmlStreamAttribute &a : xml.attributes())
                entry += QStringLiteral(" %1=%2").arg(a.name(), a.value());
            entries << entry + QLatin1Char('=') + xml.readElementText(QXmlStreamReader::IncludeChildElements);
        }
    }
    // Reading on to the end lets the parser report damage after the root element, which the loop
    // above does not reach.
    while (!xml.atEnd())
        xml.readNext();
    if (xml.hasError())
        return "damaged " + QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex();
    entries.sort();
    return QCryptographicHash::hash(entries.join(QLatin1Char('\n')).toUtf8(), QCryptographicHash::Sha1).toHex();
}

// A page picture by what it is: a whole JPEG picture of its size (the
// printout's pixels may differ from run to run), or the bytes of anything else.
QByteArray pageDigest(const QString &file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArrayLiteral("unreadable");
    const QByteArray bytes = f.readAll();
    const QImage picture = QImage::fromData(bytes, "JPEG");
    // A decoder may still return a picture for a truncated JPEG, so the end-of-image marker FF D9
    // is required as well.
    if (!bytes.endsWith("\xff\xd9") || picture.isNull())
        return "not a whole picture " + QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex();
    return QStringLiteral("picture %1x%2").arg(picture.width()).arg(picture.height()).toLatin1();
}

QByteArray bytesDigest(const QString &file) {
    if (file.endsWith(QLatin1String("Zorv_Prefs")))
        return preferencesDigest(file);
    // A missing page skips pageDigest, which would call it "unreadable", and is reported as
    // "absent" below.
    if (file.endsWith(QLatin1String(".JPG")) && QFile::exists(file))
        return pageDigest(file);
    QFile f(file);
    if (!f.exists())
        return QByteArrayLiteral("absent");
    if (!f.open(QIODevice::ReadOnly))
        return QByteArrayLiteral("unreadable");
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(&f);
    return hash.result().toHex();
}

QMap<QString, QByteArray> fileStates(const QString &folder, const QStringList &written, QString *error) {
    QMap<QString, QByteArray> out;
    for (const QString &entry : written) {
        const QString path = QDir(folder).filePath(entry);
        if (entry.endsWith(QLatin1Char('/'))) {
            // Every file in the folder, by its name within it; none: the folder is absent.
            QDirIterator it(path, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            bool any = false;
            while (it.hasNext()) {
                const QString file = it.next();
                // For the entry "out/", a file sub/a.txt in that folder gets the key
                // "out/sub/a.txt".
                out.insert(entry + QDir(path).relativeFilePath(file), bytesDigest(file));
                any = true;
            }
            // The folder's own key appears only when it holds no files, so an empty folder and a
            // missing one remain different states.
            if (!any)
                out.insert(entry, QFileInfo::exists(path) ? QByteArrayLiteral("empty") : QByteArrayLiteral("absent"));
        } else if (isDatabaseName(entry)) {
            QString why;
            const QByteArray d = stateDigestOfFile(path, &why);
            // One unreadable database discards the whole map, since callers take an empty map as
            // the sign of failure.
            if (d.isEmpty()) {
                if (error)
                    *error = QStringLiteral("%1: %2").arg(entry, why);
                return {};
            }
            out.insert(entry, d);
        } else {
            out.insert(entry, bytesDigest(path));
        }
    }
    return out;
}

QByteArray combinedState(const QMap<QString, QByteArray> &files) {
    QCryptographicHash hash(QCryptographicHash::Sha1);
    // QMap iterates in key order, so the order of the written list does not affect the hash.
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        hash.addData(it.key().toUtf8() + '=' + it.value() + '\n');
    return hash.result().toHex();
}

} // namespace crash
