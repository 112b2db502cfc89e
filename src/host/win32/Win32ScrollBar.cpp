#include "host/win32/Win32ScrollBar.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "host/Errors.h"

namespace ambrel::win32 {

Win32ScrollBar::Win32ScrollBar(const TwipScale& scale, HWND window, std::function<void()> change)
    : scale_(scale), window_(window), change_(std::move(change)) {
    GetWindowRect(window_, &bounds_);
    MapWindowPoints(nullptr, GetParent(window_), reinterpret_cast<POINT*>(&bounds_), 2);
    Show();
}

int Win32ScrollBar::Span() const { return std::abs(int{max_} - int{min_}); }

int Win32ScrollBar::PositionOf(int value) const { return std::abs(value - int{min_}); }

void Win32ScrollBar::Show() {
    const int span = Span(), position = PositionOf(value_);
    if (span == shownSpan_ && position == shownPosition_) return;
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
    Invalidate();
    shownSpan_ = span;
    shownPosition_ = position;
}

void Win32ScrollBar::Invalidate() {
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
        InvalidateRect(window_, nullptr, FALSE);
    } else if (thumb.place.top != was.place.top) {
        InvalidateRect(window_, &was.place, FALSE);
        InvalidateRect(window_, &thumb.place, FALSE);
    }
    thumb_ = thumb;
}

void Win32ScrollBar::MoveValue(int16_t v) {
    const bool changed = v != value_;
    value_ = v;
    Show();
    if (changed && change_) change_();
}

void Win32ScrollBar::SetMin(int16_t v) {
    min_ = v;
    const int16_t lo = std::min(min_, max_), hi = std::max(min_, max_);
    MoveValue(std::clamp(value_, lo, hi));
}

void Win32ScrollBar::SetMax(int16_t v) {
    max_ = v;
    const int16_t lo = std::min(min_, max_), hi = std::max(min_, max_);
    MoveValue(std::clamp(value_, lo, hi));
}

void Win32ScrollBar::SetValue(int16_t v) {
    if (v < std::min(min_, max_) || v > std::max(min_, max_)) host::RaiseInvalidPropertyValue();
    MoveValue(v);
}

void Win32ScrollBar::SetLargeChange(int16_t v) {
    if (v < 1) host::RaiseInvalidPropertyValue();
    largeChange_ = v;
}

void Win32ScrollBar::UserScroll(int code, int thumbPosition) {
    int position = PositionOf(value_);
    switch (code) {
        case SB_LINEUP: position -= 1; break;
        case SB_LINEDOWN: position += 1; break;
        case SB_PAGEUP: position -= largeChange_; break;
        case SB_PAGEDOWN: position += largeChange_; break;
        case SB_TOP: position = 0; break;
        case SB_BOTTOM: position = Span(); break;
        // The range is at most 65,535 wide, so the message's 16-bit position is exact.
        case SB_THUMBPOSITION: position = thumbPosition; break;
        // SB_THUMBTRACK moves only the thumb (the control does that); Value follows at the
        // release. SB_ENDSCROLL ends a press.
        default: return;
    }
    position = std::clamp(position, 0, Span());
    const int direction = max_ >= min_ ? 1 : -1;
    MoveValue(static_cast<int16_t>(min_ + direction * position));
}

void Win32ScrollBar::Place() {
    MoveWindow(window_, bounds_.left, bounds_.top, bounds_.right - bounds_.left,
               bounds_.bottom - bounds_.top, TRUE);
    // Repainted whole by the move; the thumb is looked at afresh at the next change.
    thumb_ = Thumb{};
}

void Win32ScrollBar::SetLeft(float v) {
    const LONG w = bounds_.right - bounds_.left;
    bounds_.left = scale_.PixelsX(v);
    bounds_.right = bounds_.left + w;
    Place();
}

void Win32ScrollBar::SetTop(float v) {
    const LONG h = bounds_.bottom - bounds_.top;
    bounds_.top = scale_.PixelsY(v);
    bounds_.bottom = bounds_.top + h;
    Place();
}

void Win32ScrollBar::SetWidth(float v) {
    const int w = scale_.PixelsX(v);
    if (w < 0) host::RaiseInvalidPropertyValue();
    bounds_.right = bounds_.left + w;
    Place();
}

void Win32ScrollBar::SetHeight(float v) {
    const int h = scale_.PixelsY(v);
    if (h < 0) host::RaiseInvalidPropertyValue();
    bounds_.bottom = bounds_.top + h;
    Place();
}

}  // namespace ambrel::win32
