#pragma once

#include <Qt>

// Hidden values of list rows and cells, read the same way in every list:
//   row tag n:            index(row, 0).data(zorv::TagRole + n)
//   cell tag of column c: index(row, c).data(zorv::CellTagRole)
//   row picture:          Qt::DecorationRole of column 0; check boxes: Qt::CheckStateRole
namespace zorv {

inline constexpr int CellTagRole = Qt::UserRole + 1;
inline constexpr int TagRole = Qt::UserRole + 100; // tags 0..99 follow

} // namespace zorv
