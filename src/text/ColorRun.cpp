/*
 * Resolves stored colour codes at drawing time and cuts a line's runs to one row. RowRunsInto
 * finds the row's first run by binary search, then passes each run's two codes through
 * ResolveColor.
 */
#include "text/ColorRun.h"

#include <algorithm>

#include "text/Palette.h"

namespace ambrel::text {

host::OleColor ResolveColor(ColorCode code, bool isBack, host::OleColor controlFore,
                            host::OleColor controlBack, const std::vector<uint32_t>& trueColors) {
    if (code <= 255) return PaletteRgb(static_cast<uint8_t>(code));
    if (code == kControlFore) return controlFore;
    if (code == kControlBack) return controlBack;
    // 0x8002 gives k = 2; a code without the top bit, such as 0x102, falls through to the
    // control's colour.
    const size_t k = code & ~kTrueColor;
    if ((code & kTrueColor) && k < trueColors.size()) return trueColors[k];
    return isBack ? controlBack : controlFore;
}

void RowRunsInto(std::vector<host::PrintRun>& row, const std::vector<ColorRun>& runs,
                 const std::vector<uint32_t>& trueColors, uint32_t rowBegin, uint32_t rowEnd,
                 host::OleColor controlFore, host::OleColor controlBack) {
    row.clear();
    if (runs.empty() || rowBegin >= rowEnd) return;
    // The run holding rowBegin is the last one starting at or before it.
    const auto after = std::upper_bound(runs.begin(), runs.end(), rowBegin,
                                        [](uint32_t at, const ColorRun& r) { return at < r.start; });
    // With after at begin(), subtracting 1 would wrap the index.
    const size_t first = after == runs.begin() ? 0 : static_cast<size_t>(after - runs.begin()) - 1;
    for (size_t k = first; k < runs.size() && runs[k].start < rowEnd; ++k) {
        // A run begun before the row is clamped to 0: for row [10, 20), runs at 4 and 15 start at
        // 0 and 5.
        const uint32_t start = runs[k].start > rowBegin ? runs[k].start - rowBegin : 0;
        row.push_back({static_cast<int32_t>(start),
                       ResolveColor(runs[k].fore, false, controlFore, controlBack, trueColors),
                       ResolveColor(runs[k].back, true, controlFore, controlBack, trueColors)});
    }
}

}  // namespace ambrel::text
