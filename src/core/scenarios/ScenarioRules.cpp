/*
 * Turns stored scenario values into ones the editor's controls can show, and names the first
 * mandatory field that is too short.
 */
#include "ScenarioRules.h"

#include <algorithm>

namespace zorv::scenarios::Rules {

int ClampChoice(int stored) {
    return std::clamp(stored, 0, 2);
}

int ClampTurns(int stored) {
    return std::clamp(stored, MinTurns, MaxTurns);
}

int CompassButtonFor(int degrees) {
    // % keeps the sign of a negative value, so 360 is added before reducing again: -10 becomes
    // 350, then 394 / 45 = 8 steps, which is button 0.
    const int reduced = ((degrees % 360) + 360) % 360;
    const int steps = (reduced + 44) / 45; // steps of 45 below the value: 0 for 0, 1 for 1..45, ...
    return steps == 8 ? 0 : steps;
}

QPoint CompassOffset(const QSize &turned, int controlSize) {
    return {(controlSize - turned.width()) / 2, (controlSize - turned.height()) / 2};
}

QString MissingField(const QString &campaign, const QString &opName) {
    if (campaign.trimmed().size() < 2)
        return QStringLiteral("Campain");
    if (opName.trimmed().size() < 2)
        return QStringLiteral("Operation Name");
    return {};
}

} // namespace zorv::scenarios::Rules
