// What both run times' scroll bars share: the value model kept in a ScrollRange, and
// LargeChange, each read back as stored. The writes of Min, Max and Value are each run
// time's own, as each shows the change and raises Change its own way.
#pragma once
#include <cstdint>

#include "host/ScrollBar.h"
#include "host/ScrollRange.h"

namespace ambrel::host {

class StoredScrollBar : public ScrollBar {
public:
    int32_t Min() const override { return range_.min; }
    int32_t Max() const override { return range_.max; }
    int32_t Value() const override { return range_.value; }
    int32_t LargeChange() const override { return largeChange_; }
    // LargeChange must be 1 or more ("invalid property value" otherwise).
    void SetLargeChange(int32_t v) override { largeChange_ = CheckedLargeChange(v); }

protected:
    explicit StoredScrollBar(int32_t largeChange) : largeChange_(largeChange) {}

    ScrollRange range_;  // Max 0 at creation
    int32_t largeChange_;
};

}  // namespace ambrel::host
