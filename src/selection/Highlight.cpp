/*
 * Turns the two ends of a drag into one rectangle per row, splitting each row by the same rule as
 * the selected text and summing unit widths up to the end of the taken part.
 */
#include "selection/Highlight.h"

#include "host/Arith.h"
#include "selection/SelectionRange.h"

namespace ambrel {

std::vector<RowRect> HighlightRects(const SelPoints& points, const Rows& rows, float scaleHeight,
                                    int32_t nLineHeight, const UnitWidthFn& widthOf) {
    const SelOrdered range = OrderSelection(points);
    std::vector<RowRect> rects;
    for (int32_t r = range.nLoRow; r <= range.nHiRow; ++r) {
        const std::u16string& s = rows.Item(r);
        const RowPart part = PartOfRowText(range, r, s);
        int32_t left = 0;
        int32_t width = 0;
        const size_t takenEnd = static_cast<size_t>(part.before + part.taken);
        // One pass fills both sums: with before 2 and taken 3, units 0 and 1 add to left, units 2
        // to 4 to width.
        for (size_t i = 0; i < takenEnd; ++i) {
            int32_t& sum = i < static_cast<size_t>(part.before) ? left : width;
            sum = host::CheckedAdd(sum, widthOf(s, i));
        }
        RowRect rect;
        rect.left = left;
        rect.right = host::CheckedAdd(left, width);
        // With scaleHeight 100.5 and row height 20, row 1 gives 80.5, which rounds to 80.
        rect.top = host::ToLong(static_cast<double>(scaleHeight) -
                                static_cast<double>(host::CheckedMul(nLineHeight, r)));
        rect.bottom = host::CheckedAdd(rect.top, nLineHeight);
        rects.push_back(rect);
    }
    return rects;
}

}  // namespace ambrel
