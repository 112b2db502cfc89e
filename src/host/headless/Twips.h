// Twips and pixels of the headless run time: a configurable number of twips per pixel,
// horizontally and vertically apart (15 and 15 is a 96-dpi screen).
#pragma once
#include <cstdint>

namespace ambrel::headless {

struct Twips {
    float perPixelX = 15.0f;
    float perPixelY = 15.0f;

    // A length in twips as whole pixels, the way a window's size snaps to its grid.
    int32_t ToPixelsX(double twips) const;
    int32_t ToPixelsY(double twips) const;
    // A length in twips moved onto the pixel grid, still in twips.
    float SnapX(double twips) const { return static_cast<float>(ToPixelsX(twips) * perPixelX); }
    float SnapY(double twips) const { return static_cast<float>(ToPixelsY(twips) * perPixelY); }
    // A value converted between two scale modes (1 twips, 2 points, 3 pixels,
    // 4 characters, 5 inches, 6 millimetres, 7 centimetres). Others raise invalid
    // procedure call.
    float ScaleX(float value, int16_t fromMode, int16_t toMode) const;
    float ScaleY(float value, int16_t fromMode, int16_t toMode) const;
};

}  // namespace ambrel::headless
