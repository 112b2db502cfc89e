// Hit testing: a mouse position on the display to a (column, row) of the snapshot.
#pragma once
#include <cstdint>

#include "selection/Rows.h"

namespace ambrel {

// Overwrites x with the column and y with the row that the position (x, y) maps to,
// both whole numbers. Positions are in scale units, y growing downward from the top
// edge; scaleHeight is the bottom edge and every row a band nLineHeight high. Row r
// takes scaleHeight - r*h < y <= scaleHeight - (r-1)*h, so a boundary belongs to the
// upper row; character i takes [sum of widths 1..i-1, sum of widths 1..i), a tab's width
// taken where it stands with stops tabStop apart (host/TabStops.h).
//   above the top edge, or above the top row:  (1, rows.Count())
//   below the bottom edge:                     (length of row 1, 1)
//   right of a row's text, or left of it:      (length of the row, row)
// A row with a layout in layouts is hit in the order it shows: the column is that of
// the first code unit of the cluster under x (host::HitAt), taken whole whichever half
// is hit; left or right of the row's extent is the length of the row, as above.
// rows must hold at least one row. Raises overflow if a row's widths overflow.
void HitTestPoint(float& x, float& y, const Rows& rows, float scaleHeight, int32_t nLineHeight,
                  const UnitWidthFn& widthOf, int32_t tabStop, const RowLayouts* layouts = nullptr);
inline void HitTestPoint(float& x, float& y, const Rows& rows, float scaleHeight,
                         int32_t nLineHeight, const CharWidthFn& widthOf, int32_t tabStop,
                         const RowLayouts* layouts = nullptr) {
    HitTestPoint(x, y, rows, scaleHeight, nLineHeight, ByUnit(widthOf), tabStop, layouts);
}

}  // namespace ambrel
