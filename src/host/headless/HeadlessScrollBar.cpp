/*
 * Both bounds setters and the value setter count the call first and end in Store, which raises the
 * callback only when the position differs.
 */
#include "host/headless/HeadlessScrollBar.h"

#include <utility>

#include "host/Errors.h"

namespace ambrel::headless {

HeadlessScrollBar::HeadlessScrollBar(const Twips& twips, std::function<void()> onChange)
    : SnappedPlacement(twips, /*largeChange=*/10), onChange_(std::move(onChange)) {}

void HeadlessScrollBar::Store(int32_t v) {
    if (v == range_.value) return;
    // Stored before the callback, so a handler already reads the new value.
    range_.value = v;
    if (onChange_) onChange_();
}

void HeadlessScrollBar::KeepInRange() { Store(range_.Clamp(range_.value)); }

void HeadlessScrollBar::SetMin(int32_t v) {
    ++writes_;
    range_.min = v;
    KeepInRange();
}

void HeadlessScrollBar::SetMax(int32_t v) {
    ++writes_;
    range_.max = v;
    KeepInRange();
}

void HeadlessScrollBar::SetValue(int32_t v) {
    ++writes_;
    // A refused value has still been counted.
    if (!range_.Contains(v)) host::RaiseInvalidPropertyValue();
    Store(v);
}

void HeadlessScrollBar::UserMoveTo(int32_t v) { Store(range_.Clamp(v)); }


}  // namespace ambrel::headless
