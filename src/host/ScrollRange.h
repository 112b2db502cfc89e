// The scroll bar's range as plain values: Min, Max and a Value that stays between the
// smaller and the larger of the two. Max below Min is accepted; the range then runs from
// Max to Min. Both run times' scroll bars keep their state in one, and the control's rules
// (the history window, keys, the wheel) bring their targets into it here.
#pragma once
#include <algorithm>
#include <cstdint>

#include "host/Errors.h"

namespace ambrel::host {

struct ScrollRange {
    int32_t min = 0, max = 0, value = 0;

    int32_t Low() const { return std::min(min, max); }
    int32_t High() const { return std::max(min, max); }
    bool Contains(int64_t v) const { return v >= Low() && v <= High(); }

    // Any target in 64 bits, a value moved by a step of any size included (the sum of two
    // 32-bit numbers cannot overflow there), brought to the nearer end when outside.
    int32_t Clamp(int64_t target) const {
        return static_cast<int32_t>(std::clamp<int64_t>(target, Low(), High()));
    }
    void KeepInRange() { value = Clamp(value); }
};

// A page of the scroll bar is one position or more: a LargeChange below 1 is refused with
// "invalid property value" and leaves the page as it was.
inline int32_t CheckedLargeChange(int32_t v) {
    if (v < 1) RaiseInvalidPropertyValue();
    return v;
}

}  // namespace ambrel::host
