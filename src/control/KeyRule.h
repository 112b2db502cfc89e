// The keyboard's rule as pure functions: which key moves the view how far, and where a
// move leaves vPos's Value. Values are 32-bit whatever width the scroll bar keeps.
#pragma once
#include <cstdint>

namespace ambrel {

enum class KeyAction {
    None,         // not the control's key: left to the container and the window system
    LineBack,     // one line towards the oldest, as the scroll bar's up arrow
    LineForward,  // one line towards the newest, as its down arrow
    PageBack,     // LargeChange lines towards the oldest, as a click above the thumb
    PageForward,  // LargeChange lines towards the newest
    Oldest,       // the oldest line at the bottom edge (Value = Min)
    Newest,       // the newest line at the bottom edge (Value = Max): the view follows again
    About,        // the About dialog, as a press of the right button
};

// keyCode: a virtual-key number; shift: the host::kShiftMask/kCtrlMask/kAltMask bits
// held. Up, Down, Page Up and Page Down count without modifiers only, Home and End also
// with Ctrl; the context-menu key without Ctrl or Alt, F10 with Shift alone. Every other
// combination (Alt with anything, Shift+arrows, Ctrl+Page Up...) stays the container's.
KeyAction KeyRule(int16_t keyCode, int16_t shift);

// Value after action from value, kept inside the scroll bar's range (from the smaller
// to the larger of min and max); an action that moves nothing returns value.
int32_t KeyTarget(KeyAction action, int32_t value, int32_t min, int32_t max, int32_t largeChange);

}  // namespace ambrel
