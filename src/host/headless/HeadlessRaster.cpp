/*
 * Holds the pixels of a surface in one vector, where pixel (x, y) is at y * width_ + x. Drawing
 * and copying calls clip to the raster first and then work row by row on that vector. Resize
 * replaces the vector, so pointers or iterators into the old pixels must not be kept across it.
 */
#include "host/headless/HeadlessRaster.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace ambrel::headless {

Rgb ResolveColor(host::OleColor color) {
    if (!host::IsSystemColor(color)) return color & 0x00FFFFFFu;
    switch (color & 0xFFu) {
    case 0x0F: return kButtonFaceRgb;  // COLOR_BTNFACE
    case 0x12: return kButtonTextRgb;  // COLOR_BTNTEXT
    case 0x05: return 0x00FFFFFFu;     // COLOR_WINDOW
    case 0x08: return 0x00000000u;     // COLOR_WINDOWTEXT
    default: return 0x00000000u;
    }
}

void HeadlessRaster::Resize(int32_t width, int32_t height, Rgb fill) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    // An unchanged size returns here, so fill is not used and the image stays as it is.
    if (width == width_ && height == height_) return;
    std::vector<Rgb> next(static_cast<size_t>(width) * static_cast<size_t>(height), fill);
    const int32_t keepW = std::min(width, width_), keepH = std::min(height, height_);
    // Copied row by row because a new width moves the start of each row after the first.
    for (int32_t y = 0; y < keepH; ++y)
        std::copy_n(pixels_.begin() + static_cast<std::ptrdiff_t>(y) * width_, keepW,
                    next.begin() + static_cast<std::ptrdiff_t>(y) * width);
    pixels_.swap(next);
    width_ = width;
    height_ = height;
}

void HeadlessRaster::Fill(Rgb color) { std::fill(pixels_.begin(), pixels_.end(), color); }

void HeadlessRaster::FillRect(int32_t left, int32_t top, int32_t right, int32_t bottom,
                              Rgb color) {
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, width_);
    bottom = std::min(bottom, height_);
    for (int32_t y = top; y < bottom; ++y)
        std::fill_n(pixels_.begin() + static_cast<std::ptrdiff_t>(y) * width_ + left,
                    std::max(right - left, 0), color);
}

Rgb HeadlessRaster::Pixel(int32_t x, int32_t y) const {
    // Differs from every resolved colour, as those have a zero top byte.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0xFFFFFFFFu;
    return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

void HeadlessRaster::SetPixel(int32_t x, int32_t y, Rgb color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = color;
}

void HeadlessRaster::CopyFrom(const HeadlessRaster& src, int32_t x, int32_t y,
                              int32_t width, int32_t height, int32_t srcX, int32_t srcY) {
    // Clip in 64 bits: a caller's coordinates may be anything.
    int64_t dx = x, dy = y, sx = srcX, sy = srcY, w = width, h = height;
    // A negative start on one side moves the other side by the same amount and shortens the block.
    // With x = 10, srcX = -3 and width = 8, source column 0 lands at 13 and 5 columns remain.
    if (sx < 0) { dx -= sx; w += sx; sx = 0; }
    if (sy < 0) { dy -= sy; h += sy; sy = 0; }
    if (dx < 0) { sx -= dx; w += dx; dx = 0; }
    if (dy < 0) { sy -= dy; h += dy; dy = 0; }
    w = std::min({w, static_cast<int64_t>(width_) - dx, static_cast<int64_t>(src.width_) - sx});
    h = std::min({h, static_cast<int64_t>(height_) - dy, static_cast<int64_t>(src.height_) - sy});
    if (w <= 0 || h <= 0) return;
    if (&src == this) {
        // Overlapping copy within one raster: go through a copy of the source rows.
        HeadlessRaster tmp = src;
        // Passes the original arguments, since the copy clips them again. tmp is another object,
        // so the nested call goes straight to the row loop.
        CopyFrom(tmp, x, y, width, height, srcX, srcY);
        return;
    }
    for (int64_t row = 0; row < h; ++row)
        std::copy_n(src.pixels_.begin() + (sy + row) * src.width_ + sx, w,
                    pixels_.begin() + (dy + row) * width_ + dx);
}

void HeadlessRaster::MoveRows(int32_t dy) {
    // Widened before negating, because the lowest int32_t has no positive counterpart in 32 bits.
    const int64_t shift = dy < 0 ? -static_cast<int64_t>(dy) : dy;
    if (shift == 0 || shift >= height_ || width_ <= 0) return;
    const auto rowLen = static_cast<size_t>(width_);
    const auto rows = static_cast<size_t>(height_ - shift);
    Rgb* base = pixels_.data();
    const size_t by = static_cast<size_t>(shift) * rowLen;
    // Source and target overlap when the shift is less than half the height, hence memmove. With
    // 10 rows and dy = 3, rows 3 to 9 move to 0 to 6, and rows 7 to 9 keep their pixels.
    if (dy > 0)
        std::memmove(base, base + by, rows * rowLen * sizeof(Rgb));
    else
        std::memmove(base + by, base, rows * rowLen * sizeof(Rgb));
}

}  // namespace ambrel::headless
