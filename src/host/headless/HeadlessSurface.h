// A picture surface of the headless run time, drawing into a HeadlessRaster.
//
// Text is painted as glyph cells: every character other than a space fills its cell
// (its advance by the font's row height, less the cell's right column and its top
// and bottom rows where the cell is large enough) in ForeColor, so a test can read back
// where each character landed.
#pragma once
#include <memory>
#include <utility>

#include "host/Surface.h"
#include "host/headless/HeadlessFont.h"
#include "host/headless/HeadlessRaster.h"
#include "host/headless/SnappedPlacement.h"
#include "host/headless/Twips.h"

namespace ambrel::headless {

class HeadlessGdi;

class HeadlessSurface final : public SnappedPlacement<host::Surface>, private host::TextShaper {
public:
    // Registers its image with gdi (which must outlive it) so hDC resolves to it.
    HeadlessSurface(HeadlessGdi& gdi, const Twips& twips, bool autoRedraw);
    ~HeadlessSurface() override;

    void Cls() override;
    float CurrentX() const override { return currentX_; }
    void SetCurrentX(float x) override { currentX_ = x; }
    float CurrentY() const override { return currentY_; }
    void SetCurrentY(float y) override { currentY_ = y; }
    void Print(const std::u16string& text) override { PrintFrom(text, 0); }
    void PrintFrom(const std::u16string& text, int32_t firstRow) override;
    void PrintRuns(std::u16string_view row, const std::vector<host::PrintRun>& runs,
                   int32_t firstRow) override;
    int32_t RowPixels() override;
    int32_t PixelRow(float y) override;
    void MoveRows(int32_t dy) override { raster_.MoveRows(dy); }
    void BeginBand(int32_t top, int32_t bottom) override;
    void EndBand() override { banded_ = false; }
    float TextWidth(const std::u16string& text) override;
    float TextHeight(const std::u16string& text) override;
    float AveCharWidth() override;
    host::TextShaper* Shaper() override { return this; }
    // Every headless font lacks the symbols and dingbats (U+2600-27BF), so the core's
    // choice of the engine for such a line can be tested.
    bool LacksGlyph(char16_t c) override { return c >= 0x2600 && c <= 0x27BF; }

    host::OleColor ForeColor() const override { return foreColor_; }
    void SetForeColor(host::OleColor c) override { foreColor_ = c; }
    host::OleColor BackColor() const override { return backColor_; }
    void SetBackColor(host::OleColor c) override { backColor_ = c; }

    host::StdFont& Font() override { return *font_; }
    host::HeadlessFont& GlyphFont() { return *font_; }

    bool AutoRedraw() const override { return autoRedraw_; }
    host::DcHandle hDC() override { return dc_; }

    // For tests: the rows its engine has laid out so far.
    int64_t RowsLaidOut() const { return rowsLaidOut_; }

    HeadlessRaster& Raster() { return raster_; }
    const HeadlessRaster& Raster() const { return raster_; }

private:
    // The table-driven engine of HeadlessShaper.h, behind Shaper().
    host::RowLayout LayoutRow(std::u16string_view row) override;
    void PrintLayout(std::u16string_view row, const host::RowLayout& layout,
                     const std::vector<host::PrintRun>& runs, int32_t firstRow) override;

    // The advance of code unit i of text: a surrogate pair's on its first unit, 0 on
    // its second.
    float CharWidthPx(std::u16string_view text, size_t i) const;
    // The pixel rows [top, bottom) of row `row` of a Print that started at CurrentY =
    // startY, the row's top lying yTw twips down.
    std::pair<int32_t, int32_t> RowSpan(float startY, int64_t row, double yTw);
    // Fills the glyph cell [left, right) of the row [top, bottom), less its margins.
    void InkCell(int32_t left, int32_t right, int32_t top, int32_t bottom, Rgb ink);
    // Fills [left, right) x [top, bottom) within the band, when there is one.
    void FillInBand(int32_t left, int32_t right, int32_t top, int32_t bottom, Rgb color);
    void Resized() override;  // the raster to the new size

    HeadlessGdi& gdi_;
    std::shared_ptr<host::HeadlessFont> font_;
    HeadlessRaster raster_;
    host::DcHandle dc_;
    float currentX_ = 0, currentY_ = 0;
    host::OleColor foreColor_ = host::kSysButtonText;
    host::OleColor backColor_ = host::kSysButtonFace;
    bool autoRedraw_;
    bool banded_ = false;  // printing confined to the pixel rows [bandTop_, bandBottom_)
    int32_t bandTop_ = 0, bandBottom_ = 0;
    int64_t rowsLaidOut_ = 0;
};

}  // namespace ambrel::headless
