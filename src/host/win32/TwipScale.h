// Twips and pixels of the screen: 1440 twips to the logical inch, horizontally and
// vertically each by its own logical resolution (LOGPIXELSX, LOGPIXELSY).
#pragma once
#include <windows.h>

#include <cstdint>

namespace ambrel::win32 {

struct TwipScale {
    double twipsPerPixelX = 15.0;
    double twipsPerPixelY = 15.0;

    static TwipScale OfScreen();

    // Whole pixels, rounded to nearest with ties to even.
    int PixelsX(double twips) const;
    int PixelsY(double twips) const;
    float TwipsX(int pixels) const { return static_cast<float>(pixels * twipsPerPixelX); }
    float TwipsY(int pixels) const { return static_cast<float>(pixels * twipsPerPixelY); }

    // The user control's ScaleX / ScaleY between scale modes (1 twips, 2 points,
    // 3 pixels, 4 characters, 5 inches, 6 millimetres, 7 centimetres). Any other mode
    // raises "invalid procedure call".
    float ConvertX(float value, int16_t fromMode, int16_t toMode) const;
    float ConvertY(float value, int16_t fromMode, int16_t toMode) const;
};

}  // namespace ambrel::win32
