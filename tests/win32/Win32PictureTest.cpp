// The picture test on the Windows run time: the same random steps on two controls on
// real forms side by side, one as it is and one whose every push takes the full pass;
// after every step their displays (read back from the window) and their buffers must
// be alike to the pixel. It runs with the system's grey anti-aliased text and with its
// ClearType text, so the fonts the steps put (raster and TrueType, bold, italic, large)
// are drawn both ways. Fewer and shorter sequences than headless: every step draws
// with GDI under Wine. No right or middle press (the About dialog would wait).
//   AMBREL_WIN32_PICTURE_SEQUENCES, _STEPS, _SEED (defaults 12, 40, 1).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "reliability/PictureRun.h"
#include "support/RunSize.h"
#include "win32/Win32StepDriver.h"

namespace ambrel::test {
namespace {

class Win32PictureDriver : public Win32StepDriver {
public:
    explicit Win32PictureDriver(int slot) : Win32StepDriver(460, 360) {
        SetWindowPos(rig_.form.Get(), HWND_TOP, 40 + slot * 500, 40, 0, 0,
                     SWP_NOSIZE | SWP_NOACTIVATE);
        Pump();
    }

    int TakeEventError() {
        rig_.callbacks.errors.clear();
        return 0;
    }
    std::vector<uint32_t> DisplayPixels() {
        PumpPastThumbRepaint(rig_.host);  // the thumb as a full pass leaves it
        return Flat(rig_.Screen());
    }
    std::vector<uint32_t> BufferPixels() {
        const auto dc = reinterpret_cast<HDC>(rig_.host.Buffer().hDC());
        const win32::TwipScale& s = rig_.host.Scale();
        return Flat(Pixels::Of(dc, s.PixelsX(rig_.host.Buffer().Width()), s.PixelsY(rig_.host.Buffer().Height())));
    }
    int DisplayWidth() { return rig_.Screen().Width(); }

private:
    static std::vector<uint32_t> Flat(const Pixels& p) {
        std::vector<uint32_t> v;
        v.reserve(static_cast<size_t>(p.Width()) * p.Height());
        for (int y = 0; y < p.Height(); ++y)
            for (int x = 0; x < p.Width(); ++x) v.push_back(p.At(x, y));
        return v;
    }
};

// The same with the keyboard focus and its cue on the control being drawn: each display
// is read with the focus (and the cue shown) on it, and the focus then goes back to the
// first control, so that one draws every step with its cue on the screen.
class Win32FocusedPictureDriver : public Win32PictureDriver {
public:
    explicit Win32FocusedPictureDriver(int slot) : Win32PictureDriver(slot) {
        if (slot == 0) home_ = rig_.Display();
    }
    ~Win32FocusedPictureDriver() {
        if (home_ == rig_.Display()) home_ = nullptr;
    }
    std::vector<uint32_t> DisplayPixels() {
        Focus(rig_.Display());
        if (rig_.host.FocusCueShown()) ++readsWithCue;  // not on a display too small for it
        std::vector<uint32_t> pixels = Win32PictureDriver::DisplayPixels();
        if (home_) Focus(home_);
        return pixels;
    }

private:
    // The focus, and a key that moves nothing so the cue shows also after a press.
    static void Focus(HWND display) {
        SetFocus(display);
        SendMessageW(display, WM_KEYDOWN, VK_SHIFT, 1);
        SendMessageW(display, WM_KEYUP, VK_SHIFT, 1 | (3u << 30));
        Pump();
    }
    static inline HWND home_ = nullptr;

public:
    static inline int64_t readsWithCue = 0;
};

// How text in a new TrueType font comes out: 0 plain, 1 grey levels, 2 coloured fringes.
int TextSmoothingSeen() {
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = 64;
    bi.bmiHeader.biHeight = -32;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ oldBitmap = SelectObject(dc, dib);
    HFONT font = CreateFontW(-20, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0,
                             DEFAULT_QUALITY, 0, L"Tahoma");
    HGDIOBJ oldFont = SelectObject(dc, font);
    PatBlt(dc, 0, 0, 64, 32, WHITENESS);
    SetBkMode(dc, TRANSPARENT);
    TextOutW(dc, 2, 2, L"Wav", 3);
    GdiFlush();
    int seen = 0;
    for (int i = 0; i < 64 * 32; ++i) {
        const uint32_t p = static_cast<const uint32_t*>(bits)[i] & 0xFFFFFF;
        const int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
        if (r != g || g != b) seen = 2;
        else if (seen == 0 && r != 0 && r != 255) seen = 1;
    }
    SelectObject(dc, oldFont);
    DeleteObject(font);
    SelectObject(dc, oldBitmap);
    DeleteObject(dib);
    DeleteDC(dc);
    return seen;
}

// Puts the system's text smoothing (type FE_FONTSMOOTHINGSTANDARD or ..CLEARTYPE) for
// the life of the object, without writing it to the user's profile.
class Smoothing {
public:
    explicit Smoothing(UINT type) {
        SystemParametersInfoW(SPI_GETFONTSMOOTHING, 0, &wasOn_, 0);
        SystemParametersInfoW(SPI_GETFONTSMOOTHINGTYPE, 0, &wasType_, 0);
        SystemParametersInfoW(SPI_GETFONTSMOOTHINGORIENTATION, 0, &wasOrientation_, 0);
        SystemParametersInfoW(SPI_SETFONTSMOOTHING, TRUE, nullptr, 0);
        SystemParametersInfoW(SPI_SETFONTSMOOTHINGORIENTATION, 0,
                              reinterpret_cast<void*>(uintptr_t{FE_FONTSMOOTHINGORIENTATIONRGB}), 0);
        SystemParametersInfoW(SPI_SETFONTSMOOTHINGTYPE, 0, reinterpret_cast<void*>(static_cast<uintptr_t>(type)), 0);
    }
    ~Smoothing() {
        SystemParametersInfoW(SPI_SETFONTSMOOTHINGTYPE, 0,
                              reinterpret_cast<void*>(static_cast<uintptr_t>(wasType_)), 0);
        SystemParametersInfoW(SPI_SETFONTSMOOTHINGORIENTATION, 0,
                              reinterpret_cast<void*>(static_cast<uintptr_t>(wasOrientation_)), 0);
        SystemParametersInfoW(SPI_SETFONTSMOOTHING, wasOn_, nullptr, 0);
    }

private:
    BOOL wasOn_ = FALSE;
    UINT wasType_ = 0;
    UINT wasOrientation_ = 0;
};

// Wine draws text smoothed with grey levels under either setting where its FreeType
// renders no subpixel coverage (as on the machines this was written on): the ClearType
// run then shows the grey picture, and says so.
template <typename Driver = Win32PictureDriver>
void RunPictures(UINT type, const char* what) {
    Smoothing smoothing(type);
    const int seen = TextSmoothingSeen();
    EXPECT_GE(seen, 1) << "the system did not smooth text with the " << what << " setting";
    std::printf("%s setting: text drawn with %s\n", what,
                seen == 2 ? "coloured fringes" : seen == 1 ? "grey levels" : "no smoothing");
    EXPECT_EQ(RunSized("AMBREL_WIN32_PICTURE", 12, 40,
                       std::string("picture test on the Windows run time, ") + what + " text",
                       [](const RunSize& size, int64_t& stepsRun) {
                           return picture::RunSequences<Driver>(size.seed, size.sequences,
                                                                size.steps, false, stepsRun);
                       }),
              "");
}

TEST(Win32Pictures, AfterEveryStepTheDisplayIsTheFullPassPictureWithGreySmoothing) {
    RunPictures(FE_FONTSMOOTHINGSTANDARD, "grey anti-aliased");
}

TEST(Win32Pictures, AfterEveryStepTheDisplayIsTheFullPassPictureWithClearType) {
    RunPictures(FE_FONTSMOOTHINGCLEARTYPE, "ClearType");
}

TEST(Win32Pictures, AfterEveryStepTheDisplayIsTheFullPassPictureWithTheFocusOnTheControl) {
    Win32FocusedPictureDriver::readsWithCue = 0;
    RunPictures<Win32FocusedPictureDriver>(FE_FONTSMOOTHINGSTANDARD, "grey anti-aliased, focused,");
    EXPECT_GT(Win32FocusedPictureDriver::readsWithCue, 100) << "the cue was on the displays compared";
}

}  // namespace
}  // namespace ambrel::test
