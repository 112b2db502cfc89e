// The scroll bar's value model: signed 32-bit Min, Max and Value; Value always inside
// the range from the smaller to the larger of Min and Max (Max below Min is accepted);
// Change raised synchronously, inside the write, whenever Value really changes.
#pragma once
#include <cstdint>
#include <functional>

#include "host/StoredScrollBar.h"
#include "host/headless/SnappedPlacement.h"
#include "host/headless/Twips.h"

namespace ambrel::headless {

class HeadlessScrollBar final : public SnappedPlacement<host::StoredScrollBar> {
public:
    // onChange runs for every change of Value.
    HeadlessScrollBar(const Twips& twips, std::function<void()> onChange);

    void SetMin(int32_t v) override;
    void SetMax(int32_t v) override;
    // A value outside the range raises invalid property value and changes nothing.
    void SetValue(int32_t v) override;

    // What the user can do: move the thumb or click an arrow or the track. The position
    // is kept inside the range.
    void UserMoveTo(int32_t v);

    // Calls of SetMin, SetMax and SetValue so far: what a real bar would be told.
    int64_t Writes() const { return writes_; }

private:
    void Store(int32_t v);
    void KeepInRange();

    std::function<void()> onChange_;
    int64_t writes_ = 0;
};

}  // namespace ambrel::headless
