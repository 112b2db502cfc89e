#include <gtest/gtest.h>

#include "support/ControlRig.h"
#include "host/headless/HeadlessHost.h"

using namespace ambrel;
using namespace ambrel::headless;

namespace {

TEST(Windows1252, ConvertsBothWaysAndTurnsUnrepresentableCharactersIntoQuestionMarks) {
    Windows1252 cp;
    struct Case {
        char16_t c;
        int32_t code;
    };
    for (Case k : {Case{u'A', 65}, {u'\0', 0}, {u'\x00E9', 0xE9}, {u'\x20AC', 0x80},
                   {u'\x0178', 0x9F}, {u'\x2122', 0x99}, {u'\x0081', 0x81}}) {
        EXPECT_EQ(cp.CharToCode(k.c), k.code) << int(k.c);
        EXPECT_EQ(cp.CodeToChar(k.code), k.c) << k.code;
    }
    // 63 is the question mark. U+0080 belongs here although U+0081 converts to itself, because
    // code 0x80 is already the euro sign's.
    for (char16_t c : {u'\x4E00', u'\xD800', u'\x0080', u'\xFFFF', u'\x0132'})
        EXPECT_EQ(cp.CharToCode(c), 63) << int(c);
    // Latin letters with a mark the code page lacks fit to their base letter.
    EXPECT_EQ(cp.CharToCode(u'\x0100'), 'A');
    EXPECT_EQ(cp.CharToCode(u'\x014D'), 'o');
    EXPECT_EQ(cp.CharToCode(u'\x0142'), 'l');
    for (int32_t code = 0; code <= 255; ++code) EXPECT_EQ(cp.CharToCode(cp.CodeToChar(code)), code);
    EXPECT_EQ(test::ErrorOf([&] { cp.CodeToChar(256); }), 5);
}

// At 10 by 20 twips a pixel, the 400 by 600 twip surface is 40 by 30 pixels: ten cells across and
// five rows down.
struct Surface : ::testing::Test {
    HeadlessHost host{[] {
        HeadlessOptions o;
        o.twipsPerPixelX = 10;
        o.twipsPerPixelY = 20;
        return o;
    }()};
    HeadlessSurface& s = host.BufferSurface();
    void SetUp() override {
        host.SetFontMetrics(test::SameWidths(4), 6);  // 40 x 120 twips per cell
        s.SetWidth(400);
        s.SetHeight(600);
        s.SetForeColor(0x0000FF);
        s.SetBackColor(0xFFFFFF);
        // Cls comes last because it fills with the back colour set just before.
        s.Cls();
    }
    // 'x' where a glyph cell's inside holds ink, per cell of row `row` (0 at the top).
    std::string Cells(int row) {
        std::string out;
        // Sampling starts at column 1 and steps by the cell width of 4, which keeps it off the
        // background column at each cell's right.
        for (int x = 1; x < s.Raster().Width(); x += 4)
            out += s.Raster().Pixel(x, row * 6 + 2) == 0x0000FFu ? 'x' : '.';
        return out;
    }
};

TEST_F(Surface, MeasuresTextInTwipsWithRowsSplitAtCrLf) {
    EXPECT_FLOAT_EQ(s.TextWidth(u"abc"), 120);
    // The widest row counts: four characters of 40 twips, not the sum of both rows.
    EXPECT_FLOAT_EQ(s.TextWidth(u"ab\r\nabcd\r\n"), 160);
    EXPECT_FLOAT_EQ(s.TextHeight(u"Z"), 120);
    EXPECT_FLOAT_EQ(s.TextHeight(u"a\r\nb\r\nc"), 360);
    EXPECT_FLOAT_EQ(s.TextHeight(u"a\rb\nc"), 120);
}

TEST_F(Surface, PrintPaintsGlyphCellsAndStartsEachCrLfRowAtTheLeftEdge) {
    s.SetCurrentX(40);  // one cell in
    s.SetCurrentY(120);
    s.Print(u"a b\r\ncd\re\nf");
    EXPECT_EQ(Cells(0), "..........");
    EXPECT_EQ(Cells(1), ".x.x......");
    EXPECT_EQ(Cells(2), "xxxxxx....");  // lone CR and LF are characters
    EXPECT_FLOAT_EQ(s.CurrentX(), 0);
    // Two rows were printed from 120, so the position ends at 120 + 2 * 120.
    EXPECT_FLOAT_EQ(s.CurrentY(), 360);
    // A cell keeps its right column and its top and bottom rows in the background, so
    // neighbouring glyphs stay apart.
    EXPECT_EQ(s.Raster().Pixel(3, 12), 0xFFFFFFu);
    EXPECT_EQ(s.Raster().Pixel(0, 12), 0xFFFFFFu);
    EXPECT_EQ(s.Raster().Pixel(0, 13), 0x0000FFu);
}

TEST_F(Surface, RowsOutsideTheSurfaceAreClippedAndClsFillsWithTheBackColour) {
    s.SetCurrentY(-120);
    // Starting at -120 puts "hidden" above the surface and "shown" on row 0. Five line ends later
    // "below" starts at 600 twips, just past the bottom.
    s.Print(u"hidden\r\nshown\r\n\r\n\r\n\r\n\r\nbelow");
    EXPECT_EQ(Cells(0), "xxxxx.....");
    s.SetCurrentX(350);  // partly past the right edge
    s.SetCurrentY(0);
    s.Print(u"ww");
    // 350 twips is pixel 35, so the first w has ink in columns 35 to 37 and only the second is cut
    // off.
    EXPECT_EQ(s.Raster().Pixel(37, 2), 0x0000FFu);
    s.SetBackColor(host::kSysButtonFace);
    s.Cls();
    for (Rgb p : s.Raster().Pixels()) ASSERT_EQ(p, kButtonFaceRgb);
    s.SetForeColor(host::kSysButtonText);
    s.Print(u"a");
    // The last Print left the position a row lower; ink in row 0 shows that Cls also moved it back
    // to the top left.
    EXPECT_EQ(s.Raster().Pixel(1, 2), kButtonTextRgb);
}

TEST(HeadlessGdi, BitBltCopiesAClippedBlockBetweenRegisteredRasters) {
    HeadlessGdi gdi;
    HeadlessRaster a, b;
    a.Resize(4, 3, 1);
    b.Resize(3, 3, 0);
    a.SetPixel(0, 0, 7);
    a.SetPixel(3, 2, 9);
    const host::DcHandle da = gdi.RegisterRaster(a), db = gdi.RegisterRaster(b);
    // The target starts at -1, so column 0 of b takes column 1 of a, and b's (2, 2) takes the 9
    // from (3, 2).
    gdi.BitBlt(db, -1, 0, 100, 100, da, 0, 0, host::kSrcCopy);  // far too large
    EXPECT_EQ(b.Pixel(0, 0), 1u);  // from (1, 0)
    EXPECT_EQ(b.Pixel(2, 2), 9u);
    gdi.BitBlt(db, 0, 0, 3, 3, da, 0, 0, 0x00550009);  // not a copy: ignored
    EXPECT_EQ(b.Pixel(2, 2), 9u);
    gdi.UnregisterRaster(da);
    gdi.BitBlt(db, 0, 0, 3, 3, da, 0, 0, host::kSrcCopy);  // a stale handle: ignored
    EXPECT_EQ(b.Pixel(2, 2), 9u);
    // The two ignored calls count as well.
    EXPECT_EQ(gdi.BlitCount(), 3);
}

TEST(HeadlessHost, ConvertsBetweenTwipsAndPixelsPerAxisAndRecordsHandlerErrors) {
    HeadlessOptions o;
    o.twipsPerPixelX = 12;
    HeadlessHost host(o);
    EXPECT_FLOAT_EQ(host.ScaleX(240, 1, 3), 20);
    // Only the X axis was changed; Y keeps 15 twips a pixel, so 240 twips make 16 pixels.
    EXPECT_FLOAT_EQ(host.ScaleY(240, 1, 3), 16);
    EXPECT_FLOAT_EQ(host.ScaleX(17, 3, 1), 204);
    EXPECT_FLOAT_EQ(host.ScaleY(1, 5, 1), 1440);
    EXPECT_EQ(host.ScaleMode(), 1);

    // Each failing handler raises a different number, so the recorded list shows both which ones
    // ran and in what order.
    struct Failing final : host::ControlEvents {
        void Resize() override { host::RaiseOverflow(); }
        void DisplayPaint() override { host::RaiseSubscriptOutOfRange(); }
        void DisplayMouseDown(int16_t, int16_t, float&, float&) override {}
        void DisplayMouseMove(int16_t, int16_t, float&, float&) override {}
        void DisplayMouseUp(int16_t, int16_t, float&, float&) override {}
        void VPosChange() override { host::RaiseTypeMismatch(); }
        void MouseWheel(int32_t, int32_t) override {}
        bool KeyDown(int16_t, int16_t) override { return false; }
    } failing;
    host.SetEvents(&failing);
    host.DeliverResize(100, 50);
    host.DeliverPaint();
    // The range is widened first, as a value outside it would be refused. This put adds no error
    // of its own, which the count of three confirms.
    host.VPos().SetMax(5);
    host.VPos().SetValue(3);  // Change from code goes to the sink too
    ASSERT_EQ(host.Errors().size(), 3u);
    EXPECT_EQ(static_cast<int>(host.Errors()[0].Number()), 6);
    EXPECT_EQ(static_cast<int>(host.Errors()[1].Number()), 9);
    EXPECT_EQ(static_cast<int>(host.Errors()[2].Number()), 13);
    // The new size stands even though the Resize handler failed.
    EXPECT_FLOAT_EQ(host.ScaleWidth(), 100);
    // The sink is destroyed before the host, being declared later, so it is detached first.
    host.SetEvents(nullptr);
}

TEST(HeadlessScrollBar, RefusesAValuePutOutsideTheRangeAndLetsTheUserMoveOnlyWithinIt) {
    HeadlessHost host;
    auto& bar = host.ScrollBar();
    bar.SetMin(1);
    bar.SetMax(10);
    bar.SetValue(4);
    EXPECT_EQ(test::ErrorOf([&] { bar.SetValue(11); }), 380);
    EXPECT_EQ(bar.Value(), 4);
    // A user's move beyond the range stops at the nearer end, here 1, where a put from code raises
    // error 380 and leaves the value alone.
    host.UserScrollTo(-300);
    EXPECT_EQ(bar.Value(), 1);
    host.UserScrollTo(300);
    EXPECT_EQ(bar.Value(), 10);
}

}  // namespace
