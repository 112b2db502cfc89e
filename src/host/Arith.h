// Checked integer arithmetic and the run time's float-to-integer conversions.
// Integer arithmetic raises Overflow instead of wrapping; conversions round to
// nearest with ties to even (22.5 -> 22, 23.5 -> 24) and raise Overflow out of range.
#pragma once
#include <cmath>
#include <cstdint>

#include "host/Errors.h"

namespace ambrel::host {

inline int32_t CheckedAdd(int32_t a, int32_t b) {
    int32_t r;
    if (__builtin_add_overflow(a, b, &r)) RaiseOverflow();
    return r;
}
inline int32_t CheckedSub(int32_t a, int32_t b) {
    int32_t r;
    if (__builtin_sub_overflow(a, b, &r)) RaiseOverflow();
    return r;
}
inline int32_t CheckedMul(int32_t a, int32_t b) {
    int32_t r;
    if (__builtin_mul_overflow(a, b, &r)) RaiseOverflow();
    return r;
}

// Round to nearest, ties to even, independent of the FPU rounding mode.
inline double RoundHalfEven(double v) {
    double f = std::floor(v);
    double diff = v - f;
    if (diff > 0.5) return f + 1.0;
    if (diff < 0.5) return f;
    return std::fmod(f, 2.0) == 0.0 ? f : f + 1.0;
}

// double -> signed 32-bit (the run time's CLng).
inline int32_t ToLong(double v) {
    if (std::isnan(v)) RaiseOverflow();
    double r = RoundHalfEven(v);
    if (r < -2147483648.0 || r > 2147483647.0) RaiseOverflow();
    return static_cast<int32_t>(r);
}

// double -> signed 16-bit (the run time's CInt).
inline int16_t ToInteger(double v) {
    if (std::isnan(v)) RaiseOverflow();
    double r = RoundHalfEven(v);
    if (r < -32768.0 || r > 32767.0) RaiseOverflow();
    return static_cast<int16_t>(r);
}

}  // namespace ambrel::host
