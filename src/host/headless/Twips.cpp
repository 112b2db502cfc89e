/*
 * Converts lengths between twips, whole pixels and the other scale modes. Scale conversions go
 * through twips as the common unit, with the axis deciding the pixel and character sizes.
 */
#include "host/headless/Twips.h"

#include <algorithm>
#include <cmath>

#include "host/Arith.h"
#include "host/Errors.h"

namespace ambrel::headless {

namespace {
// Twips per unit of a scale mode; characters are 120 twips wide and 240 high.
double TwipsPerUnit(int16_t mode, double twipsPerPixel, bool horizontal) {
    switch (mode) {
    case 1: return 1.0;
    case 2: return 20.0;
    case 3: return twipsPerPixel;
    case 4: return horizontal ? 120.0 : 240.0;
    case 5: return 1440.0;
    case 6: return 1440.0 / 25.4;
    case 7: return 1440.0 / 2.54;
    default: host::RaiseInvalidProcedureCall();
    }
}

// At 15 twips per pixel, 100 twips are 6.67 pixels and give 7. The clamp keeps the cast within
// int32_t.
int32_t WholePixels(double twips, double perPixel) {
    const double px = host::RoundHalfEven(twips / perPixel);
    return static_cast<int32_t>(std::clamp(px, -1e9, 1e9));
}
}  // namespace

int32_t Twips::ToPixelsX(double twips) const { return WholePixels(twips, perPixelX); }
int32_t Twips::ToPixelsY(double twips) const { return WholePixels(twips, perPixelY); }

// Two inches to points: 2 * 1440 / 20 = 144. The result is not rounded, even when converting to
// pixels.
float Twips::ScaleX(float value, int16_t fromMode, int16_t toMode) const {
    return static_cast<float>(value * TwipsPerUnit(fromMode, perPixelX, true) /
                              TwipsPerUnit(toMode, perPixelX, true));
}

// Characters are taller than wide, so 2 of them are 480 twips here, or 32 pixels at 15 twips each,
// against 16 horizontally.
float Twips::ScaleY(float value, int16_t fromMode, int16_t toMode) const {
    return static_cast<float>(value * TwipsPerUnit(fromMode, perPixelY, false) /
                              TwipsPerUnit(toMode, perPixelY, false));
}

}  // namespace ambrel::headless
