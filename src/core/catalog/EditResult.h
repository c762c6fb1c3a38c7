#pragma once

#include "store/DbError.h"

#include <QString>

namespace zorv::catalog {

// What one edit of the catalog editor came to. An edit is either done (the
// row's id is given), refused before anything was written (with the text the
// user is shown, empty when the editor only beeps, and the field that gets the
// focus), or failed in the database (rolled back; the database's reason).
struct EditResult {
    enum class Kind { Done, Refused, Failed };
    static constexpr int NoField = -1;

    Kind kind = Kind::Done;
    qint64 id = 0;
    QString message;
    int field = NoField;
    store::DbError error;

    bool ok() const { return kind == Kind::Done; }
    bool refused() const { return kind == Kind::Refused; }
    bool failed() const { return kind == Kind::Failed; }

    static EditResult done(qint64 id = 0) {
        EditResult r;
        r.id = id;
        return r;
    }
    template <typename Field> static EditResult refuse(const QString &message, Field field) {
        EditResult r;
        r.kind = Kind::Refused;
        r.message = message;
        r.field = int(field);
        return r;
    }
    static EditResult refuse(const QString &message) { return refuse(message, NoField); }
    static EditResult fail(const store::DbError &error) {
        EditResult r;
        r.kind = Kind::Failed;
        r.error = error;
        // A failure always carries a reason the user can be shown.
        if (r.error.code == 0)
            r.error.code = 1;
        if (r.error.message.isEmpty())
            r.error.message = QStringLiteral("The database reported error %1.").arg(r.error.code);
        return r;
    }
};

// The text shown when an official row is asked for and every official id is taken.
inline QString noOfficialIdMessage() {
    return QStringLiteral("No official id is left in this catalog table: every id below 100000 is taken.");
}

} // namespace zorv::catalog
