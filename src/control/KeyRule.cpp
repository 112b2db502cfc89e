/*
 * Turns a key press into a scroll action and the action into a new scroll bar position, as two
 * stateless steps that KeyDown runs in that order, writing the bar when the result differs from
 * its Value.
 */
#include "control/KeyRule.h"

#include "host/Host.h"
#include "host/ScrollRange.h"

namespace ambrel {

KeyAction KeyRule(int16_t keyCode, int16_t shift) {
    // Bits outside these three masks are dropped, so they cannot stop a key from counting as
    // plain.
    const int16_t held = shift & (host::kShiftMask | host::kCtrlMask | host::kAltMask);
    const bool plain = held == 0;
    const bool plainOrCtrl = plain || held == host::kCtrlMask;
    switch (keyCode) {
        case host::kKeyUp: return plain ? KeyAction::LineBack : KeyAction::None;
        case host::kKeyDown: return plain ? KeyAction::LineForward : KeyAction::None;
        case host::kKeyPageUp: return plain ? KeyAction::PageBack : KeyAction::None;
        case host::kKeyPageDown: return plain ? KeyAction::PageForward : KeyAction::None;
        case host::kKeyHome: return plainOrCtrl ? KeyAction::Oldest : KeyAction::None;
        case host::kKeyEnd: return plainOrCtrl ? KeyAction::Newest : KeyAction::None;
        case host::kKeyApps:
            // Shift is left out of this test, so Shift with the context-menu key also gives About.
            return (held & (host::kCtrlMask | host::kAltMask)) == 0 ? KeyAction::About
                                                                     : KeyAction::None;
        case host::kKeyF10: return held == host::kShiftMask ? KeyAction::About : KeyAction::None;
        default: return KeyAction::None;
    }
}

int32_t KeyTarget(KeyAction action, int32_t value, int32_t min, int32_t max, int32_t largeChange) {
    // The sum is made in 64 bits, since a Value near the 32-bit limit plus largeChange could
    // overflow before the clamp.
    int64_t target = value;
    switch (action) {
        case KeyAction::LineBack: target = int64_t{value} - 1; break;
        case KeyAction::LineForward: target = int64_t{value} + 1; break;
        case KeyAction::PageBack: target = int64_t{value} - largeChange; break;
        case KeyAction::PageForward: target = int64_t{value} + largeChange; break;
        case KeyAction::Oldest: target = min; break;
        case KeyAction::Newest: target = max; break;
        case KeyAction::None:
        // Returned as it came, without the clamp below.
        case KeyAction::About: return value;
    }
    // With value 3, range 1 to 40 and largeChange 10, PageBack gives -7 and ends at 1.
    return host::ScrollRange{min, max, value}.Clamp(target);
}

}  // namespace ambrel
