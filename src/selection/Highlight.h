// The selection highlight as rectangles: one per row of the range (one per visual
// extent on a row with a layout), in scale units, y growing downward from the top edge.
#pragma once
#include <cstdint>
#include <vector>

#include "selection/Rows.h"
#include "selection/SelPoints.h"

namespace ambrel {

struct RowRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    bool operator==(const RowRect&) const = default;
};

// The rectangles of rows nLoRow..nHiRow, bottom row first. left is the width of the
// characters before the range on the row, right adds the width of the characters it
// takes (a tab's width where it stands, stops tabStop apart); top is scaleHeight - nLineHeight * r rounded half to even, bottom top +
// nLineHeight. An empty part gives an empty rectangle. A row with a layout in layouts
// gives the visual extents of its part (host::RangeExtents), left to right: several
// where directions mix, none for an empty part. Raises overflow when a sum or the
// product leaves the signed 32-bit range.
std::vector<RowRect> HighlightRects(const SelPoints& points, const Rows& rows, float scaleHeight,
                                    int32_t nLineHeight, const UnitWidthFn& widthOf,
                                    int32_t tabStop, const RowLayouts* layouts = nullptr);
inline std::vector<RowRect> HighlightRects(const SelPoints& points, const Rows& rows,
                                           float scaleHeight, int32_t nLineHeight,
                                           const CharWidthFn& widthOf, int32_t tabStop,
                                           const RowLayouts* layouts = nullptr) {
    return HighlightRects(points, rows, scaleHeight, nLineHeight, ByUnit(widthOf), tabStop, layouts);
}

}  // namespace ambrel
