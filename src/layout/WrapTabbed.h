// Word wrapping of a text that holds tabs: WrapText's rule with every width taken where
// the character stands on its row (host/TabStops.h). The carried part of a soft break
// is measured again from x = 0 of the new row, where its tabs may be narrower or wider
// than they were, both to judge that it fits and as the new row's running width. A text
// without a tab gives exactly WrapText's rows: the plain path keeps its own loop, so
// lines without a tab pay nothing for this one.
#pragma once
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

#include "host/Arith.h"
#include "text/SurrogatePairs.h"
#include "host/TabStops.h"
#include "layout/WrapLine.h"

namespace ambrel::layout {

template <typename WidthOf, typename MayStart = OutsidePairs>
std::vector<int32_t> WrapTabbedText(std::u16string_view text, const WidthOf& widthOf,
                                    double available, int32_t maxMargin, int32_t stop,
                                    int32_t& rowCount, const MayStart& mayStart = {}) {
    using host::CheckedAdd;
    using host::CheckedSub;
    std::vector<int32_t> rowStarts;
    rowCount = 1;
    int32_t running = 0;  // x of the row's end so far: width of row start .. i
    int32_t rowStart = 1;
    int32_t lastSpace = 1;  // as in WrapText: inside the row only after its start
    const int64_t over = std::isnan(available)       ? INT64_MAX
                         : available >= 4294967296.0 ? INT64_MAX
                         : available < -4294967296.0 ? INT64_MIN
                                                     : static_cast<int64_t>(std::floor(available));
    // The width of units [from, to] (0-based) standing at the start of a row.
    const auto fromRowStart = [&](size_t from, size_t to) {
        int32_t x = 0;
        for (size_t k = from; k <= to; ++k) x = CheckedAdd(x, host::WidthInRow(widthOf, text, k, x, stop));
        return x;
    };
    const auto length = static_cast<int32_t>(text.size());
    for (int32_t i = 1; i <= length; ++i) {
        const auto at = static_cast<size_t>(i - 1);
        const int32_t w = host::WidthInRow(widthOf, text, at, running, stop);
        running = CheckedAdd(running, w);
        if (running > over && i > rowStart && mayStart(text, at)) {
            bool soft = false;
            int32_t carried = 0;
            if (lastSpace > rowStart && CheckedSub(i, lastSpace) <= maxMargin) {
                carried = fromRowStart(static_cast<size_t>(lastSpace - 1), at);
                soft = static_cast<double>(carried) <= available;
            }
            const int32_t breakPos = soft ? lastSpace : i;
            running = soft ? carried : host::WidthInRow(widthOf, text, at, 0, stop);
            rowStarts.push_back(breakPos - 1);
            rowCount = CheckedAdd(rowCount, 1);
            rowStart = breakPos;
        }
        if (text[at] == u' ' && mayStart(text, at)) lastSpace = i;
    }
    return rowStarts;
}

}  // namespace ambrel::layout
