// vPos on Windows: a real SCROLLBAR control. The 32-bit Min/Max/Value model is kept
// here; the control shows it as position |Value - Min| in the range 0..|Max - Min|, so a
// range with Max below Min runs from Min at the top to Max at the bottom. The control's
// own range is set and read with the 32-bit calls (SetScrollInfo, SIF_TRACKPOS); a span
// wider than it can hold (only a range reaching below 0 can be) is shown scaled down.
#pragma once
#include <windows.h>

#include <functional>

#include "host/StoredScrollBar.h"
#include "host/win32/PixelPlacement.h"
#include "host/win32/TwipScale.h"

namespace ambrel::win32 {

class Win32ScrollBar final : public PixelPlacement<host::StoredScrollBar> {
public:
    // window: a SBS_VERT scroll bar control, not owned. change runs for every change of
    // Value, inside the write or the user action that made it. shown tells whether the
    // control is seen at all (none: always); while it is not, the model's changes wait
    // for CatchUp instead of being written.
    Win32ScrollBar(const TwipScale& scale, HWND window, std::function<void()> change,
                   std::function<bool()> shown = {});
    // Kills the timer of a deferred write or repaint: it must not call into a freed object.
    ~Win32ScrollBar() override;
    Win32ScrollBar(const Win32ScrollBar&) = delete;
    Win32ScrollBar& operator=(const Win32ScrollBar&) = delete;

    void SetMin(int32_t v) override;
    void SetMax(int32_t v) override;
    // A value outside the range raises "invalid property value".
    void SetValue(int32_t v) override;

    // The user's action, a WM_VSCROLL code (SB_LINEDOWN, SB_PAGEUP, SB_THUMBPOSITION...)
    // with the message's 16-bit thumb position: moves Value by one, by LargeChange, or to
    // the thumb, within the range. The thumb's full position is the control's 32-bit
    // track position; the message's 16 bits are only its low half.
    void UserScroll(int code, int thumbPosition);

    // The shortest time between two repaints of the thumb alone, in ms. A view held back
    // moves Value by one with every line, and over a few thousand lines that moves the thumb
    // a pixel every few lines; a host that pumps its messages after every line would then
    // paint the bar every few lines, and one repaint of a SCROLLBAR control costs some
    // milliseconds under Wine whatever part of it is painted, many times the push itself.
    // 50 ms keeps a thumb under a stream of lines, or under a held arrow, at some 20 updates
    // a second, which the eye takes as motion, and a single move after a quiet moment is
    // painted at once.
    static constexpr ULONGLONG kThumbPaintMs = 50;
    // Whether a thumb repaint, or a position not yet given to the control, waits for the
    // timer.
    bool ThumbRepaintDeferred() const noexcept { return deferred_ || (writePending_ && timer_); }
    // Whether the model holds a range or position the control has not been given yet
    // (for the timer, or until a control nobody sees is asked).
    bool WritePending() const noexcept { return writePending_; }

    // Gives the control a position that waits for the timer, now. The host calls this
    // for every message the control is about to handle, so that nothing the control
    // answers, paints or starts (a drag of the thumb, say) sees the old position. The
    // thumb's repaint is still coalesced unless atOnce.
    void CatchUp(bool atOnce = false);

private:
    int64_t Span() const;                 // |Max - Min|
    int64_t PositionOf(int64_t value) const;  // 0..Span
    int ShownSpan() const;                // the control's range: 0..ShownSpan
    int ShownOf(int64_t position) const;  // a position as the control shows it
    int64_t PositionOfShown(int shown) const;
    int ThumbPosition(int messagePosition) const;  // the control's, in its own range
    // The model onto the control. atOnce: a thumb that moved is repainted now, never
    // deferred (the user let go of it there). A change of the position alone made within
    // kThumbPaintMs of the last write waits for the timer (see Show).
    void Show(bool atOnce = false);
    void Write(int span, int position, bool atOnce);  // SetScrollInfo, then Invalidate
    void Invalidate(bool atOnce);  // what of the control's picture that changed
    void MoveValue(int32_t v, bool atOnce = false);  // store, show, raise Change when it changed
    void ApplyBounds() override;  // moves the control
    void CancelDeferred();         // a full repaint covers what was deferred
    bool StartTimer(ULONGLONG dueMs);  // the one-shot timer, unless it runs; false: none to be had
    void StopTimerIfIdle();            // kills it when nothing waits for it
    static void CALLBACK DeferredTimer(HWND window, UINT message, UINT_PTR id, DWORD time);

    HWND window_;
    std::function<void()> change_;
    std::function<bool()> shown_;
    int shownSpan_ = -1, shownPosition_ = -1;  // what the control was last given
    // The control's parts as last shown: the thumb's place (client pixels) and the
    // states of the bar, its arrows, the track's two sides and the thumb.
    struct Thumb {
        bool known = false;
        RECT place{};
        DWORD states[CCHILDREN_SCROLLBAR + 1]{};
    };
    Thumb thumb_;
    // The thumb's repaints are coalesced in time (see Invalidate). lastThumbPaint_: the
    // tick count (ms) at which the thumb's move was last invalidated; 0 for never.
    // deferred_: the timer will invalidate deferredFrom_ (where the thumb was last
    // painted) with the thumb's place then.
    ULONGLONG lastThumbPaint_ = 0;
    bool deferred_ = false;
    RECT deferredFrom_{};
    // Writes of the position alone are coalesced the same way: lastWrite_, the tick count
    // of the last SetScrollInfo (0 for never); writePending_: the timer will give the
    // control the position the model has then. timer_: the one-shot timer runs.
    ULONGLONG lastWrite_ = 0;
    bool writePending_ = false;
    bool timer_ = false;
    int tracked_ = -1;  // the 32-bit track position of the last SB_THUMBTRACK; -1 none
};

}  // namespace ambrel::win32
