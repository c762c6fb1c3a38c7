#pragma once

#include <Qt>

// Every item data role of the program's lists, defined here and nowhere else.
//
// Hidden values of list rows and cells are read the same way in every list:
//   row tag n:            index(row, 0).data(zorv::TagRole + n)
//   cell tag of column c: index(row, c).data(zorv::CellTagRole)
//   row picture:          Qt::DecorationRole of column 0; check boxes: Qt::CheckStateRole
//
// Row tags have names: each list declares its tag numbers once, as constants
// in a namespace next to its model, for example
//   namespace zorv::tags::BattleUnits { inline constexpr int UnitId = 0, Points = 3; }
// and every reader writes index.data(zorv::TagRole + tags::BattleUnits::Points),
// never a bare number.
namespace zorv {

inline constexpr int CellTagRole = Qt::UserRole + 1;
inline constexpr int TagRole = Qt::UserRole + 100; // tags 0..99 follow

// What a logo cache needs to draw a row's army logo, so no model decodes a
// picture per row: the army id and its stored (encoded) logo and mask.
inline constexpr int ArmyIdRole = Qt::UserRole + 10;
inline constexpr int ArmyPictureRole = Qt::UserRole + 11;
inline constexpr int ArmyPicMaskRole = Qt::UserRole + 12;

} // namespace zorv
