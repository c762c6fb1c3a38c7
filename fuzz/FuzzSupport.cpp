/*
 * Gives the fuzz targets one Qt application, one scratch folder and in-memory databases per
 * process, and turns every failed step into an abort. The setup helpers and query checks end in
 * propertyFailed, so callers need no error handling of their own. The application and the folder
 * are function-local statics, made on the first call and kept for later inputs, while each
 * database helper opens a new one for its caller.
 */
#include "FuzzSupport.h"

#include "store/CatalogSchema.h"
#include "store/Database.h"
#include "store/PlayerSchema.h"
#include "store/Statement.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace fuzz {

namespace {

void dropMessage(QtMsgType type, const QMessageLogContext &, const QString &message) {
    if (type == QtFatalMsg) {
        // Printed here because this handler replaces Qt's own output, so the reason for the abort
        // would otherwise be lost.
        std::fprintf(stderr, "fatal: %s\n", qPrintable(message));
        std::abort();
    }
}

} // namespace

void ensureQt() {
    if (QCoreApplication::instance())
        return;
    // Must be set before the application is constructed, since Qt picks its platform plugin then;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(dropMessage);
    // QGuiApplication keeps references to argc and argv, so they must live as long as it does.
    static int argc = 1;
    static char name[] = "zorv-fuzz";
    static char *argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
}

QString scratchDir() {
    static std::unique_ptr<QTemporaryDir> dir = [] {
        auto d = std::make_unique<QTemporaryDir>();
        if (!d->isValid())
            propertyFailed("a scratch folder can be made", __FILE__, __LINE__);
        return d;
    }();
    return dir->path();
}

void writeFile(const QString &path, const QByteArray &bytes) {
    QFile out(path);
    // A partial write counts as failure too. The QFile closes on return, so its buffered bytes are
    // written out before a caller reads the path.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size())
        propertyFailed("the scratch file can be written", __FILE__, __LINE__);
}

void propertyFailed(const char *what, const char *file, int line) {
    std::fprintf(stderr, "fuzz property failed: %s (%s:%d)\n", what, file, line);
    std::fflush(stderr);
    std::abort();
}

zorv::store::Database memoryPlayerDatabase() {
    zorv::store::Database db;
    if (!db.open(QStringLiteral(":memory:"), zorv::store::Database::OpenMode::ReadWriteCreate) ||
        !zorv::store::PlayerSchema::CreateSchema(db))
        propertyFailed("a player database can be made in memory", __FILE__, __LINE__);
    return db;
}

zorv::store::Database memoryCatalog() {
    zorv::store::Database db;
    if (!db.open(QStringLiteral(":memory:"), zorv::store::Database::OpenMode::ReadWriteCreate))
        propertyFailed("a catalog can be made in memory", __FILE__, __LINE__);
    QStringList statements = zorv::store::CatalogSchema::creationStatements();
    statements << zorv::store::CatalogSchema::qaTableStatement()
               << zorv::store::CatalogSchema::formationTableStatements();
    for (const QString &sql : std::as_const(statements))
        mustExecute(db, sql);
    return db;
}

void mustExecute(zorv::store::Database &db, const QString &sql) {
    if (db.execute(sql) != 0) {
        std::fprintf(stderr, "%s\n%s\n", qPrintable(sql), qPrintable(db.lastError().message));
        propertyFailed("the fixture's statements work", __FILE__, __LINE__);
    }
}

QStringList contentOf(zorv::store::Database &db) {
    QStringList out{QStringLiteral("user_version %1").arg(scalar(db, QStringLiteral("PRAGMA user_version")))};
    QStringList tables;
    // Sorting by name makes the result independent of the order in which tables were created.
    zorv::store::Statement names =
        db.prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name"));
    while (names.next())
        tables << names.text(0);
    for (const QString &table : std::as_const(tables)) {
        // The rowid comes first, so a row with rowid 3, a text and a null in table T gives "T:
        // 3|abc|NULL".
        zorv::store::Statement rows =
            db.prepare(QStringLiteral("SELECT rowid, * FROM \"%1\" ORDER BY rowid").arg(table));
        while (rows.next()) {
            QStringList cells;
            for (int c = 0; c < rows.columnCount(); ++c)
                cells << (rows.isNull(c) ? QStringLiteral("NULL") : rows.text(c));
            out << table + QStringLiteral(": ") + cells.join(QLatin1Char('|'));
        }
    }
    return out;
}

qint64 scalar(zorv::store::Database &db, const QString &sql) {
    zorv::store::Statement st = db.prepare(sql);
    if (!st.next())
        propertyFailed("a count can be read", __FILE__, __LINE__);
    return st.integer(0);
}

} // namespace fuzz
