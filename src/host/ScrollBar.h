// The vertical scroll bar vPos. Min, Max, Value and LargeChange are signed 32-bit, so
// the range counts a history of any length. Setting Max (or
// Min) so that Value falls outside the range moves Value into it; Max below Min is
// accepted (the range is then taken from Max to Min). Every change of Value, by code
// or by the user, raises Change synchronously inside the write that changed it.
#pragma once
#include <cstdint>

#include "host/Placed.h"

namespace ambrel::host {

class ScrollBar : public Placed {
public:
    virtual int32_t Min() const = 0;
    virtual void SetMin(int32_t v) = 0;
    virtual int32_t Max() const = 0;
    virtual void SetMax(int32_t v) = 0;
    virtual int32_t Value() const = 0;
    virtual void SetValue(int32_t v) = 0;
    virtual int32_t LargeChange() const = 0;
    virtual void SetLargeChange(int32_t v) = 0;
};

}  // namespace ambrel::host
