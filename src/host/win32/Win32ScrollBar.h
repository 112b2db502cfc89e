// vPos on Windows: a real SCROLLBAR control. The 16-bit Min/Max/Value model is kept
// here; the control shows it as position |Value - Min| in the range 0..|Max - Min|, so a
// range with Max below Min runs from Min at the top to Max at the bottom.
#pragma once
#include <windows.h>

#include <functional>

#include "host/ScrollBar.h"
#include "host/win32/TwipScale.h"

namespace ambrel::win32 {

class Win32ScrollBar final : public host::ScrollBar {
public:
    // window: a SBS_VERT scroll bar control, not owned. change runs for every change of
    // Value, inside the write or the user action that made it.
    Win32ScrollBar(const TwipScale& scale, HWND window, std::function<void()> change);

    int16_t Min() const override { return min_; }
    void SetMin(int16_t v) override;
    int16_t Max() const override { return max_; }
    void SetMax(int16_t v) override;
    int16_t Value() const override { return value_; }
    // A value outside the range raises "invalid property value".
    void SetValue(int16_t v) override;
    int16_t LargeChange() const override { return largeChange_; }
    // LargeChange must be 1 or more ("invalid property value" otherwise).
    void SetLargeChange(int16_t v) override;

    float Left() const override { return scale_.TwipsX(bounds_.left); }
    void SetLeft(float v) override;
    float Top() const override { return scale_.TwipsY(bounds_.top); }
    void SetTop(float v) override;
    float Width() const override { return scale_.TwipsX(bounds_.right - bounds_.left); }
    void SetWidth(float v) override;
    float Height() const override { return scale_.TwipsY(bounds_.bottom - bounds_.top); }
    void SetHeight(float v) override;

    // The user's action, a WM_VSCROLL code (SB_LINEDOWN, SB_PAGEUP, SB_THUMBPOSITION...)
    // with the thumb's position for SB_THUMBPOSITION: moves Value by one, by
    // LargeChange, or to the thumb, within the range.
    void UserScroll(int code, int thumbPosition);

private:
    int Span() const;            // |Max - Min|
    int PositionOf(int value) const;  // 0..Span
    void Show();                 // the model onto the control
    void Invalidate();           // what of the control's picture that changed
    void MoveValue(int16_t v);   // store, show, and raise Change when it changed
    void Place();

    const TwipScale& scale_;
    HWND window_;
    std::function<void()> change_;
    int16_t min_ = 0, max_ = 0, value_ = 0, largeChange_ = 1;
    int shownSpan_ = -1, shownPosition_ = -1;  // what the control was last given
    // The control's parts as last shown: the thumb's place (client pixels) and the
    // states of the bar, its arrows, the track's two sides and the thumb.
    struct Thumb {
        bool known = false;
        RECT place{};
        DWORD states[CCHILDREN_SCROLLBAR + 1]{};
    };
    Thumb thumb_;
    RECT bounds_{};
};

}  // namespace ambrel::win32
