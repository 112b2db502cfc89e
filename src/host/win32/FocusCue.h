// The focus cue of pctDisplay: a dotted focus rectangle one pixel inside the part of the
// display that vPos leaves uncovered, shown while the display has the keyboard focus
// unless focus cues are hidden. It lives on the screen only: it is drawn onto the
// display after each copy of the buffer and never enters the buffer, the picture record
// or what a container is drawn (IViewObject).
//
// DrawFocusRect inverts its pixels, so drawing it twice in the same place takes it away
// again, and it commutes with the highlight's InvertRgn. Every write that replaces
// display pixels (the copy of the drawing pass, a clear) lifts the cue before and puts it
// back after, so it is drawn exactly once whatever part of the display the write covered,
// also when a paint clips the write to its update region.
#pragma once
#include <windows.h>

#include "host/Gdi.h"

namespace ambrel::win32 {

class FocusCue {
public:
    // display: pctDisplay, a window with its own DC; scrollBar: vPos in front of it.
    // Neither is owned; both outlive the cue's use (Detach before they go).
    void Attach(HWND display, HWND scrollBar) noexcept;
    void Detach() noexcept;

    // The display got (true) or lost the keyboard focus.
    void SetFocused(bool focused) noexcept;
    // A left press gave the focus: the cue stays hidden until the keyboard is used
    // (a key on the display, or the window system showing focus cues again).
    void HideUntilKeyboard() noexcept;
    // A key went down on the display: the cue shows from now on. True when the UI state
    // had hidden focus cues (the form should show them again too).
    bool KeyboardUsed() noexcept;
    // WM_UPDATEUISTATE at the display, after DefWindowProc: the UI state as the window
    // system hands it down to every window of the form.
    void UiStateChanged(WPARAM wp) noexcept;

    // Around a write onto the display that replaces its pixels.
    void Lift() noexcept;
    void Put() noexcept;

    bool Drawn() const noexcept { return drawn_; }
    HDC DisplayDc() const noexcept { return dc_; }

private:
    bool Wanted() const noexcept;
    RECT Place() const noexcept;  // one pixel inside the uncovered part of the display
    void Show(bool on) noexcept;  // draws or takes away, so that drawn_ == on

    HWND display_ = nullptr;
    HWND scrollBar_ = nullptr;
    HDC dc_ = nullptr;             // the display's own DC, valid while it is attached
    bool focused_ = false;         // the display has the keyboard focus
    bool hiddenByClick_ = false;   // the focus came by a left press; no key since
    // The UI state's UISF_HIDEFOCUS as the display last heard it: read from the form when
    // the focus comes, then kept up to date from WM_UPDATEUISTATE, as the system's own
    // controls keep it (a window system that hands no UI state down leaves it clear).
    bool uiHidesFocus_ = false;
    bool drawn_ = false;           // the cue is on the display now, at drawnAt_
    RECT drawnAt_{};
};

// The control's GDI calls with the focus cue kept over every copy onto the display; all
// else goes to the inner calls unchanged.
class CueKeepingGdi final : public host::Gdi {
public:
    CueKeepingGdi(host::Gdi& inner, FocusCue& cue) : inner_(inner), cue_(cue) {}
    void BitBlt(host::DcHandle dest, int32_t x, int32_t y, int32_t width, int32_t height,
                host::DcHandle src, int32_t srcX, int32_t srcY, uint32_t rop) override;
    host::RegionHandle CreateRectRgn(int32_t left, int32_t top, int32_t right,
                                     int32_t bottom) override {
        return inner_.CreateRectRgn(left, top, right, bottom);
    }
    int32_t CombineRgn(host::RegionHandle dest, host::RegionHandle src1,
                       host::RegionHandle src2, int32_t mode) override {
        return inner_.CombineRgn(dest, src1, src2, mode);
    }
    bool InvertRgn(host::DcHandle dc, host::RegionHandle rgn) override {
        return inner_.InvertRgn(dc, rgn);  // commutes with the cue: nothing to lift
    }
    bool DeleteObject(host::RegionHandle rgn) override { return inner_.DeleteObject(rgn); }
    int32_t CxVScroll() override { return inner_.CxVScroll(); }

private:
    host::Gdi& inner_;
    FocusCue& cue_;
};

}  // namespace ambrel::win32
