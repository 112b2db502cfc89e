#include "host/headless/HeadlessScrollBar.h"

#include <utility>

#include "host/Errors.h"

namespace ambrel::headless {

HeadlessScrollBar::HeadlessScrollBar(const Twips& twips, std::function<void()> onChange)
    : twips_(twips), onChange_(std::move(onChange)) {}

void HeadlessScrollBar::Store(int32_t v) {
    if (v == range_.value) return;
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
    if (!range_.Contains(v)) host::RaiseInvalidPropertyValue();
    Store(v);
}

void HeadlessScrollBar::UserMoveTo(int32_t v) { Store(range_.Clamp(v)); }

void HeadlessScrollBar::SetLeft(float v) { left_ = twips_.SnapX(v); }
void HeadlessScrollBar::SetTop(float v) { top_ = twips_.SnapY(v); }
void HeadlessScrollBar::SetWidth(float v) { width_ = twips_.SnapX(v); }
void HeadlessScrollBar::SetHeight(float v) { height_ = twips_.SnapY(v); }

}  // namespace ambrel::headless
