#include "control/WheelRule.h"

#include <algorithm>
#include <limits>

#include "host/Host.h"
#include "host/ScrollRange.h"

namespace ambrel {

WheelMove WheelLines(int32_t carry, int32_t delta, int32_t linesPerNotch, int32_t pageLines) {
    if ((carry < 0 && delta > 0) || (carry > 0 && delta < 0)) carry = 0;
    // 64 bits: a delta and a carry near the 32-bit limits, times a page or a huge
    // setting, stay exact until the clamp.
    const int64_t total = int64_t{carry} + delta;
    const int64_t notches = total / host::kWheelDelta;  // towards zero: the rest carries
    WheelMove move;
    move.carry = static_cast<int32_t>(total % host::kWheelDelta);
    const int64_t perNotch = linesPerNotch == host::kWheelPageScroll ? pageLines
                             : linesPerNotch < 0                     ? 0
                                                                     : linesPerNotch;
    const int64_t lines = notches * perNotch;
    move.lines = static_cast<int32_t>(std::clamp<int64_t>(
        lines, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    return move;
}

int32_t WheelTarget(int32_t value, int32_t min, int32_t max, int32_t lines) {
    // 64 bits: a value near one end of the range minus a turn of any size stays exact
    // until the clamp.
    return host::ScrollRange{min, max, value}.Clamp(int64_t{value} - lines);
}

}  // namespace ambrel
