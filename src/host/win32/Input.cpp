/*
 * Translates window messages and key state into the small bit masks for buttons and shift keys.
 * The mouse helpers read the message's own flags where these exist; the rest comes from
 * GetKeyState, so call them while handling the message.
 */
#include "host/win32/Input.h"

#include "host/Host.h"

namespace ambrel::win32 {

bool DisplayHasFocus(HWND display) noexcept { return display && GetFocus() == display; }

int16_t KeyShift(UINT msg, LPARAM lp) noexcept {
    // Bit 29 of a WM_SYSKEYDOWN is set while Alt is down.
    const bool alt = GetKeyState(VK_MENU) < 0 || (msg == WM_SYSKEYDOWN && (lp & (LPARAM{1} << 29)));
    return static_cast<int16_t>((GetKeyState(VK_SHIFT) < 0 ? host::kShiftMask : 0) |
                                (GetKeyState(VK_CONTROL) < 0 ? host::kCtrlMask : 0) |
                                (alt ? host::kAltMask : 0));
}

int16_t ButtonOf(UINT msg) noexcept {
    switch (msg) {
        case WM_LBUTTONDOWN: case WM_LBUTTONUP: return 1;
        case WM_RBUTTONDOWN: case WM_RBUTTONUP: return 2;
        default: return 4;
    }
}

int16_t ButtonsHeld(WPARAM keys) noexcept {
    // Left and middle held together give 1 | 4 = 5.
    return static_cast<int16_t>(((keys & MK_LBUTTON) ? 1 : 0) | ((keys & MK_RBUTTON) ? 2 : 0) |
                                ((keys & MK_MBUTTON) ? 4 : 0));
}

int16_t ShiftOf(WPARAM keys) noexcept {
    // The mouse message flags carry no Alt bit.
    return static_cast<int16_t>(((keys & MK_SHIFT) ? 1 : 0) | ((keys & MK_CONTROL) ? 2 : 0) |
                                (GetKeyState(VK_MENU) < 0 ? 4 : 0));
}

}  // namespace ambrel::win32
