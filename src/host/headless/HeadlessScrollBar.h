// The scroll bar's value model: signed 32-bit Min, Max and Value; Value always inside
// the range from the smaller to the larger of Min and Max (Max below Min is accepted);
// Change raised synchronously, inside the write, whenever Value really changes.
#pragma once
#include <cstdint>
#include <functional>

#include "host/ScrollBar.h"
#include "host/ScrollRange.h"
#include "host/headless/Twips.h"

namespace ambrel::headless {

class HeadlessScrollBar final : public host::ScrollBar {
public:
    // onChange runs for every change of Value.
    HeadlessScrollBar(const Twips& twips, std::function<void()> onChange);

    int32_t Min() const override { return range_.min; }
    void SetMin(int32_t v) override;
    int32_t Max() const override { return range_.max; }
    void SetMax(int32_t v) override;
    int32_t Value() const override { return range_.value; }
    // A value outside the range raises invalid property value and changes nothing.
    void SetValue(int32_t v) override;
    int32_t LargeChange() const override { return largeChange_; }
    // LargeChange must be 1 or more ("invalid property value" otherwise).
    void SetLargeChange(int32_t v) override { largeChange_ = host::CheckedLargeChange(v); }

    float Left() const override { return left_; }
    void SetLeft(float v) override;
    float Top() const override { return top_; }
    void SetTop(float v) override;
    float Width() const override { return width_; }
    void SetWidth(float v) override;
    float Height() const override { return height_; }
    void SetHeight(float v) override;

    // What the user can do: move the thumb or click an arrow or the track. The position
    // is kept inside the range.
    void UserMoveTo(int32_t v);

    // Calls of SetMin, SetMax and SetValue so far: what a real bar would be told.
    int64_t Writes() const { return writes_; }

private:
    void Store(int32_t v);
    void KeepInRange();

    const Twips& twips_;
    std::function<void()> onChange_;
    // The settings of creation: Max 0 and LargeChange 10.
    host::ScrollRange range_;
    int32_t largeChange_ = 10;
    float left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    int64_t writes_ = 0;
};

}  // namespace ambrel::headless
