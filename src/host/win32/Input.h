// What the window system says of the focus, the keys and the mouse buttons, read the
// same way by the run time's window procedures, the accessibility objects and the
// package's key filter.
#pragma once
#include <windows.h>

#include <cstdint>

namespace ambrel::win32 {

// True while the keyboard focus is on pctDisplay (display: its window; false for none):
// the one test of "the display has the focus" behind the focus cue, the accessible
// states and events, and whoever else asks.
bool DisplayHasFocus(HWND display) noexcept;

// The shift bits of a key message being handled (host::kShiftMask, kCtrlMask,
// kAltMask), from the thread's key state and, for a WM_SYSKEY... message, its Alt bit.
int16_t KeyShift(UINT msg, LPARAM lp) noexcept;

// Button of a press or release message: 1 left, 2 right, 4 middle.
int16_t ButtonOf(UINT msg) noexcept;
// The buttons held, as the same bits, from a mouse message's key state.
int16_t ButtonsHeld(WPARAM keys) noexcept;
// Shift 1, Ctrl 2, Alt 4, from a mouse message's key state and the Alt key's.
int16_t ShiftOf(WPARAM keys) noexcept;

}  // namespace ambrel::win32
