// The wheel's rule as a pure function: how many lines a turn moves the view, and what it
// leaves over for the next turn.
#pragma once
#include <cstdint>

namespace ambrel {

struct WheelMove {
    // Lines to move: positive back in the history (vPos's Value down), negative towards
    // the newest line.
    int32_t lines = 0;
    // Delta not yet a whole notch, carried to the next turn; |carry| < kWheelDelta, and
    // of the sign of the last turn.
    int32_t carry = 0;
    bool operator==(const WheelMove&) const = default;
};

// carry: what the last turn left over; delta: this turn's (positive away from the user);
// linesPerNotch: the system's setting (0 moves nothing, kWheelPageScroll a page);
// pageLines: a page, vPos's LargeChange. Partial deltas add up to notches; a turn the
// other way first drops what the last direction left over, so a reversal never moves the
// view the old way.
WheelMove WheelLines(int32_t carry, int32_t delta, int32_t linesPerNotch, int32_t pageLines);

// Value after moving lines back in the history from value, kept inside the scroll bar's
// range (from the smaller to the larger of min and max).
int32_t WheelTarget(int32_t value, int32_t min, int32_t max, int32_t lines);

}  // namespace ambrel
