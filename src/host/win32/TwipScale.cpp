/*
 * Converts lengths by way of twips: a value is multiplied by the twips in its own unit and divided
 * by the twips in the target unit. OfScreen reads the pixel factors for both axes once, and the
 * conversions then work from that copy without asking the screen again.
 */
#include "host/win32/TwipScale.h"

#include <cmath>

#include "host/Arith.h"
#include "host/Errors.h"

namespace ambrel::win32 {

namespace {

// Twips in one unit of a scale mode; pixels and characters depend on the direction.
double TwipsPerUnit(int16_t mode, double twipsPerPixel, double twipsPerCharacter) {
    switch (mode) {
        case 1: return 1.0;
        case 2: return 20.0;
        case 3: return twipsPerPixel;
        case 4: return twipsPerCharacter;
        case 5: return 1440.0;
        case 6: return 1440.0 / 25.4;
        case 7: return 1440.0 / 2.54;
        default: host::RaiseInvalidProcedureCall();
    }
}

int WholePixels(double v) {
    return static_cast<int>(host::ToLong(v));
}

}  // namespace

TwipScale TwipScale::OfScreen() {
    TwipScale s;
    if (HDC dc = GetDC(nullptr)) {
        const int dpiX = GetDeviceCaps(dc, LOGPIXELSX);
        const int dpiY = GetDeviceCaps(dc, LOGPIXELSY);
        // 96 dots per inch give 15 twips to the pixel, 120 give 12. Without a screen DC or a
        // positive resolution the default of 15 stays.
        if (dpiX > 0) s.twipsPerPixelX = 1440.0 / dpiX;
        if (dpiY > 0) s.twipsPerPixelY = 1440.0 / dpiY;
        ReleaseDC(nullptr, dc);
    }
    return s;
}

int TwipScale::PixelsX(double twips) const { return WholePixels(twips / twipsPerPixelX); }
int TwipScale::PixelsY(double twips) const { return WholePixels(twips / twipsPerPixelY); }

float TwipScale::ConvertX(float value, int16_t fromMode, int16_t toMode) const {
    // Ten points at 15 twips to the pixel are 10 * 20 / 15 = 13.33 pixels; the fraction is kept.
    return static_cast<float>(value * TwipsPerUnit(fromMode, twipsPerPixelX, 120.0) /
                              TwipsPerUnit(toMode, twipsPerPixelX, 120.0));
}

float TwipScale::ConvertY(float value, int16_t fromMode, int16_t toMode) const {
    // A character is 240 twips high but 120 wide, so two of them make 480 twips here and 240 in
    // ConvertX.
    return static_cast<float>(value * TwipsPerUnit(fromMode, twipsPerPixelY, 240.0) /
                              TwipsPerUnit(toMode, twipsPerPixelY, 240.0));
}

}  // namespace ambrel::win32
