// A 32-bit pixel buffer: the image of a headless surface. Pixels are colour
// references 0x00BBGGRR (system colours already resolved), row-major from the top left.
#pragma once
#include <cstdint>
#include <vector>

#include "host/Color.h"

namespace ambrel::headless {

using Rgb = uint32_t;  // 0x00BBGGRR

// A colour value as the surface paints it: system colours resolve to the fixed values of
// the headless run time (button text black, button face light grey).
Rgb ResolveColor(host::OleColor color);

constexpr Rgb kButtonTextRgb = 0x00000000u;
constexpr Rgb kButtonFaceRgb = 0x00F0F0F0u;

class HeadlessRaster {
public:
    int32_t Width() const noexcept { return width_; }
    int32_t Height() const noexcept { return height_; }
    // Keeps the overlapping part of the image; new pixels take fill.
    void Resize(int32_t width, int32_t height, Rgb fill);
    void Fill(Rgb color);
    // Fills [left, right) x [top, bottom), clipped to the raster.
    void FillRect(int32_t left, int32_t top, int32_t right, int32_t bottom, Rgb color);
    Rgb Pixel(int32_t x, int32_t y) const;  // outside the raster: 0xFFFFFFFF
    void SetPixel(int32_t x, int32_t y, Rgb color);
    // Copies a width x height block from src at (srcX, srcY) to (x, y), clipped to both.
    void CopyFrom(const HeadlessRaster& src, int32_t x, int32_t y, int32_t width,
                  int32_t height, int32_t srcX, int32_t srcY);
    // Moves every row dy rows up (down when negative); the rows uncovered keep their pixels.
    void MoveRows(int32_t dy);
    const std::vector<Rgb>& Pixels() const noexcept { return pixels_; }

private:
    int32_t width_ = 0;
    int32_t height_ = 0;
    std::vector<Rgb> pixels_;
};

}  // namespace ambrel::headless
