// The picture surfaces of the Windows run time. Both draw with GDI in their own
// standard font and colours; they differ in where the pixels live:
//   DisplaySurface  pctDisplay: a child window with its own device context (CS_OWNDC),
//                   no persistent image; what is drawn on it lasts until it is drawn over.
//   BufferSurface   pctBuffer: a memory device context holding a bitmap, the persistent
//                   image the drawing pass prints into and copies from.
// Geometry is kept in whole pixels and shown in twips, so a width reads back as the
// window system rounded it.
#pragma once
#include <windows.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/Surface.h"
#include "host/win32/GdiObjects.h"
#include "host/win32/OleStdFont.h"
#include "host/win32/PixelPlacement.h"
#include "host/win32/TwipScale.h"
#include "host/win32/UniscribeShaper.h"

namespace ambrel::win32 {

// OleTranslateColor, raising "invalid property value" for a value that names no colour.
COLORREF TranslateColor(host::OleColor c);

class GdiSurface : public PixelPlacement<host::Surface>, private host::TextShaper {
public:
    explicit GdiSurface(const TwipScale& scale);
    ~GdiSurface() override;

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
    int32_t PixelRow(float y) override { return scale_.PixelsY(y); }
    void MoveRows(int32_t dy) override;
    void BeginBand(int32_t top, int32_t bottom) override;
    void EndBand() override;
    float TextWidth(const std::u16string& text) override;
    float TextHeight(const std::u16string& text) override;
    float AveCharWidth() override;
    host::TextShaper* Shaper() override { return this; }
    bool LacksGlyph(char16_t c) override;
    bool LinksFonts() const override { return true; }

    host::OleColor ForeColor() const override { return fore_; }
    void SetForeColor(host::OleColor c) override;
    host::OleColor BackColor() const override { return back_; }
    void SetBackColor(host::OleColor c) override;
    host::StdFont& Font() override { return *font_; }

    host::DcHandle hDC() override { return reinterpret_cast<host::DcHandle>(Dc()); }
    virtual HDC Dc() const = 0;

protected:
    // Selects the DC's original font back and lets go of the held one: before every
    // change of the standard font, and first in each derived destructor, while its DC
    // is still there.
    void ReleaseFont();
    void SetBoundsPixels(const RECT& r) { bounds_ = r; }

private:
    // The system's engine (UniscribeShaper.h), behind Shaper().
    host::RowLayout LayoutRow(std::u16string_view row) override;
    void PrintLayout(std::u16string_view row, const host::RowLayout& layout,
                     const std::vector<host::PrintRun>& runs, int32_t firstRow) override;
    // Eight average character widths of the selected font (read with its row height).
    int32_t TabStopPixels() const;

    // Font linking: each stretch of s whose characters one face shows, with that face's
    // font selected into dc while take(from, to) runs (the standard font's for all of
    // ASCII). True when some stretch is in a fallback face; false (and take not called)
    // when the standard font shows all of s.
    template <typename Take>
    bool ForEachFace(HDC dc, std::u16string_view s, const Take& take);
    // TextOutW of s at x, y, each stretch in the face that shows it.
    void LinkedTextOut(HDC dc, int x, int y, std::u16string_view s);
    // The width of s in pixels, as LinkedTextOut advances over it.
    int LinkedWidth(HDC dc, std::u16string_view s);

    // The DC with the standard font's current GDI font selected. The font stays selected
    // between calls; it is selected again (and its row height read again) only when the
    // standard font hands out another handle or something else was selected through hDC.
    HDC FontDc();

    const std::shared_ptr<OleStdFont> font_;
    HFONT heldFont_ = nullptr;  // selected into Dc(); held with AddRefHfont if heldRef_
    bool heldRef_ = false;
    HGDIOBJ originalFont_ = nullptr;  // the DC's font before the first selection
    int rowPixels_ = 0;               // tmHeight of heldFont_ in this DC
    int aveCharPixels_ = 0;           // and its tmAveCharWidth
    std::vector<int> advances_;       // PrintRuns' scratch: the row's advances, in pixels
    host::OleColor fore_ = host::kSysButtonText;
    host::OleColor back_ = host::kSysButtonFace;
    float currentX_ = 0, currentY_ = 0;
    bool banded_ = false;  // a clipping rectangle of BeginBand is selected into Dc()
    UniscribeShaper shaper_;  // its faces derive from heldFont_
};

class DisplaySurface final : public GdiSurface {
public:
    // window: a child window of a class with CS_OWNDC; not owned.
    DisplaySurface(const TwipScale& scale, HWND window, const RECT& bounds);
    ~DisplaySurface() override;
    bool AutoRedraw() const override { return false; }
    HDC Dc() const override { return dc_; }

private:
    void ApplyBounds() override;
    HWND window_;
    HDC dc_;  // the window's own DC: valid for the window's life, released with it
};

class BufferSurface final : public GdiSurface {
public:
    BufferSurface(const TwipScale& scale, SIZE pixels);
    ~BufferSurface() override;
    bool AutoRedraw() const override { return true; }
    HDC Dc() const override { return dc_.Get(); }

private:
    void ApplyBounds() override;
    MemoryDc dc_;
    GdiObject<HBITMAP> bitmap_;  // selected into dc_ while it lives
    HGDIOBJ originalBitmap_ = nullptr;
    SIZE bitmapSize_{};
};

}  // namespace ambrel::win32
