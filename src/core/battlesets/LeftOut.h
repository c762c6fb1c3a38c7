#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace zorv::battlesets {

// The entries of a stored battle or formation set that a builder cannot bring
// back: units whose collection row has gone (only the row's number and the
// pieces the set held of it are stored) and formations the catalog no longer
// has. The builder tells the user about them when it opens the set.
struct LeftOut {
    QList<QPair<qint64, int>> units; // unit row id, pieces
    QList<qint64> formations;

    bool isEmpty() const { return units.isEmpty() && formations.isEmpty(); }

    static QString message() { return QStringLiteral("Some entries of this set can no longer be shown."); }

    QString explanation() const {
        QStringList lines;
        if (!units.isEmpty()) {
            QStringList named;
            for (const auto &[id, pieces] : units)
                named << QStringLiteral("unit %1 (%2 %3)")
                             .arg(id)
                             .arg(pieces)
                             .arg(pieces == 1 ? QStringLiteral("piece") : QStringLiteral("pieces"));
            lines << QStringLiteral("No longer in your collection: ") + named.join(QStringLiteral(", ")) +
                         QLatin1Char('.');
        }
        if (!formations.isEmpty()) {
            QStringList named;
            for (const qint64 id : formations)
                named << QStringLiteral("formation %1").arg(id);
            lines << QStringLiteral("No longer in the figures database: ") + named.join(QStringLiteral(", ")) +
                         QLatin1Char('.');
        }
        lines << QStringLiteral("They are left out, and saving stores the set without them.");
        return lines.join(QLatin1Char('\n'));
    }
};

} // namespace zorv::battlesets
