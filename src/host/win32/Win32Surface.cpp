#include "host/win32/Win32Surface.h"

#include <olectl.h>

#include <algorithm>
#include <vector>

#include "host/Errors.h"
#include "host/TabStops.h"

namespace ambrel::win32 {

namespace {

// The rows of a text: CR LF separates them; a lone CR or LF is an ordinary character.
std::vector<std::u16string_view> Rows(const std::u16string& text) {
    std::vector<std::u16string_view> rows;
    std::u16string_view rest(text);
    for (;;) {
        const size_t at = rest.find(u"\r\n");
        if (at == std::u16string_view::npos) break;
        rows.push_back(rest.substr(0, at));
        rest.remove_prefix(at + 2);
    }
    rows.push_back(rest);
    return rows;
}

const wchar_t* WideText(std::u16string_view s) { return reinterpret_cast<const wchar_t*>(s.data()); }

void Fill(HDC dc, const RECT& r, host::OleColor color) {
    GdiObject<HBRUSH> brush(CreateSolidBrush(TranslateColor(color)));
    FillRect(dc, &r, brush.Get());
}

}  // namespace

COLORREF TranslateColor(host::OleColor c) {
    if ((c & 0xFF000000u) == 0) return c;  // already 0x00BBGGRR: nothing to look up
    COLORREF rgb = 0;
    if (FAILED(OleTranslateColor(c, nullptr, &rgb))) host::RaiseInvalidPropertyValue();
    return rgb;
}

GdiSurface::GdiSurface(const TwipScale& scale)
    : PixelPlacement(scale), font_(OleStdFont::CreateDefault()) {
    font_->SetBeforeChange([this] { ReleaseFont(); });
}

GdiSurface::~GdiSurface() { font_->SetBeforeChange(nullptr); }

void GdiSurface::Cls() {
    EndBand();
    const RECT all{0, 0, Wide(), High()};
    Fill(Dc(), all, back_);
    currentX_ = currentY_ = 0;
}

HDC GdiSurface::FontDc() {
    const HDC dc = Dc();
    const HFONT want = font_->Handle();
    if (!want || (want == heldFont_ && GetCurrentObject(dc, OBJ_FONT) == want)) return dc;
    if (want == heldFont_) {  // selected away through hDC: the cached metrics still hold
        SelectObject(dc, want);
        return dc;
    }
    // Held before it is selected, so the font object cannot delete it while it is. A
    // held previous font is left only by a change that gave no notice: it is let go
    // once it is no longer selected.
    const bool ref = SUCCEEDED(font_->Font()->AddRefHfont(want));
    const HGDIOBJ previous = SelectObject(dc, want);
    if (!originalFont_) originalFont_ = previous;
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    rowPixels_ = tm.tmHeight;
    aveCharPixels_ = tm.tmAveCharWidth;
    if (heldRef_) font_->Font()->ReleaseHfont(heldFont_);
    heldFont_ = want;
    heldRef_ = ref;
    return dc;
}

void GdiSurface::ReleaseFont() {
    shaper_.Forget();
    if (originalFont_) SelectObject(Dc(), originalFont_);
    if (heldRef_) font_->Font()->ReleaseHfont(heldFont_);
    heldFont_ = nullptr;
    heldRef_ = false;
    originalFont_ = nullptr;
}

void GdiSurface::PrintFrom(const std::u16string& text, int32_t firstRow) {
    const HDC dc = FontDc();
    SetTextColor(dc, TranslateColor(fore_));
    SetBkMode(dc, TRANSPARENT);
    SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
    // Rows are one text height apart in pixels, so a row lands exactly where the
    // control's measured row height (in whole twips of whole pixels) puts it.
    const int64_t skipped = std::max(firstRow, 0);
    int x = skipped == 0 ? scale_.PixelsX(currentX_) : 0;
    int64_t y = scale_.PixelsY(currentY_) + skipped * rowPixels_;
    const auto rows = Rows(text);
    for (const auto row : rows) {
        // Past the range of a device coordinate nothing can show.
        if (y > -(int64_t{1} << 27) && y < (int64_t{1} << 27))
            LinkedTextOut(dc, x, static_cast<int>(y), row);
        x = 0;
        y += rowPixels_;
    }
    currentX_ = 0;
    const auto advanced = static_cast<size_t>(skipped) + rows.size();
    currentY_ = static_cast<float>(currentY_ + advanced * scale_.TwipsY(rowPixels_));
}

void GdiSurface::PrintRuns(std::u16string_view text, const std::vector<host::PrintRun>& runs,
                           int32_t firstRow) {
    const HDC dc = FontDc();
    SetBkMode(dc, TRANSPARENT);
    SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
    const int32_t stop = TabStopPixels();
    const int64_t skipped = std::max(firstRow, 0);
    const int start = skipped == 0 ? scale_.PixelsX(currentX_) : 0;
    const int64_t y = scale_.PixelsY(currentY_) + skipped * rowPixels_;
    // Past the range of a device coordinate nothing can show.
    if (y > -(int64_t{1} << 27) && y < (int64_t{1} << 27)) {
        const int top = static_cast<int>(y);
        int x = start;
        host::OleColor fore = fore_, back = back_;
        size_t next = 0;  // the first run not yet started
        auto colourAt = [&](size_t i) {
            for (; next < runs.size() && runs[next].start <= static_cast<int64_t>(i); ++next) {
                fore = runs[next].fore;
                back = runs[next].back;
            }
        };
        // The advance of the row's first n units: asked of GDI once per row, and only
        // when a stretch has to be followed by another or filled. A stretch never holds
        // a tab and advances are additive, so a stretch's width is the difference of
        // two of them, exactly what its own extent would be.
        bool measured = false;
        auto advanceTo = [&](size_t n) -> int {
            if (n == 0) return 0;
            if (!measured) {
                advances_.resize(text.size());
                SIZE size{};
                const bool linked = ForEachFace(dc, text, [&](size_t from, size_t to) {
                    const int before = from == 0 ? 0 : advances_[from - 1];
                    GetTextExtentExPointW(dc, WideText(text.substr(from, to - from)),
                                          static_cast<int>(to - from), 0, nullptr,
                                          advances_.data() + from, &size);
                    for (size_t k = from; k < to; ++k) advances_[k] += before;
                });
                if (!linked)
                    GetTextExtentExPointW(dc, WideText(text), static_cast<int>(text.size()), 0,
                                          nullptr, advances_.data(), &size);
                measured = true;
            }
            return advances_[n - 1];
        };
        bool inked = false;
        host::OleColor inkedFore = 0;
        for (size_t i = 0; i < text.size();) {
            colourAt(i);
            const host::OleColor segmentFore = fore, segmentBack = back;
            const bool tab = text[i] == u'\t';
            size_t end = i + 1;
            // One TextOut for the longest stretch in one pair of colours up to a tab,
            // so a row in one colour prints as PrintFrom prints it.
            if (!tab) {
                for (; end < text.size() && text[end] != u'\t'; ++end) {
                    colourAt(end);
                    if (fore != segmentFore || back != segmentBack) break;
                }
            }
            const bool filled = segmentBack != back_;
            const bool last = end == text.size();
            int width = 0;
            if (tab)
                width = host::TabWidthAt(x - start, stop);
            else if (filled || !last)
                width = advanceTo(end) - advanceTo(i);
            if (filled) Fill(dc, RECT{x, top, x + width, top + rowPixels_}, segmentBack);
            if (!tab) {
                if (!inked || segmentFore != inkedFore) SetTextColor(dc, TranslateColor(segmentFore));
                inked = true;
                inkedFore = segmentFore;
                LinkedTextOut(dc, x, top, text.substr(i, end - i));
            }
            x += width;
            i = end;
        }
    }
    currentX_ = 0;
    currentY_ = static_cast<float>(currentY_ + (skipped + 1) * scale_.TwipsY(rowPixels_));
}

int32_t GdiSurface::TabStopPixels() const { return host::TabStop(aveCharPixels_); }

host::RowLayout GdiSurface::LayoutRow(std::u16string_view row) {
    const HDC dc = FontDc();
    return shaper_.Layout(dc, heldFont_, row, TabStopPixels(), scale_.twipsPerPixelX);
}

void GdiSurface::PrintLayout(std::u16string_view row, const host::RowLayout& layout,
                             const std::vector<host::PrintRun>& runs, int32_t firstRow) {
    const HDC dc = FontDc();
    const int64_t skipped = std::max(firstRow, 0);
    const int x = skipped == 0 ? scale_.PixelsX(currentX_) : 0;
    const int64_t y = scale_.PixelsY(currentY_) + skipped * rowPixels_;
    // Past the range of a device coordinate nothing can show.
    if (y > -(int64_t{1} << 27) && y < (int64_t{1} << 27))
        shaper_.Print(dc, heldFont_, row, layout, runs, x, static_cast<int>(y), rowPixels_, fore_,
                      back_, TabStopPixels(), scale_.twipsPerPixelX);
    currentX_ = 0;
    currentY_ = static_cast<float>(currentY_ + (skipped + 1) * scale_.TwipsY(rowPixels_));
}

int32_t GdiSurface::RowPixels() {
    FontDc();
    return rowPixels_ > 0 ? rowPixels_ : 0;
}

void GdiSurface::MoveRows(int32_t dy) {
    const int64_t shift = dy < 0 ? -static_cast<int64_t>(dy) : dy;
    if (shift == 0 || shift >= High()) return;
    const int height = High() - static_cast<int>(shift);
    const HDC dc = Dc();
    if (dy > 0)
        BitBlt(dc, 0, 0, Wide(), height, dc, 0, static_cast<int>(shift), SRCCOPY);
    else
        BitBlt(dc, 0, static_cast<int>(shift), Wide(), height, dc, 0, 0, SRCCOPY);
}

void GdiSurface::BeginBand(int32_t top, int32_t bottom) {
    const HDC dc = Dc();
    const RECT band{0, top, Wide(), bottom};
    SelectClipRgn(dc, nullptr);
    Fill(dc, band, back_);
    IntersectClipRect(dc, band.left, band.top, band.right, band.bottom);
    banded_ = true;
}

void GdiSurface::EndBand() {
    if (banded_) SelectClipRgn(Dc(), nullptr);
    banded_ = false;
}

bool GdiSurface::LacksGlyph(char16_t c) {
    const HDC dc = FontDc();
    WORD glyph = 0;
    const WCHAR one = static_cast<WCHAR>(c);
    // GDI_ERROR (no answer) counts as having it: the width path is kept.
    if (GetGlyphIndicesW(dc, &one, 1, &glyph, GGI_MARK_NONEXISTING_GLYPHS) != 1) return false;
    return glyph == 0xFFFF;
}

float GdiSurface::TextWidth(const std::u16string& text) {
    const HDC dc = FontDc();
    int widest = 0;
    for (const auto row : Rows(text)) widest = std::max(widest, LinkedWidth(dc, row));
    return scale_.TwipsX(widest);
}

template <typename Take>
bool GdiSurface::ForEachFace(HDC dc, std::u16string_view s, const Take& take) {
    const auto faceAt = [&](size_t i) {
        const char16_t c = s[i];
        return c < 0x80 || (c >= 0xD800 && c <= 0xDFFF) ? 0 : shaper_.FaceFor(dc, heldFont_, c);
    };
    size_t i = 0;
    while (i < s.size() && faceAt(i) == 0) ++i;
    if (i == s.size()) return false;
    if (i > 0) take(0, i);  // in the standard font, already selected
    for (size_t from = i; from < s.size();) {
        const int face = faceAt(from);
        size_t to = from + 1;
        while (to < s.size() && faceAt(to) == face) ++to;
        const HGDIOBJ previous = face == 0 ? nullptr : SelectObject(dc, shaper_.FontOfFace(face));
        take(from, to);
        if (previous) SelectObject(dc, previous);
        from = to;
    }
    return true;
}

void GdiSurface::LinkedTextOut(HDC dc, int x, int y, std::u16string_view s) {
    const bool linked = ForEachFace(dc, s, [&](size_t from, size_t to) {
        const std::u16string_view part = s.substr(from, to - from);
        TextOutW(dc, x, y, WideText(part), static_cast<int>(part.size()));
        SIZE size{};
        GetTextExtentPoint32W(dc, WideText(part), static_cast<int>(part.size()), &size);
        x += size.cx;
    });
    if (!linked) TextOutW(dc, x, y, WideText(s), static_cast<int>(s.size()));
}

int GdiSurface::LinkedWidth(HDC dc, std::u16string_view s) {
    int width = 0;
    const bool linked = ForEachFace(dc, s, [&](size_t from, size_t to) {
        SIZE size{};
        GetTextExtentPoint32W(dc, WideText(s.substr(from, to - from)), static_cast<int>(to - from), &size);
        width += size.cx;
    });
    if (linked) return width;
    SIZE size{};
    GetTextExtentPoint32W(dc, WideText(s), static_cast<int>(s.size()), &size);
    return size.cx;
}

float GdiSurface::AveCharWidth() {
    FontDc();
    return scale_.TwipsX(aveCharPixels_);
}

float GdiSurface::TextHeight(const std::u16string& text) {
    FontDc();
    return scale_.TwipsY(static_cast<int>(Rows(text).size() * rowPixels_));
}

void GdiSurface::SetForeColor(host::OleColor c) {
    TranslateColor(c);
    fore_ = c;
}

void GdiSurface::SetBackColor(host::OleColor c) {
    TranslateColor(c);
    back_ = c;
}

DisplaySurface::DisplaySurface(const TwipScale& scale, HWND window, const RECT& bounds)
    : GdiSurface(scale), window_(window), dc_(GetDC(window)) {
    SetBoundsPixels(bounds);
    ApplyBounds();
}

DisplaySurface::~DisplaySurface() {
    ReleaseFont();  // the own DC lives on with the window: it must not keep our font
    ReleaseDC(window_, dc_);
}

void DisplaySurface::ApplyBounds() {
    MoveWindow(window_, bounds_.left, bounds_.top, Wide(), High(), TRUE);
}

BufferSurface::BufferSurface(const TwipScale& scale, SIZE pixels) : GdiSurface(scale) {
    SetBoundsPixels(RECT{0, 0, pixels.cx, pixels.cy});
    ApplyBounds();
}

BufferSurface::~BufferSurface() {
    ReleaseFont();
    if (originalBitmap_) SelectObject(dc_.Get(), originalBitmap_);
}

void BufferSurface::ApplyBounds() {
    const SIZE want{Wide(), High()};
    if (bitmap_ && want.cx == bitmapSize_.cx && want.cy == bitmapSize_.cy) return;
    // A bitmap of the new size, in the screen's format, keeping the picture it overlaps.
    HDC screen = GetDC(nullptr);
    GdiObject<HBITMAP> fresh(
        CreateCompatibleBitmap(screen, std::max<LONG>(want.cx, 1), std::max<LONG>(want.cy, 1)));
    ReleaseDC(nullptr, screen);
    if (!fresh) throw host::RuntimeError(host::ErrorNumber::OutOfMemory, "Out of memory");
    MemoryDc copy;
    {
        SelectScope into(copy.Get(), fresh.Get());
        Fill(copy.Get(), RECT{0, 0, want.cx, want.cy}, BackColor());
        if (bitmap_)
            BitBlt(copy.Get(), 0, 0, std::min(want.cx, bitmapSize_.cx),
                   std::min(want.cy, bitmapSize_.cy), dc_.Get(), 0, 0, SRCCOPY);
    }
    HGDIOBJ previous = SelectObject(dc_.Get(), fresh.Get());
    if (!originalBitmap_) originalBitmap_ = previous;
    bitmap_ = std::move(fresh);  // the old bitmap is no longer selected: deleted here
    bitmapSize_ = want;
}

}  // namespace ambrel::win32
