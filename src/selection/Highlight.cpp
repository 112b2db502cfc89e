/*
 * Orders the selection's two ends, then walks its rows from low to high, cutting each to its
 * selected part. A row with a layout takes its extents from there; any other is measured unit by
 * unit.
 */
#include "selection/Highlight.h"

#include "host/Arith.h"
#include "host/TabStops.h"
#include "selection/SelectionRange.h"

namespace ambrel {

std::vector<RowRect> HighlightRects(const SelPoints& points, const Rows& rows, float scaleHeight,
                                    int32_t nLineHeight, const UnitWidthFn& widthOf,
                                    int32_t tabStop, const RowLayouts* layouts) {
    const SelOrdered range = OrderSelection(points);
    std::vector<RowRect> rects;
    for (int32_t r = range.nLoRow; r <= range.nHiRow; ++r) {
        const std::u16string& s = rows.Item(r);
        const host::RowLayout* laid = layouts ? layouts->Of(r) : nullptr;
        const RowPart part = PartOfRowText(range, r, s, laid);
        // With scaleHeight 100 and nLineHeight 16, row 1 spans 84 to 100; row 7 starts at -12,
        // above the top edge.
        const int32_t top = host::ToLong(static_cast<double>(scaleHeight) -
                                         static_cast<double>(host::CheckedMul(nLineHeight, r)));
        const int32_t bottom = host::CheckedAdd(top, nLineHeight);
        if (laid) {
            for (const host::LaidExtent& e : host::RangeExtents(*laid, part.before, part.before + part.taken))
                rects.push_back({e.left, top, e.right, bottom});
            continue;
        }
        // x of the part's start and end on the row, tabs measured where they stand.
        int32_t left = 0;
        int32_t x = 0;
        const size_t takenEnd = static_cast<size_t>(part.before + part.taken);
        // Measuring starts at unit 0, not at part.before, because a tab's width depends on the x
        // it starts from.
        for (size_t i = 0; i < takenEnd; ++i) {
            if (i == static_cast<size_t>(part.before)) left = x;
            x = host::CheckedAdd(x, host::WidthInRow(widthOf, s, i, x, tabStop));
        }
        // An empty part ends the loop before left is set; without this its rectangle would stretch
        // from 0 to x.
        if (takenEnd == static_cast<size_t>(part.before)) left = x;
        rects.push_back({left, top, x, bottom});
    }
    return rects;
}

}  // namespace ambrel
