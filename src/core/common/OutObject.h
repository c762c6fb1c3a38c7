#pragma once

#include <QString>

namespace zorv {

// Cost total of one army, collected for the statistics of the web page export.
class OutObject {
public:
    OutObject(bool isAxis, const QString &armyName, int cost, const QString &armyCode, bool isNeutral)
        : ArmyName(armyName), value(cost), IsAxis(isAxis), ArmyCode(armyCode), IsNeutral(isNeutral) {}

    void AddCost(int n) { value += n; }
    // Exact, case-sensitive comparison with the army code.
    bool SameCode(const QString &code) const { return ArmyCode == code; }
    bool Axis() const { return IsAxis; }
    bool Neutral() const { return IsNeutral; }
    const QString &GetArmy() const { return ArmyName; }
    int GetCost() const { return value; }
    QString GetCostString() const { return QString::number(value); }

    QString ArmyName;
    int value;
    bool IsAxis;
    QString ArmyCode;
    bool IsNeutral;
};

} // namespace zorv
