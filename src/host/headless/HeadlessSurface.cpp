/*
 * Draws text into a raster as filled glyph cells and keeps the surface's position, colours and
 * size. Positions and sizes are held in twips and turned into pixels only when something is
 * painted or measured against the grid. Printing starts at the current position, walks the text
 * row by row and leaves the position at the start of the row below. Between BeginBand and EndBand,
 * or a Cls, the same printing is cut to a range of pixel rows. Setting the width or height snaps
 * it to whole pixels and resizes the raster at once.
 */
#include "host/headless/HeadlessSurface.h"

#include <algorithm>
#include <cmath>

#include "host/headless/HeadlessGdi.h"

namespace ambrel::headless {

namespace {
// A raster no larger than this in either direction; bigger sizes keep the image at
// this size (a real screen bitmap cannot be made arbitrarily large either).
constexpr int32_t kMaxRasterSide = 8192;

// Rounds halves upward, also below zero: 2.5 gives 3 and -2.5 gives -2. The clamp comes before the
// cast because converting a double outside the int32_t range is undefined.
int32_t ToGrid(double px) { return static_cast<int32_t>(std::clamp(std::floor(px + 0.5), -1e9, 1e9)); }
}  // namespace

// raster_ is declared before dc_, so the image is already constructed when it is registered.
HeadlessSurface::HeadlessSurface(HeadlessGdi& gdi, const Twips& twips, bool autoRedraw)
    : gdi_(gdi), twips_(twips), font_(host::MakeHeadlessFont()),
      dc_(gdi.RegisterRaster(raster_)), autoRedraw_(autoRedraw) {}

HeadlessSurface::~HeadlessSurface() { gdi_.UnregisterRaster(dc_); }

// Clears the whole raster even while a band is open, and ends that band, so later printing is
// unconfined.
void HeadlessSurface::Cls() {
    banded_ = false;
    raster_.Fill(ResolveColor(backColor_));
    currentX_ = 0;
    currentY_ = 0;
}

float HeadlessSurface::CharWidthPx(const std::u16string& text, size_t i) const {
    const char16_t c = text[i];
    // Joins a surrogate pair into one code point: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
    // 0x1F600. An unpaired half falls through to the last line and is measured as a character of
    // its own.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF)
        return font_->GlyphWidthPixels(0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) +
                                       (static_cast<char32_t>(text[i + 1]) - 0xDC00));
    if (c >= 0xDC00 && c <= 0xDFFF && i > 0 && text[i - 1] >= 0xD800 && text[i - 1] <= 0xDBFF)
        return 0.0f;  // the second half of the pair before it
    return font_->GlyphWidthPixels(c);
}

// Gives 0 when the row height is not a whole number of pixels from 1 to 1,000,000; PrintFrom then
// places rows by their heights in twips instead.
int32_t HeadlessSurface::RowPixels() {
    const double rowPx = font_->RowHeightPixels();
    if (rowPx < 1 || rowPx != std::floor(rowPx) || rowPx > 1e6) return 0;
    return static_cast<int32_t>(rowPx);
}

int32_t HeadlessSurface::PixelRow(float y) {
    return ToGrid(static_cast<double>(y) / twips_.perPixelY);
}

// Erases the rows from top up to, but not including, bottom in BackColor, then confines PrintFrom
// to them. The current position stays as it is.
void HeadlessSurface::BeginBand(int32_t top, int32_t bottom) {
    raster_.FillRect(0, top, raster_.Width(), bottom, ResolveColor(backColor_));
    banded_ = true;
    bandTop_ = top;
    bandBottom_ = bottom;
}

// The text begins with the content of row firstRow, not of row 0; the rows before it are only
// counted, from the current position, to find where painting starts.
void HeadlessSurface::PrintFrom(const std::u16string& text, int32_t firstRow) {
    const double rowPx = font_->RowHeightPixels();
    const Rgb ink = ResolveColor(foreColor_);
    // With whole-pixel rows every row lies that many pixels below the first, exactly;
    // otherwise rows are placed by adding up their heights in twips.
    const int32_t pitch = RowPixels();
    const int64_t firstTop = PixelRow(currentY_);
    int64_t row = std::max(firstRow, 0);
    double yTw = currentY_;
    // Repeated addition, rather than one multiplication, gives the same floating-point sum that
    // printing the skipped rows would have reached.
    for (int64_t r = 0; r < row; ++r) yTw += rowPx * twips_.perPixelY;
    // Only row 0 continues from CurrentX; every later row starts at the left edge.
    double xPx = row == 0 ? currentX_ / twips_.perPixelX : 0;
    const size_t n = text.size();
    for (size_t i = 0; i <= n; ++i) {
        // The end of the text counts as a line break, so even an empty string moves down one row.
        // For CR LF the inner increment steps over the CR and the loop's over the LF; a lone CR or
        // LF is handled as an ordinary character.
        if (i == n || (text[i] == u'\r' && i + 1 < n && text[i + 1] == u'\n')) {
            yTw += rowPx * twips_.perPixelY;  // the next row, at x = 0
            ++row;
            xPx = 0;
            ++i;
            continue;
        }
        const double w = CharWidthPx(text, i);
        if (text[i] != u' ' && xPx < raster_.Width()) {
            const double yPx = yTw / twips_.perPixelY;
            int32_t l = ToGrid(xPx), r = ToGrid(xPx + w);
            int32_t t, b;
            if (pitch > 0) {
                // With the first row at pixel 2 and a pitch of 13, row 2 starts at 2 + 2 * 13 =
                // 28. The product is formed in 64 bits because row times pitch can exceed 32.
                const int64_t top = std::clamp<int64_t>(firstTop + row * pitch, -1000000000, 1000000000);
                t = static_cast<int32_t>(top);
                b = static_cast<int32_t>(std::min<int64_t>(top + pitch, 2000000000));
            } else {
                t = ToGrid(yPx);
                b = ToGrid(yPx + rowPx);
            }
            // An 8 by 13 cell at the origin shrinks to columns 0..6 and rows 1..11, which leaves a
            // gap between neighbours. Smaller cells skip the trim so that they do not vanish.
            if (r - l >= 2) --r;
            if (b - t >= 3) { ++t; --b; }
            // Cutting to the band comes after the trim, so a cell split by the band's edge keeps
            // the same gap rows as in unbanded printing.
            if (banded_) {
                t = std::max(t, bandTop_);
                b = std::min(b, bandBottom_);
            }
            raster_.FillRect(l, t, r, b, ink);
        }
        xPx += w;
    }
    currentX_ = 0;
    currentY_ = static_cast<float>(yTw);
}

// The widest row counts, in twips. The last row has no CR LF after it, so it is compared after the
// loop.
float HeadlessSurface::TextWidth(const std::u16string& text) {
    double widest = 0, row = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            widest = std::max(widest, row);
            row = 0;
            ++i;
            continue;
        }
        row += CharWidthPx(text, i);
    }
    return static_cast<float>(std::max(widest, row) * twips_.perPixelX);
}

// An empty string is one row high, and a trailing CR LF adds a row.
float HeadlessSurface::TextHeight(const std::u16string& text) {
    double rows = 1;
    for (size_t i = 0; i + 1 < text.size(); ++i)
        if (text[i] == u'\r' && text[i + 1] == u'\n') ++rows, ++i;
    return static_cast<float>(rows * font_->RowHeightPixels() * twips_.perPixelY);
}

// Geometry snaps to whole pixels, as a window's does.
void HeadlessSurface::SetLeft(float v) { left_ = twips_.SnapX(v); }
void HeadlessSurface::SetTop(float v) { top_ = twips_.SnapY(v); }
// At 15 twips per pixel a width of 100 becomes 7 pixels and is stored as 105.
void HeadlessSurface::SetWidth(float v) {
    width_ = twips_.SnapX(v);
    ResizeRaster();
}
void HeadlessSurface::SetHeight(float v) {
    height_ = twips_.SnapY(v);
    ResizeRaster();
}

// Only the raster is capped; width_ and height_ keep the full size, so Width and Height can report
// more than the image holds.
void HeadlessSurface::ResizeRaster() {
    raster_.Resize(std::min(twips_.ToPixelsX(width_), kMaxRasterSide),
                   std::min(twips_.ToPixelsY(height_), kMaxRasterSide), ResolveColor(backColor_));
}

}  // namespace ambrel::headless
