#pragma once

#include <QColor>
#include <QString>

namespace zorv::battlesets {

// How an entry of a battle or formation set (a unit, or a formation) stands
// against the set's year and side. A set keeps entries that do not fit: they
// were chosen before the user changed the year or the side, or stored that way,
// and only the user removes them. The builders mark them with these texts.
struct SetFit {
    bool laterYear = false; // from a year after the set's year
    bool otherSide = false; // of the other side and not neutral

    bool fits() const { return !laterYear && !otherSide; }

    // The text colour of a marked entry's name.
    static inline const QColor MarkColour{0x9A, 0x2A, 0x00};

    // Sides as the builders count them: 0 Axis, 1 Allies, 2 both (neutral).
    static SetFit of(int entryYear, int entrySide, int setYear, int setSide) {
        return {entryYear > setYear, entrySide != 2 && entrySide != setSide};
    }

    // Shown after the entry's name: "[after 1944]", "[not Axis]" or
    // "[after 1944, not Axis]"; empty when the entry fits.
    QString mark(int setYear, bool setAxis) const {
        QString reasons;
        if (laterYear)
            reasons = QStringLiteral("after %1").arg(setYear);
        if (otherSide) {
            if (!reasons.isEmpty())
                reasons += QStringLiteral(", ");
            reasons += setAxis ? QStringLiteral("not Axis") : QStringLiteral("not Allies");
        }
        return reasons.isEmpty() ? QString() : QLatin1Char('[') + reasons + QLatin1Char(']');
    }

    // The tool tip and screen reader description of a marked entry.
    QString explanation(int setYear, bool setAxis) const {
        if (fits())
            return {};
        QString why;
        if (laterYear && otherSide)
            why = QStringLiteral("is from after %1 and not of the %2 side").arg(setYear).arg(sideName(setAxis));
        else if (laterYear)
            why = QStringLiteral("is from after %1").arg(setYear);
        else
            why = QStringLiteral("is not of the %1 side").arg(sideName(setAxis));
        return QStringLiteral("This entry %1. It stays in the set until you remove it.").arg(why);
    }

private:
    static QString sideName(bool axis) { return axis ? QStringLiteral("Axis") : QStringLiteral("Allies"); }
};

} // namespace zorv::battlesets
