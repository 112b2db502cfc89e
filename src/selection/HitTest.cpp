#include "selection/HitTest.h"

#include <cmath>

#include "host/Arith.h"
#include "host/TabStops.h"

namespace ambrel {

void HitTestPoint(float& x, float& y, const Rows& rows, float scaleHeight, int32_t nLineHeight,
                  const UnitWidthFn& widthOf, int32_t tabStop, const RowLayouts* layouts) {
    const float X = x;
    const float Y = y;
    const float topRow = static_cast<float>(rows.Count());

    if (Y < 0) {
        y = topRow;
        x = 1;
        return;
    }
    if (Y > scaleHeight) {
        y = 1;
        x = static_cast<float>(rows.Item(1).size());
        return;
    }
    // The difference is rounded to single precision before the division.
    const float diff = scaleHeight - Y;
    const float row = static_cast<float>(std::floor(static_cast<double>(diff) / nLineHeight) + 1.0);
    if (row > topRow) {
        y = topRow;
        x = 1;
        return;
    }
    y = row;
    // row is a whole number in 1..Count here, unless the row height was 0 and the
    // quotient undefined: the conversion then raises overflow.
    const std::u16string& s = rows.Item(host::ToLong(row));
    if (const host::RowLayout* laid = layouts ? layouts->Of(host::ToLong(row)) : nullptr) {
        x = static_cast<float>(s.size());
        // Outside [0, width) no cluster is under the pointer: the row's length, as for a
        // row the widths place.
        if (X < 0 || static_cast<double>(X) >= laid->width) return;
        const host::LaidHit hit = host::HitAt(*laid, static_cast<int32_t>(std::floor(X)));
        if (hit.cluster >= 0) x = static_cast<float>(laid->clusters[static_cast<size_t>(hit.cluster)].start + 1);
        return;
    }
    int32_t prev = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const int32_t sum = host::CheckedAdd(prev, host::WidthInRow(widthOf, s, i, prev, tabStop));
        if (prev <= static_cast<double>(X) && static_cast<double>(X) < sum) {
            x = static_cast<float>(i + 1);
            return;
        }
        prev = sum;
    }
    x = static_cast<float>(s.size());
}

}  // namespace ambrel
