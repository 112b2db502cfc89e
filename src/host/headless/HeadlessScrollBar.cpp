/*
 * Keeps a scroll position between two bounds. Changes of the range, writes from code and moves by
 * the user all end in Store, which alone assigns value_ and reports a change.
 */
#include "host/headless/HeadlessScrollBar.h"

#include <algorithm>
#include <utility>

#include "host/Errors.h"

namespace ambrel::headless {

HeadlessScrollBar::HeadlessScrollBar(const Twips& twips, std::function<void()> onChange)
    : twips_(twips), onChange_(std::move(onChange)) {}

void HeadlessScrollBar::Store(int32_t v) {
    if (v == value_) return;
    // Assigned before the callback, so a handler that sets the same value again stops at the check
    // above instead of recursing.
    value_ = v;
    if (onChange_) onChange_();
}

void HeadlessScrollBar::KeepInRange() { Store(std::clamp(value_, Low(), High())); }

void HeadlessScrollBar::SetMin(int32_t v) {
    ++writes_;
    min_ = v;
    KeepInRange();
}

void HeadlessScrollBar::SetMax(int32_t v) {
    ++writes_;
    max_ = v;
    KeepInRange();
}

void HeadlessScrollBar::SetValue(int32_t v) {
    ++writes_;
    // Code gets an error for a value that UserMoveTo would clamp.
    if (v < Low() || v > High()) host::RaiseInvalidPropertyValue();
    Store(v);
}

void HeadlessScrollBar::UserMoveTo(int32_t v) { Store(std::clamp(v, Low(), High())); }

void HeadlessScrollBar::SetLeft(float v) { left_ = twips_.SnapX(v); }
void HeadlessScrollBar::SetTop(float v) { top_ = twips_.SnapY(v); }
void HeadlessScrollBar::SetWidth(float v) { width_ = twips_.SnapX(v); }
void HeadlessScrollBar::SetHeight(float v) { height_ = twips_.SnapY(v); }

}  // namespace ambrel::headless
