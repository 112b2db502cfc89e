// The steps of the random tests (the model test, the picture test) as a user and a
// container take them on the Windows run time: window messages to a control on a real
// form. Each test's driver adds what it reads back.
#pragma once
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "support/win32/Win32Rig.h"

namespace ambrel::test {

class Win32StepDriver {
public:
    Win32StepDriver(int width, int height) : rig_(width, height) {
        SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &savedLines_, 0);
    }
    ~Win32StepDriver() { SystemParametersInfoW(SPI_SETWHEELSCROLLLINES, savedLines_, nullptr, 0); }
    Win32StepDriver(const Win32StepDriver&) = delete;
    Win32StepDriver& operator=(const Win32StepDriver&) = delete;

    AmbrelBox& Box() { return *rig_.box; }
    host::Host& Host() { return rig_.host; }
    void Resize(int w, int h) {
        rig_.host.SetBounds(RECT{0, 0, w, h});
        Pump();
    }
    void Paint() {
        RedrawWindow(rig_.Display(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        Pump();
    }
    // The user moves the thumb to the position that shows value (within the range).
    void UserScroll(int32_t value) {
        const host::ScrollBar& vPos = rig_.host.VPos();
        const int low = std::min(vPos.Min(), vPos.Max()), high = std::max(vPos.Min(), vPos.Max());
        const int target = std::clamp<int>(value, low, high);
        SendMessageW(rig_.host.Window(), WM_VSCROLL,
                     MAKEWPARAM(SB_THUMBPOSITION, std::abs(target - vPos.Min())),
                     reinterpret_cast<LPARAM>(rig_.host.VPosWindow()));
    }
    // The system's setting, then a real wheel message, by turns at the display and at
    // the scroll bar; the setting found at the start is put back at the end.
    void Wheel(int32_t delta, int32_t perNotch) {
        const UINT lines = perNotch < 0 ? WHEEL_PAGESCROLL : static_cast<UINT>(perNotch);
        SystemParametersInfoW(SPI_SETWHEELSCROLLLINES, lines, nullptr, 0);
        const HWND to = ++turns_ % 2 ? rig_.host.VPosWindow() : rig_.Display();
        SendMessageW(to, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(static_cast<int16_t>(delta))), 0);
    }
    void MouseDown(int16_t, float x, float y) { rig_.Mouse(WM_LBUTTONDOWN, Px(x), Px(y), MK_LBUTTON); }
    void MouseMove(int16_t, float x, float y) { rig_.Mouse(WM_MOUSEMOVE, Px(x), Px(y), MK_LBUTTON); }
    void MouseUp(int16_t, float x, float y) {
        rig_.Mouse(WM_LBUTTONUP, Px(x), Px(y), 0);
        Pump();
    }
    // The font put brings a real font; its metrics are the system's.
    void SetFontMetrics(int, int) {}
    size_t ShownForms() { return 0; }
    void OnStringSelected(std::function<void()> f) {
        rig_.callbacks.onSelected = [f = std::move(f)](std::u16string&) { f(); };
    }

protected:
    static int Px(float v) { return static_cast<int>(v); }
    Win32Rig rig_;

private:
    UINT savedLines_ = 3;
    int turns_ = 0;
};

}  // namespace ambrel::test
