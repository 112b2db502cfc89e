// A picture surface of the run time (pctBuffer, pctDisplay). Coordinates and sizes are
// in the control's scale units (twips): the control and both surfaces share one scale.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/Color.h"
#include "host/Gdi.h"
#include "host/Placed.h"
#include "host/PrintRun.h"
#include "host/StdFont.h"
#include "host/TextLayout.h"

namespace ambrel::host {

class Surface : public Placed {
public:
    virtual ~Surface() = default;

    // Fills the surface (its persistent image, when it has one) with BackColor and
    // puts the print position at (0, 0).
    virtual void Cls() = 0;
    virtual float CurrentX() const = 0;
    virtual void SetCurrentX(float x) = 0;
    virtual float CurrentY() const = 0;
    virtual void SetCurrentY(float y) = 0;
    // Prints text at (CurrentX, CurrentY) in Font and ForeColor; every CR LF starts a
    // new row at x = 0, one TextHeight lower. Rows outside the surface are clipped.
    virtual void Print(const std::u16string& text) = 0;
    // Prints text as rows firstRow, firstRow + 1, ... of a Print at (CurrentX, CurrentY):
    // its first row lands on the pixel row that row firstRow of that Print would use (at
    // x = 0 unless firstRow is 0), every later row one row lower. Print(text) is
    // PrintFrom(text, 0); a caller that prints only the rows of a tall text that can
    // show passes how many rows it leaves out above.
    virtual void PrintFrom(const std::u16string& text, int32_t firstRow) = 0;
    // Prints one row (no CR LF in it) where PrintFrom(row, firstRow) would, in the
    // colours of its runs (starts ascending, counted in code units of row); the units
    // before the first run's start print in ForeColor. A run whose back differs from
    // BackColor fills its characters' cells, the row's height by their advances. A tab
    // prints nothing and advances to the next tab stop (every eight AveCharWidth from
    // where the row starts), a whole stop when it starts on one. Then CurrentX is 0 and
    // CurrentY one row below the printed one.
    virtual void PrintRuns(std::u16string_view row, const std::vector<PrintRun>& runs,
                           int32_t firstRow) = 0;
    // The whole number of pixels from one printed row to the next in the current font,
    // the same for every row of every Print; 0 when rows do not lie a whole number of
    // pixels apart.
    virtual int32_t RowPixels() = 0;
    // The pixel row where a Print at CurrentY = y puts the top of its first row.
    virtual int32_t PixelRow(float y) = 0;
    // Moves the image dy pixel rows up (down when dy is negative), all of its width: an
    // overlapping copy within the surface. The rows it uncovers keep what they held.
    virtual void MoveRows(int32_t dy) = 0;
    // Fills the pixel rows [top, bottom) with BackColor and confines printing to them
    // until EndBand (or Cls).
    virtual void BeginBand(int32_t top, int32_t bottom) = 0;
    virtual void EndBand() = 0;
    virtual float TextWidth(const std::u16string& text) = 0;
    virtual float TextHeight(const std::u16string& text) = 0;
    // The current font's average character width, a whole number of pixels: eight of
    // them make a tab stop.
    virtual float AveCharWidth() = 0;
    // The run time's text engine for this surface's font and pixels (owned by the
    // surface); null where the surface has none, and a caller keeps the width path.
    virtual TextShaper* Shaper() { return nullptr; }
    // The current font has no glyph for c, a character of the basic plane: printed
    // alone it shows as the font's missing-glyph box. Unless the surface links fonts, a
    // line holding one is laid out by Shaper(), whose fallback finds a face that has it.
    // False where unknown.
    virtual bool LacksGlyph(char16_t /*c*/) { return false; }
    // True when TextWidth, Print, PrintFrom and PrintRuns measure and show a character
    // of the basic plane the font lacks in a fallback face that has it (font linking):
    // simple text then keeps the width path whatever its characters.
    virtual bool LinksFonts() const { return false; }

    virtual OleColor ForeColor() const = 0;
    virtual void SetForeColor(OleColor c) = 0;
    virtual OleColor BackColor() const = 0;
    virtual void SetBackColor(OleColor c) = 0;

    // The surface's own font object (never shared with another holder).
    virtual StdFont& Font() = 0;

    virtual bool AutoRedraw() const = 0;
    // The device context to copy from (persistent image) or draw on (screen).
    virtual DcHandle hDC() = 0;
};

}  // namespace ambrel::host
