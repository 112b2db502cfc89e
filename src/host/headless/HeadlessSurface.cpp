/*
 * Paints text as filled cells in a raster and answers the measuring calls from the same font.
 * Positions are held in twips and become pixels only when a row is placed. The three printing
 * methods share one path: step down to firstRow, get the pixel rows from RowSpan, fill cells
 * through FillInBand, then leave CurrentX at 0 and CurrentY below the last row. BeginBand confines
 * that filling to a strip until EndBand or Cls.
 */
#include "host/headless/HeadlessSurface.h"

#include <algorithm>
#include <cmath>

#include "host/Arith.h"
#include "host/headless/HeadlessGdi.h"
#include "host/headless/HeadlessShaper.h"
#include "host/TabStops.h"

namespace ambrel::headless {

namespace {
// A raster no larger than this in either direction; bigger sizes keep the image at
// this size (a real screen bitmap cannot be made arbitrarily large either).
constexpr int32_t kMaxRasterSide = 8192;

// Rounds halves upward, so 2.5 gives 3 and -2.5 gives -2. The clamp comes before the cast because
// converting an out-of-range double to int32_t is undefined.
int32_t ToGrid(double px) { return static_cast<int32_t>(std::clamp(std::floor(px + 0.5), -1e9, 1e9)); }

// The font a layout was made in, as far as its metrics go.
struct FontStamp final : host::ShapedGlyphs {
    explicit FontStamp(const host::HeadlessFont& f)
        : name(f.Name()), size(f.Size().int64), weight(f.Weight()),
          em(f.GlyphWidthPixels(0x4E00)), question(f.CharWidthPixels('?')) {}
    // Any difference makes PrintLayout discard the layout and shape the row again.
    bool operator==(const FontStamp& o) const {
        return name == o.name && size == o.size && weight == o.weight && em == o.em &&
               question == o.question;
    }
    std::u16string name;
    int64_t size;
    int16_t weight;
    float em, question;
};
}  // namespace

// raster_ is declared before dc_, so it is already constructed when its registration runs. Keep
// that order.
HeadlessSurface::HeadlessSurface(HeadlessGdi& gdi, const Twips& twips, bool autoRedraw)
    : SnappedPlacement(twips), gdi_(gdi), font_(host::MakeHeadlessFont()),
      dc_(gdi.RegisterRaster(raster_)), autoRedraw_(autoRedraw) {}

// The body runs before the members are destroyed, so the handle is withdrawn while the raster
// still exists.
HeadlessSurface::~HeadlessSurface() { gdi_.UnregisterRaster(dc_); }

void HeadlessSurface::Cls() {
    // A band left open would otherwise go on clipping whatever is printed after the clear.
    banded_ = false;
    raster_.Fill(ResolveColor(backColor_));
    currentX_ = 0;
    currentY_ = 0;
}

float HeadlessSurface::CharWidthPx(std::u16string_view text, size_t i) const {
    const char16_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF)
        return font_->GlyphWidthPixels(0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) +
                                       (static_cast<char32_t>(text[i + 1]) - 0xDC00));
    if (c >= 0xDC00 && c <= 0xDFFF && i > 0 && text[i - 1] >= 0xD800 && text[i - 1] <= 0xDBFF)
        return 0.0f;  // the second half of the pair before it
    // An unpaired surrogate falls through to here and is measured as a character of its own.
    return font_->GlyphWidthPixels(c);
}

// A result of 0 means the height is not a usable whole number, and RowSpan then places rows in
// twips: 16.0 gives 16, 15.5 gives 0.
int32_t HeadlessSurface::RowPixels() {
    const double rowPx = font_->RowHeightPixels();
    if (rowPx < 1 || rowPx != std::floor(rowPx) || rowPx > 1e6) return 0;
    return static_cast<int32_t>(rowPx);
}

int32_t HeadlessSurface::PixelRow(float y) {
    return ToGrid(static_cast<double>(y) / twips_.perPixelY);
}

void HeadlessSurface::BeginBand(int32_t top, int32_t bottom) {
    // Fills the raster directly, not through FillInBand, so a band still open cannot clip the
    // clearing of the new one.
    raster_.FillRect(0, top, raster_.Width(), bottom, ResolveColor(backColor_));
    banded_ = true;
    bandTop_ = top;
    bandBottom_ = bottom;
}

std::pair<int32_t, int32_t> HeadlessSurface::RowSpan(float startY, int64_t row, double yTw) {
    // With whole-pixel rows every row lies that many pixels below the first, exactly;
    // otherwise rows are placed by adding up their heights in twips.
    const int32_t pitch = RowPixels();
    if (pitch > 0) {
        // The start is rounded once and whole pitches are added, so all rows are equally high:
        // start 10, pitch 16, row 3 gives [58, 74). The 64-bit row keeps the product from
        // overflowing before the clamp.
        const int64_t top =
            std::clamp<int64_t>(PixelRow(startY) + row * pitch, -1000000000, 1000000000);
        return {static_cast<int32_t>(top), static_cast<int32_t>(std::min<int64_t>(top + pitch, 2000000000))};
    }
    const double yPx = yTw / twips_.perPixelY;
    // Each edge is rounded by itself so that neighbouring rows meet without a gap. Rows of 15.5
    // pixels from 0 become [0, 16) and [16, 31), so their heights can differ by one.
    return {ToGrid(yPx), ToGrid(yPx + font_->RowHeightPixels())};
}

void HeadlessSurface::FillInBand(int32_t left, int32_t right, int32_t top, int32_t bottom, Rgb color) {
    if (banded_) {
        // A row wholly outside the band ends with top at or beyond bottom, which is an empty
        // range.
        top = std::max(top, bandTop_);
        bottom = std::min(bottom, bandBottom_);
    }
    raster_.FillRect(left, top, right, bottom, color);
}

void HeadlessSurface::InkCell(int32_t left, int32_t right, int32_t top, int32_t bottom, Rgb ink) {
    // The margins keep neighbouring cells apart: [10, 18) x [20, 36) is inked as [10, 17) x [21,
    // 35). A cell one pixel wide or two high keeps its full extent, so it does not vanish.
    if (right - left >= 2) --right;
    if (bottom - top >= 3) { ++top; --bottom; }
    FillInBand(left, right, top, bottom, ink);
}

// The text begins with the row numbered firstRow, not with row 0; a negative firstRow counts as 0.
void HeadlessSurface::PrintFrom(const std::u16string& text, int32_t firstRow) {
    const double rowPx = font_->RowHeightPixels();
    const Rgb ink = ResolveColor(foreColor_);
    const float startY = currentY_;
    int64_t row = std::max(firstRow, 0);
    double yTw = currentY_;
    yTw += static_cast<double>(row) * (rowPx * twips_.perPixelY);  // the rows skipped, at once
    // CurrentX indents row 0 only; a print that starts further down begins at the left edge.
    double xPx = row == 0 ? currentX_ / twips_.perPixelX : 0;
    auto span = RowSpan(startY, row, yTw);
    const size_t n = text.size();
    for (size_t i = 0; i <= n; ++i) {
        // The end of the text counts as a line break, so even an empty text moves CurrentY down
        // one row. The extra ++i steps over the line feed, or past n to end the loop.
        if (i == n || (text[i] == u'\r' && i + 1 < n && text[i + 1] == u'\n')) {
            yTw += rowPx * twips_.perPixelY;  // the next row, at x = 0
            ++row;
            xPx = 0;
            ++i;
            span = RowSpan(startY, row, yTw);
            continue;
        }
        const double w = CharWidthPx(text, i);
        // Past the right edge only the painting is skipped; the scan goes on because a later line
        // break returns to x = 0. The second half of a surrogate pair has width 0 and so an empty
        // cell.
        if (text[i] != u' ' && xPx < raster_.Width())
            InkCell(ToGrid(xPx), ToGrid(xPx + w), span.first, span.second, ink);
        xPx += w;
    }
    currentX_ = 0;
    currentY_ = static_cast<float>(yTw);
}

void HeadlessSurface::PrintRuns(std::u16string_view text, const std::vector<host::PrintRun>& runs,
                                int32_t firstRow) {
    const double rowPx = font_->RowHeightPixels();
    const int64_t row = std::max(firstRow, 0);
    double yTw = currentY_;
    yTw += static_cast<double>(row) * (rowPx * twips_.perPixelY);  // the rows skipped, at once
    const auto [top, bottom] = RowSpan(currentY_, row, yTw);
    const int32_t stop = host::TabStop(static_cast<int32_t>(font_->AveCharWidthPixels()));
    double xPx = row == 0 ? currentX_ / twips_.perPixelX : 0;
    int32_t along = 0;  // whole pixels from the row's start: advances are whole pixels
    // The run's colours are resolved once when it starts, not per character.
    bool filled = false;
    Rgb ink = ResolveColor(foreColor_), fill = ink;
    size_t next = 0;  // the first run not yet started
    // Line breaks are not looked for here, so nothing can return to the left and the loop may stop
    // at the right edge.
    for (size_t i = 0; i < text.size() && xPx < raster_.Width(); ++i) {
        if (next < runs.size() && runs[next].start <= static_cast<int64_t>(i)) {
            // Runs must be sorted by start. When several have begun by i the last one wins: with
            // starts 0, 0 and 5, character 0 takes the second run.
            for (; next + 1 < runs.size() && runs[next + 1].start <= static_cast<int64_t>(i);) ++next;
            ink = ResolveColor(runs[next].fore);
            filled = runs[next].back != backColor_;
            if (filled) fill = ResolveColor(runs[next].back);
            ++next;
        }
        const bool tab = text[i] == u'\t';
        // Tab stops are counted from the row's own start, so an indent from CurrentX does not
        // shift them.
        const int32_t w = tab ? host::TabWidthAt(along, stop)
                              : static_cast<int32_t>(CharWidthPx(text, i));
        const int32_t l = ToGrid(xPx), r = ToGrid(xPx + w);
        if (filled) FillInBand(l, r, top, bottom, fill);
        if (!tab && text[i] != u' ') InkCell(l, r, top, bottom, ink);
        xPx += w;
        along = host::CheckedAdd(along, w);
    }
    currentX_ = 0;
    currentY_ = static_cast<float>(yTw + rowPx * twips_.perPixelY);
}

host::RowLayout HeadlessSurface::LayoutRow(std::u16string_view row) {
    ++rowsLaidOut_;
    host::RowLayout layout = ShapeRowPixels(*font_, row);
    host::ScaleLayout(layout, twips_.perPixelX);
    // The stamp is what lets PrintLayout tell whether the font has changed since this layout was
    // made.
    layout.glyphs = std::make_shared<FontStamp>(*font_);
    return layout;
}

void HeadlessSurface::PrintLayout(std::u16string_view text, const host::RowLayout& given,
                                  const std::vector<host::PrintRun>& runs, int32_t firstRow) {
    // A layout without glyphs, or with another type's, gives a null stamp and is treated as out of
    // date.
    const auto* stamp = dynamic_cast<const FontStamp*>(given.glyphs.get());
    const bool current = stamp && *stamp == FontStamp(*font_);
    host::RowLayout again;
    if (!current) again = LayoutRow(text);
    const host::RowLayout& layout = current ? given : again;
    const double rowPx = font_->RowHeightPixels();
    const int64_t row = std::max(firstRow, 0);
    double yTw = currentY_;
    yTw += static_cast<double>(row) * (rowPx * twips_.perPixelY);  // the rows skipped, at once
    const auto [top, bottom] = RowSpan(currentY_, row, yTw);
    const double startPx = row == 0 ? currentX_ / twips_.perPixelX : 0;
    for (const int32_t i : layout.visual) {
        const host::LaidCluster& c = layout.clusters[static_cast<size_t>(i)];
        // Layout edges are whole pixels in scale units: dividing gives them back exactly.
        const double leftPx = startPx + std::nearbyint(c.left / twips_.perPixelX);
        const double rightPx = startPx + std::nearbyint((c.left + c.advance) / twips_.perPixelX);
        if (leftPx >= raster_.Width()) continue;
        host::OleColor fore = foreColor_, back = backColor_;
        // Finds the first run starting after the cluster; the one before it applies. With starts
        // 0, 4 and 9, a cluster at 6 takes the run at 4. The lookup uses the logical position, so
        // colours follow the text even where it shows reversed. Before the first run the surface's
        // own colours hold.
        auto run = std::upper_bound(runs.begin(), runs.end(), c.start,
                                    [](int32_t u, const host::PrintRun& r) { return u < r.start; });
        if (run != runs.begin()) {
            fore = std::prev(run)->fore;
            back = std::prev(run)->back;
        }
        const int32_t l = ToGrid(leftPx), r = ToGrid(rightPx);
        const char16_t first = text[static_cast<size_t>(c.start)];
        if (back != backColor_) FillInBand(l, r, top, bottom, ResolveColor(back));
        if (first != u'\t' && first != u' ' && r > l) InkCell(l, r, top, bottom, ResolveColor(fore));
    }
    currentX_ = 0;
    currentY_ = static_cast<float>(yTw + rowPx * twips_.perPixelY);
}

// Adds plain advances without shaping or tab stops, so the result can differ from the width of a
// LayoutRow layout.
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
    // The last row has no line break after it, so it is compared here.
    return static_cast<float>(std::max(widest, row) * twips_.perPixelX);
}

float HeadlessSurface::AveCharWidth() {
    return static_cast<float>(font_->AveCharWidthPixels() * twips_.perPixelX);
}

float HeadlessSurface::TextHeight(const std::u16string& text) {
    double rows = 1;
    // Writing i + 1 < size, not i < size - 1, keeps an empty text from wrapping the unsigned size;
    // it counts as one row. A trailing line break adds a row.
    for (size_t i = 0; i + 1 < text.size(); ++i)
        if (text[i] == u'\r' && text[i + 1] == u'\n') ++rows, ++i;
    return static_cast<float>(rows * font_->RowHeightPixels() * twips_.perPixelY);
}

void HeadlessSurface::Resized() {
    raster_.Resize(std::min(twips_.ToPixelsX(width_), kMaxRasterSide),
                   std::min(twips_.ToPixelsY(height_), kMaxRasterSide), ResolveColor(backColor_));
}

}  // namespace ambrel::headless
