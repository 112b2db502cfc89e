// Coloured and tabbed lines on the Windows run time, read back from the real window:
// the coloured print of a line in the control's colours is the plain print's, fills
// cover their cells, and a drag over a tab inverts the cells up to its stop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/win32/Win32Rig.h"
#include "text/LineStyle.h"
#include "text/Palette.h"

namespace ambrel::test {
namespace {

std::u16string Sgr(const std::u16string& params) {
    return std::u16string(1, text::kEscape) + u"[" + params + u"m";
}

struct TabRig : Win32Rig {
    TabRig() : Win32Rig(320, 240) {}
    layout::LinePicture& Picture() { return AmbrelBoxProbe::PictureOf(*box); }
    // Pixels from the row's start to the end of text's units, a tab at its stop.
    int X(const std::u16string& text) {
        int32_t x = 0;
        const int32_t stop = Picture().TabStop();
        for (char16_t c : text)
            x += c == u'\t' ? stop - x % stop : Picture().Widths()[host.GetCodePage().CharToCode(c)];
        return host.Scale().PixelsX(x);
    }
    int RowPixels() { return host.Scale().PixelsY(Picture().LineHeight()); }
};

TEST(Win32TabsAndColours, ALineInTheControlsColoursPrintsAsItsVisibleTextDoes) {
    struct Case {
        std::u16string visible;
        std::u16string coloured;
    };
    const std::vector<Case> cases = {
        {u"error: cannot open\tfoo.c at\tApp.run(App.java:42) and more words",
         Sgr(u"31;44") + u"error:" + Sgr(u"0") + u" cannot open\t" + Sgr(u"44") + u"foo.c" + Sgr(u"39;49") +
             u" at\tApp.run(App.java:42) and more words"},
        // Kana and kanji the control's font lacks: each run is measured and printed in
        // the linked face, where the plain print puts it.
        {u"\u63A5\u7D9A: \u5931\u6557\u3057\u305F \u518D\u8A66 done",
         Sgr(u"31;44") + u"\u63A5\u7D9A:" + Sgr(u"0") + u" \u5931\u6557\u3057\u305F " + Sgr(u"44") +
             u"\u518D\u8A66" + Sgr(u"39;49") + u" done"},
    };
    for (const Case& c : cases) {
        TabRig rig;
        host::OleColor red = text::PaletteRgb(1), blue = text::PaletteRgb(4);
        rig.box->SetForeColor(red);
        rig.box->SetBackColor(blue);
        rig.box->AddLine(c.coloured);
        Pump();
        const Pixels coloured = rig.Screen();
        ASSERT_GT(coloured.CountNot(PixelColour(blue)), 0);
        rig.box->Clear();
        rig.box->AddLine(c.visible);
        Pump();
        EXPECT_TRUE(coloured == rig.Screen()) << std::string(c.visible.begin(), c.visible.end());
        EXPECT_TRUE(rig.callbacks.errors.empty());
    }
}

TEST(Win32TabsAndColours, RunsOfCharactersTheFontLacksInkWhereThePlainPrintDoes) {
    // Three colours over kana and kanji the control's font lacks: every run after the
    // first starts where the linked face's advances put it, so the ink is the plain
    // print's, pixel for pixel, whatever its colour.
    const std::u16string visible = u"\u63A5\u7D9A: \u5931\u6557\u3057\u305F \u518D\u8A66 done";
    const std::u16string coloured = Sgr(u"31") + u"\u63A5\u7D9A:" + Sgr(u"32") +
                                    u" \u5931\u6557\u3057\u305F " + Sgr(u"34") + u"\u518D\u8A66" + Sgr(u"0") +
                                    u" done";
    TabRig rig;
    const uint32_t back = PixelColour(rig.box->BackColor());
    rig.box->AddLine(coloured);
    Pump();
    const Pixels inColour = rig.Screen();
    rig.box->Clear();
    rig.box->AddLine(visible);
    Pump();
    const Pixels plain = rig.Screen();
    int differ = 0;
    for (int y = 0; y < plain.Height(); ++y)
        for (int x = 0; x < plain.Width(); ++x) differ += (plain.At(x, y) != back) != (inColour.At(x, y) != back);
    EXPECT_GT(plain.CountNot(back), 0);
    EXPECT_EQ(differ, 0);
    EXPECT_TRUE(rig.callbacks.errors.empty());
}

TEST(Win32TabsAndColours, AFillCoversItsCellsAndATabShowsTheBackground) {
    TabRig rig;
    rig.box->AddLine(Sgr(u"30;41") + u"err" + Sgr(u"0") + u"\tok");
    Pump();
    const Pixels screen = rig.Screen();
    const int bottom = screen.Height(), top = bottom - rig.RowPixels();
    const RECT err{0, top, rig.X(u"err"), bottom};
    const RECT tab{err.right, top, rig.X(u"err\t"), bottom};
    const uint32_t fill = PixelColour(text::PaletteRgb(1));
    const uint32_t back = PixelColour(rig.box->BackColor());
    int filled = 0;
    for (int y = 0; y < screen.Height(); ++y)
        for (int x = 0; x < screen.Width(); ++x) {
            const bool inErr = x >= err.left && x < err.right && y >= err.top && y < err.bottom;
            if (!inErr) {
                ASSERT_NE(screen.At(x, y), fill) << "pixel " << x << ", " << y;
            } else {
                filled += screen.At(x, y) == fill;
            }
        }
    // Most of the cells show the fill, the rest the black ink.
    EXPECT_GT(2 * filled, (err.right - err.left) * (err.bottom - err.top));
    EXPECT_EQ(screen.CountNot(back, tab), 0);
    EXPECT_GT(screen.CountNot(back, RECT{tab.right, top, rig.X(u"err\tok"), bottom}), 0);
}

TEST(Win32TabsAndColours, ADragOverATabInvertsTheCellsUpToItsStopAndRaisesTheTab) {
    TabRig rig;
    rig.box->AddLine(u"ab\tcd");
    Pump();
    const Pixels plain = rig.Screen();
    const int bottom = plain.Height(), top = bottom - rig.RowPixels(), y = bottom - rig.RowPixels() / 2;
    const int tabLeft = rig.X(u"ab"), stop = rig.X(u"ab\t"), cRight = rig.X(u"ab\tc");
    ASSERT_GT(stop - tabLeft, rig.X(u"c"));  // the tab is wider than a character
    rig.Mouse(WM_LBUTTONDOWN, (tabLeft + stop) / 2, y, MK_LBUTTON);
    rig.Mouse(WM_MOUSEMOVE, stop + 1, y, MK_LBUTTON);
    const Pixels dragging = rig.Screen();
    for (int py = 0; py < plain.Height(); ++py)
        for (int px = 0; px < plain.Width(); ++px) {
            const bool inside = px >= tabLeft && px < cRight && py >= top && py < bottom;
            ASSERT_EQ(dragging.At(px, py) != plain.At(px, py), inside) << "pixel " << px << ", " << py;
        }
    rig.Mouse(WM_LBUTTONUP, stop + 1, y, 0);
    ASSERT_EQ(rig.callbacks.selected.size(), 1u);
    EXPECT_EQ(rig.callbacks.selected[0], u"\tc");
    EXPECT_TRUE(rig.Screen() == plain);
}

}  // namespace
}  // namespace ambrel::test
