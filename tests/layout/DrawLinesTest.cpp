#include <gtest/gtest.h>

#include "support/ControlRig.h"

using namespace ambrel;
using ambrel::test::ControlRig;
using ambrel::test::RigOptions;
using Rows = std::vector<std::string>;

namespace {

// 200 wide for text (20 cells), 100 high (5 rows of 20).
struct DrawLines : ::testing::Test {
    ControlRig rig;
    void SetUp() override { rig.Resize(); }
    void Add(const std::u16string& s) { rig.box->AddLine(s); }
};

TEST_F(DrawLines, TheNewestLineEndsOnTheBottomEdgeWithOlderLinesAboveAndBackgroundOverThem) {
    Add(u"a");
    Add(u"bbbbbbbbbbbbbbbbbbbbcc");  // wraps: 20 cells, then 2
    Add(u"ddd");
    EXPECT_EQ(rig.Rows(), (Rows{"xxx", "xx", "xxxxxxxxxxxxxxxxxxxx", "x", ""}));
    // The visible picture is the buffer's, copied whole.
    EXPECT_EQ(rig.host.DisplaySurface().Raster().Pixels(),
              rig.host.BufferSurface().Raster().Pixels());
}

TEST_F(DrawLines, PaintRestoresTheWholePictureOverWhateverTheDisplayHeld) {
    Add(u"ab");
    Add(u"cde");
    const auto before = rig.Rows();
    rig.host.DisplaySurface().Raster().Fill(0x123456);  // another window was over it
    rig.host.DeliverPaint();
    EXPECT_EQ(rig.Rows(), before);
    EXPECT_EQ(rig.host.DisplaySurface().Raster().Pixel(150, 5), headless::kButtonFaceRgb);
}

TEST_F(DrawLines, ScrolledBackByKTheKNewestLinesAreNotShown) {
    for (const char16_t* s : {u"a", u"bb", u"ccc", u"dddd", u"eeeee"}) Add(s);
    rig.host.UserScrollTo(3);  // k = 2
    EXPECT_EQ(rig.Rows(), (Rows{"xxx", "xx", "x", "", ""}));
    rig.host.UserScrollTo(1);
    EXPECT_EQ(rig.Rows(), (Rows{"x", "", "", "", ""}));
    EXPECT_TRUE(rig.host.Errors().empty());
}

TEST_F(DrawLines, AnOverTallLineIsCutAtTheTopAndNoOlderLineIsReached) {
    Add(u"older");
    Add(std::u16string(20 * 6 + 3, u'y'));  // seven rows, five fit
    rig.Resize();  // a new generation: every line is stale again
    EXPECT_EQ(rig.Rows(), (Rows{"xxx", std::string(20, 'x'), std::string(20, 'x'),
                                std::string(20, 'x'), std::string(20, 'x')}));
    // The walk stopped before the older line: it was never wrapped for this generation.
    EXPECT_EQ(rig.Lines().Item(2).LastCalc(), rig.CalcGen() - 1);
}

TEST_F(DrawLines, AHeightBelowOneRowStillPrintsTheBottomRowAndHeightZeroPrintsNothing) {
    Add(u"abc");
    rig.Resize(217, 10);  // half a row: the lower half of the cells is cut off
    const auto& raster = rig.host.DisplaySurface().Raster();
    ASSERT_EQ(raster.Height(), 10);
    EXPECT_EQ(raster.Pixel(5, 0), headless::kButtonTextRgb);
    EXPECT_EQ(raster.Pixel(35, 0), headless::kButtonFaceRgb);

    rig.Lines().Item(1).SetLastCalc(0);
    rig.Resize(217, 0);
    EXPECT_EQ(rig.host.Gdi().LastBlit().height, 0);
    EXPECT_EQ(rig.Lines().Item(1).LastCalc(), 0);  // the walk stopped at once
}

TEST(DrawLinesBeforeAnyResize, LinesThatWereNeverWrappedPrintNothingAndTakeNoRoom) {
    ControlRig rig;  // nCalcGen is still 0
    rig.box->AddLine(u"abc");
    rig.box->AddLine(u"de");
    EXPECT_EQ(rig.Lines().Item(1).RowCount(), 0);
    EXPECT_TRUE(rig.DisplayIsBlank());

    // A line wrapped by hand stands on the bottom edge although a newer, unwrapped
    // line comes first in the walk.
    clsLine& older = rig.Lines().Item(2);
    older.SetRowCount(1);
    older.SetBrokenLine(u"abc");
    rig.box->Refresh();
    EXPECT_EQ(rig.Rows(), (Rows{"xxx", "", "", "", ""}));
}

TEST_F(DrawLines, ColourPutsRedrawInTheNewColours) {
    Add(u"ab");
    host::OleColor red = 0x0000FF, blue = 0xFF0000;
    rig.box->SetForeColor(red);
    rig.box->SetBackColor(blue);
    const auto& raster = rig.host.DisplaySurface().Raster();
    EXPECT_EQ(raster.Pixel(5, 90), 0x0000FFu);
    EXPECT_EQ(raster.Pixel(25, 90), 0xFF0000u);
    EXPECT_EQ(raster.Pixel(5, 10), 0xFF0000u);
    EXPECT_EQ(rig.host.BufferSurface().ForeColor(), red);
    EXPECT_EQ(rig.host.DisplaySurface().BackColor(), blue);
}

TEST(DrawLinesCopy, CopiesTheClientSizeConvertedToPixelsOnEachAxis) {
    RigOptions o;
    o.host.twipsPerPixelX = 10;
    o.host.twipsPerPixelY = 20;
    ControlRig rig(o);
    rig.Resize(1005, 1010);  // 100.5 and 50.5 pixels: ties go to even
    const auto& blit = rig.host.Gdi().LastBlit();
    EXPECT_EQ(blit.width, 100);
    EXPECT_EQ(blit.height, 50);
    EXPECT_EQ(blit.rop, host::kSrcCopy);
    EXPECT_EQ(blit.dest, rig.host.Display().hDC());
    EXPECT_EQ(blit.src, rig.host.Buffer().hDC());
}

TEST_F(DrawLines, RemeasuringKeepsEarlierRowBreaksUntilTheGenerationMoves) {
    Add(std::u16string(25, u'a'));  // 20 + 5 at width 10
    rig.host.SetFontMetrics(test::SameWidths(20), 20);
    rig.box->Refresh();
    EXPECT_EQ(AmbrelBoxProbe::PictureOf(*rig.box).Widths()[u'a'], 20);
    EXPECT_EQ(rig.Lines().Item(1).RowCount(), 2);  // old breaks kept
    Add(std::u16string(25, u'a'));                 // wrapped with the new widths
    EXPECT_EQ(rig.Lines().Item(1).RowCount(), 3);
    int32_t margin = 15;
    rig.box->SetMaxMargin(margin);
    EXPECT_EQ(rig.Lines().Item(2).RowCount(), 3);
}

TEST_F(DrawLines, HostileLinesDrawWithoutHarm) {
    Add(std::u16string(1 << 20, u'w'));  // 1 MB of text
    EXPECT_EQ(rig.Lines().Item(1).RowCount(), (1 << 20) / 20 + 1);
    Add(u"a\rb\nc");  // lone CR and LF are characters
    Add(std::u16string(3, u'\0'));
    Add(u"");
    EXPECT_EQ(rig.Rows(), (Rows{"", "xxx", "xxxxx", std::string(16, 'x'), std::string(20, 'x')}));
    AmbrelBoxProbe::PictureOf(*rig.box).MaxMargin() = -4;  // stored data can bring this
    rig.Resize();
    EXPECT_TRUE(rig.host.Errors().empty());
}

}  // namespace

TEST_F(DrawLines, ATallLineShowsExactlyWhatPrintingItWholeShows) {
    Add(u"older");
    Add(std::u16string(20 * 300 + 7, u'y'));  // 301 rows, 5 in view
    Add(u"newer ones");
    rig.host.UserScrollTo(2);  // the tall line at the bottom edge
    const auto shown = rig.host.DisplaySurface().Raster().Pixels();

    clsLine& tall = rig.Lines().Item(2);
    ASSERT_EQ(tall.RowCount(), 301);
    host::Surface& buffer = rig.host.Buffer();
    buffer.Cls();
    buffer.SetCurrentX(0);
    buffer.SetCurrentY(100 - 20 - 300 * 20);
    buffer.Print(tall.BrokenLine());
    EXPECT_EQ(rig.host.BufferSurface().Raster().Pixels(), shown);
    EXPECT_EQ(rig.Rows(), (Rows{"xxxxxxx", std::string(20, 'x'), std::string(20, 'x'),
                                std::string(20, 'x'), std::string(20, 'x')}));
}
