#include "Integrity.h"

#include "Database.h"
#include "Statement.h"

namespace zorv::store {

namespace {

QStringList runCheck(Database &db, const char *pragma, int maxProblems) {
    Statement st = db.prepare(QStringLiteral("PRAGMA %1(%2)").arg(QLatin1String(pragma)).arg(qMax(1, maxProblems)));
    QStringList problems;
    while (st.next()) {
        const QString line = st.text(0);
        if (line != QLatin1String("ok"))
            problems << line;
    }
    // A failed prepare or a step that breaks off also ends the loop, and without this it could
    // pass as an empty, sound result.
    if (!st.isValid() || !st.error().ok())
        problems << st.error().message;
    return problems;
}

} // namespace

QStringList QuickCheck(Database &db, int maxProblems) {
    return runCheck(db, "quick_check", maxProblems);
}

QStringList IntegrityCheck(Database &db, int maxProblems) {
    return runCheck(db, "integrity_check", maxProblems);
}

bool IsSoundDatabaseFile(const QString &file, QStringList *problems) {
    Database db;
    QStringList found;
    if (!db.open(file, Database::OpenMode::ReadOnly))
        found << db.lastError().message;
    else
        found = QuickCheck(db);
    if (problems)
        *problems = found;
    return found.isEmpty();
}

} // namespace zorv::store
