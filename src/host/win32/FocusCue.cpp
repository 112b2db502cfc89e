#include "host/win32/FocusCue.h"

#include <algorithm>

#include "host/ScopeExit.h"

namespace ambrel::win32 {

void FocusCue::Attach(HWND display, HWND scrollBar) noexcept {
    display_ = display;
    scrollBar_ = scrollBar;
    dc_ = display ? GetDC(display) : nullptr;
}

void FocusCue::Detach() noexcept {
    if (display_ && dc_) ReleaseDC(display_, dc_);
    display_ = scrollBar_ = nullptr;
    dc_ = nullptr;
    focused_ = drawn_ = hiddenByClick_ = uiHidesFocus_ = false;
}

void FocusCue::SetFocused(bool focused) noexcept {
    focused_ = focused;
    if (focused && display_) {
        // The display may have come into the form after the form's last change was
        // handed down (a control sited later): a form that hides focus cues hides this
        // one too. Every later change reaches the display itself.
        const HWND form = GetAncestor(display_, GA_ROOT);
        if (SendMessageW(form ? form : display_, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS)
            uiHidesFocus_ = true;
    }
    if (!focused) hiddenByClick_ = false;
    Show(Wanted());
}

void FocusCue::HideUntilKeyboard() noexcept {
    hiddenByClick_ = true;
    Show(Wanted());
}

bool FocusCue::KeyboardUsed() noexcept {
    const bool wasHidden = uiHidesFocus_;
    hiddenByClick_ = uiHidesFocus_ = false;
    Show(Wanted());
    return wasHidden;
}

void FocusCue::UiStateChanged(WPARAM wp) noexcept {
    if (!(HIWORD(wp) & UISF_HIDEFOCUS)) return;
    switch (LOWORD(wp)) {
        case UIS_SET: uiHidesFocus_ = true; break;
        case UIS_CLEAR:
            // Focus cues show again (the keyboard was used on the form): that ends a
            // click's hiding too.
            uiHidesFocus_ = hiddenByClick_ = false;
            break;
        case UIS_INITIALIZE:  // by the last input; DefWindowProc has set it by now
            uiHidesFocus_ = (SendMessageW(display_, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS) != 0;
            break;
        default: return;
    }
    Show(Wanted());
}

void FocusCue::Lift() noexcept { Show(false); }

void FocusCue::Put() noexcept { Show(Wanted()); }

bool FocusCue::Wanted() const noexcept {
    return display_ && focused_ && !hiddenByClick_ && !uiHidesFocus_;
}

RECT FocusCue::Place() const noexcept {
    RECT r{};
    GetClientRect(display_, &r);
    if (scrollBar_ && IsWindowVisible(scrollBar_)) {
        RECT bar{};
        GetWindowRect(scrollBar_, &bar);
        MapWindowPoints(nullptr, display_, reinterpret_cast<POINT*>(&bar), 2);
        if (bar.left < r.right && bar.right > r.left && bar.top < r.bottom && bar.bottom > r.top)
            r.right = std::max(r.left, bar.left);
    }
    InflateRect(&r, -1, -1);
    return r;
}

void FocusCue::Show(bool on) noexcept {
    if (on == drawn_ || !dc_) return;
    RECT at = drawnAt_;
    if (on) {
        at = Place();
        if (at.right <= at.left || at.bottom <= at.top) return;  // no room inside the edge
    }
    // Black on white: the dots invert whatever is under them, the same way each time.
    const COLORREF text = SetTextColor(dc_, RGB(0, 0, 0));
    const COLORREF back = SetBkColor(dc_, RGB(255, 255, 255));
    DrawFocusRect(dc_, &at);
    SetTextColor(dc_, text);
    SetBkColor(dc_, back);
    drawn_ = on;
    drawnAt_ = at;
}

void CueKeepingGdi::BitBlt(host::DcHandle dest, int32_t x, int32_t y, int32_t width,
                           int32_t height, host::DcHandle src, int32_t srcX, int32_t srcY,
                           uint32_t rop) {
    if (dest != reinterpret_cast<host::DcHandle>(cue_.DisplayDc()) || !cue_.DisplayDc()) {
        inner_.BitBlt(dest, x, y, width, height, src, srcX, srcY, rop);
        return;
    }
    cue_.Lift();
    const host::ScopeExit putBack([this] { cue_.Put(); });
    inner_.BitBlt(dest, x, y, width, height, src, srcX, srcY, rop);
}

}  // namespace ambrel::win32
