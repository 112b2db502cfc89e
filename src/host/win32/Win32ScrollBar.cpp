#include "host/win32/Win32ScrollBar.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "host/Errors.h"

namespace ambrel::win32 {

Win32ScrollBar::Win32ScrollBar(const TwipScale& scale, HWND window, std::function<void()> change,
                               std::function<bool()> shown)
    : PixelPlacement(scale, /*largeChange=*/1), window_(window), change_(std::move(change)),
      shown_(std::move(shown)) {
    GetWindowRect(window_, &bounds_);
    MapWindowPoints(nullptr, GetParent(window_), reinterpret_cast<POINT*>(&bounds_), 2);
    Show();
}

Win32ScrollBar::~Win32ScrollBar() {
    if (timer_) KillTimer(window_, reinterpret_cast<UINT_PTR>(this));
}

namespace {
// The widest range given to the control. Its own arithmetic takes Max - Min (+ 1 in
// places) in an int, so the range stays a little below INT_MAX; 1..2,147,483,647, the
// widest a history can be, still fits unscaled.
constexpr int64_t kWidestShown = 0x7FFFFFFE;
}  // namespace

int64_t Win32ScrollBar::Span() const { return std::abs(int64_t{range_.max} - int64_t{range_.min}); }

int64_t Win32ScrollBar::PositionOf(int64_t value) const { return std::abs(value - int64_t{range_.min}); }

int Win32ScrollBar::ShownSpan() const { return static_cast<int>(std::min(Span(), kWidestShown)); }

// Products below stay under 2^63: a position or span below 2^32 times a shown one below 2^31.
int Win32ScrollBar::ShownOf(int64_t position) const {
    const int64_t span = Span();
    return static_cast<int>(span <= kWidestShown ? position : position * kWidestShown / span);
}

int64_t Win32ScrollBar::PositionOfShown(int shown) const {
    const int64_t span = Span();
    return span <= kWidestShown ? shown : int64_t{shown} * span / kWidestShown;
}

void Win32ScrollBar::Show(bool atOnce) {
    const int span = ShownSpan(), position = ShownOf(PositionOf(range_.value));
    if (span == shownSpan_ && position == shownPosition_) {
        // Back where the control already is: nothing is left to write.
        writePending_ = false;
        StopTimerIfIdle();
        return;
    }
    // A view held back lowers Value with every line that trims the history, and each
    // SetScrollInfo with the GetScrollBarInfo after it costs some tens of microseconds
    // under Wine, several times what the rest of such a push costs. A change of the
    // position alone within kThumbPaintMs of the last write is therefore left to the
    // timer, which gives the control the position the model has then; the thumb, all
    // the user sees of it, moves no sooner anyway (see Invalidate). Whatever the control
    // is asked meanwhile waits for CatchUp. A change of range is written at once.
    // Nobody sees a control that is not shown, and every push would pay the write and
    // the thumb's look for it: the model waits, range and position, until the control is
    // asked something (its first paint at the showing among them), with no timer.
    if (!atOnce && shown_ && !shown_()) {
        writePending_ = true;
        return;
    }
    if (!atOnce && span == shownSpan_) {
        if (writePending_) return;
        const ULONGLONG now = GetTickCount64();
        if (lastWrite_ != 0 && now - lastWrite_ < kThumbPaintMs &&
            StartTimer(kThumbPaintMs - (now - lastWrite_))) {
            writePending_ = true;
            return;
        }
    }
    Write(span, position, atOnce);
}

void Win32ScrollBar::Write(int span, int position, bool atOnce) {
    writePending_ = false;  // first: the control's messages below call CatchUp
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE | SIF_POS | SIF_PAGE;
    si.nMin = 0;
    si.nMax = span;
    si.nPage = 0;
    si.nPos = position;
    // The control is repainted with the next paint messages, not inside the write: a
    // burst of lines moves it many times, and each synchronous repaint of a scroll bar
    // costs milliseconds under Wine (the window's picture is flushed to the display).
    SetScrollInfo(window_, SB_CTL, &si, FALSE);
    shownSpan_ = span;
    shownPosition_ = position;
    lastWrite_ = GetTickCount64();
    Invalidate(atOnce);
    StopTimerIfIdle();
}

void Win32ScrollBar::CatchUp(bool atOnce) {
    if (writePending_) Write(ShownSpan(), ShownOf(PositionOf(range_.value)), atOnce);
}

void Win32ScrollBar::Invalidate(bool atOnce) {
    // A view held back moves Value by one with every line; over a long range that moves
    // the thumb by a pixel only now and then, and the picture changes only then, and
    // only where the thumb was and where it is: the arrows and the rest of the track
    // keep their pixels. A thumb of another size or a part in another state (a range
    // that became empty, say) repaints the whole bar.
    SCROLLBARINFO now{};
    now.cbSize = sizeof now;
    Thumb thumb;
    if (GetScrollBarInfo(window_, OBJID_CLIENT, &now)) {
        POINT origin{0, 0};
        ClientToScreen(window_, &origin);
        thumb.known = true;
        thumb.place = RECT{now.rcScrollBar.left - origin.x, now.rcScrollBar.top - origin.y + now.xyThumbTop,
                           now.rcScrollBar.right - origin.x, now.rcScrollBar.top - origin.y + now.xyThumbBottom};
        std::copy(std::begin(now.rgstate), std::end(now.rgstate), thumb.states);
    }
    const Thumb& was = thumb_;
    const bool sameParts = thumb.known && was.known &&
                           std::equal(std::begin(thumb.states), std::end(thumb.states), was.states) &&
                           thumb.place.left == was.place.left && thumb.place.right == was.place.right &&
                           thumb.place.bottom - thumb.place.top == was.place.bottom - was.place.top;
    if (!sameParts) {
        CancelDeferred();
        InvalidateRect(window_, nullptr, FALSE);
    } else if (thumb.place.top != was.place.top) {
        // A thumb that moves again within kThumbPaintMs of its last repaint waits
        // for a timer: the pixels on the screen are then still those of the place where
        // it was last painted, which the timer's repaint clears with the place it has
        // then. Under a stream of lines the thumb is repainted about every interval, and
        // once the thread is idle it is right within one.
        const ULONGLONG now = GetTickCount64();
        const bool recent = lastThumbPaint_ != 0 && now - lastThumbPaint_ < kThumbPaintMs;
        if (deferred_ && !atOnce) {
            // The timer's repaint takes the thumb's place as it is then.
        } else if (!deferred_ && !atOnce && recent && StartTimer(kThumbPaintMs - (now - lastThumbPaint_))) {
            deferred_ = true;
            deferredFrom_ = was.place;
        } else {
            // Now (no timer to be had repaints now too, as before the coalescing).
            const RECT from = deferred_ ? deferredFrom_ : was.place;
            CancelDeferred();
            InvalidateRect(window_, &from, FALSE);
            InvalidateRect(window_, &thumb.place, FALSE);
            lastThumbPaint_ = now;
        }
    }
    thumb_ = thumb;
}

void Win32ScrollBar::CancelDeferred() {
    deferred_ = false;
    StopTimerIfIdle();
}

bool Win32ScrollBar::StartTimer(ULONGLONG dueMs) {
    if (timer_) return true;
    timer_ = SetTimer(window_, reinterpret_cast<UINT_PTR>(this), static_cast<UINT>(dueMs), &DeferredTimer) != 0;
    return timer_;
}

void Win32ScrollBar::StopTimerIfIdle() {
    if (!timer_ || deferred_ || writePending_) return;
    KillTimer(window_, reinterpret_cast<UINT_PTR>(this));
    timer_ = false;
}

// The timer's id is the scroll bar object: the timer lives no longer than it (the
// destructor, and StopTimerIfIdle once nothing waits, kill it), and a timer of the
// SCROLLBAR class's own (its arrows' repeat) has a small id of its own on the same window.
void CALLBACK Win32ScrollBar::DeferredTimer(HWND window, UINT, UINT_PTR id, DWORD) {
    auto* self = reinterpret_cast<Win32ScrollBar*>(id);
    if (!self->timer_ || self->window_ != window) return;
    KillTimer(window, id);
    self->timer_ = false;
    // The position first: its write invalidates the thumb's old and new place, what was
    // deferred included.
    self->CatchUp(true);
    if (!self->deferred_) return;
    self->deferred_ = false;
    InvalidateRect(window, &self->deferredFrom_, FALSE);
    if (self->thumb_.known) InvalidateRect(window, &self->thumb_.place, FALSE);
    self->lastThumbPaint_ = GetTickCount64();
}

void Win32ScrollBar::MoveValue(int32_t v, bool atOnce) {
    const bool changed = v != range_.value;
    range_.value = v;
    Show(atOnce);
    if (changed && change_) change_();
}

void Win32ScrollBar::SetMin(int32_t v) {
    range_.min = v;
    MoveValue(range_.Clamp(range_.value));
}

void Win32ScrollBar::SetMax(int32_t v) {
    range_.max = v;
    MoveValue(range_.Clamp(range_.value));
}

void Win32ScrollBar::SetValue(int32_t v) {
    if (!range_.Contains(v)) host::RaiseInvalidPropertyValue();
    MoveValue(v);
}

// The control's track position is good while the user holds the thumb. A WM_VSCROLL
// sent by anyone else carries a position of its own: the track position then does not
// agree with the message's 16 bits, and the message's position is taken as it stands.
int Win32ScrollBar::ThumbPosition(int messagePosition) const {
    const auto agrees = [messagePosition](int full) {
        return full >= 0 && (full & 0xFFFF) == (messagePosition & 0xFFFF);
    };
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_TRACKPOS;
    if (GetScrollInfo(window_, SB_CTL, &si) && agrees(si.nTrackPos)) return si.nTrackPos;
    // Should the track be over by the release's message, the last one seen stands in.
    if (agrees(tracked_)) return tracked_;
    return messagePosition;
}

void Win32ScrollBar::UserScroll(int code, int thumbPosition) {
    int64_t position = PositionOf(range_.value);
    switch (code) {
        case SB_LINEUP: position -= 1; break;
        case SB_LINEDOWN: position += 1; break;
        case SB_PAGEUP: position -= largeChange_; break;
        case SB_PAGEDOWN: position += largeChange_; break;
        case SB_TOP: position = 0; break;
        case SB_BOTTOM: position = Span(); break;
        case SB_THUMBPOSITION:
            position = PositionOfShown(ThumbPosition(thumbPosition));
            tracked_ = -1;
            break;
        // SB_THUMBTRACK moves only the thumb (the control does that); Value follows at the
        // release. Its track position is kept for the release. SB_ENDSCROLL ends a press.
        case SB_THUMBTRACK: {
            SCROLLINFO si{};
            si.cbSize = sizeof si;
            si.fMask = SIF_TRACKPOS;
            tracked_ = GetScrollInfo(window_, SB_CTL, &si) ? si.nTrackPos : -1;
            return;
        }
        default: return;
    }
    position = std::clamp<int64_t>(position, 0, Span());
    const int64_t direction = range_.max >= range_.min ? 1 : -1;
    // At the thumb's release the thumb stays where the user let it go: not deferred.
    MoveValue(static_cast<int32_t>(range_.min + direction * position), code == SB_THUMBPOSITION);
}

void Win32ScrollBar::ApplyBounds() {
    CatchUp(true);
    MoveWindow(window_, bounds_.left, bounds_.top, bounds_.right - bounds_.left,
               bounds_.bottom - bounds_.top, TRUE);
    // Repainted whole by the move, a deferred thumb repaint with it; the thumb is looked
    // at afresh at the next change.
    CancelDeferred();
    thumb_ = Thumb{};
}

}  // namespace ambrel::win32
