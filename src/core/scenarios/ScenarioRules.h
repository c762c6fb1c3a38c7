#pragma once

#include <QDate>
#include <QPoint>
#include <QSize>
#include <QString>

// The limits of the scenario editor's fields and the rules that turn stored
// values into the controls' choices.
namespace zorv::scenarios::Rules {

inline constexpr int MinTurns = 7;
inline constexpr int MaxTurns = 16;
inline constexpr int CampaignLength = 128;
inline constexpr int OpNameLength = 128;
inline constexpr int LocationLength = 64;
inline constexpr int PointDigits = 4;
inline constexpr int UnitLimitDigits = 2;
inline constexpr int GroupNameLength = 80;
inline constexpr int ScenarioPictureSize = 300;

// The calendar's range and the date a new scenario starts with.
inline QDate FirstDate() {
    return {1936, 1, 1};
}
inline QDate LastDate() {
    return {1945, 12, 31};
}
inline QDate StartDate() {
    return {1939, 1, 1};
}

// Set-up mode, set-up order and initiative order are pop-up indexes 0..2; a
// stored value outside that range picks the nearest item.
int ClampChoice(int stored);
int ClampTurns(int stored);

// Which of the eight compass buttons (index x 45 degrees) stands for a stored
// north direction: the number of 45-degree steps below the value, reduced
// modulo 360 first, so 1..45 is button 1, 46..90 button 2, and 316..359 wrap to 0.
int CompassButtonFor(int degrees);

// Where a turned compass picture is drawn in a control of the given size: centred,
// so a turn by 45 degrees (a 142-pixel picture) sits at (-21, -21) and a quarter
// turn at (0, 0).
QPoint CompassOffset(const QSize &turned, int controlSize = 100);

// Validation before a save: the name of the first mandatory field with fewer than
// two characters after trimming ("Campain", then "Operation Name"), or an empty text.
QString MissingField(const QString &campaign, const QString &opName);

} // namespace zorv::scenarios::Rules
