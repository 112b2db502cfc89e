// Lines as programs write them, through the whole control on the headless run time:
// colour sequences leave the text every reader sees, and tabs stand at their stops in
// the wrap, the picture, hit testing and the highlight.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/ControlRig.h"
#include "text/LineStyle.h"
#include "text/Palette.h"

using namespace ambrel;
using ambrel::test::ControlRig;
using ambrel::test::RigOptions;

namespace {

constexpr char16_t kEsc = text::kEscape;

std::u16string Sgr(const std::u16string& params) { return std::u16string(1, kEsc) + u"[" + params + u"m"; }

// Random words with tabs between some of them and, when given, colour sequences from
// `sgrs` before some of them. Returns the line; visible gets the line less its
// sequences.
std::u16string RandomLine(std::mt19937& rng, const std::vector<std::u16string>& sgrs,
                          std::u16string& visible) {
    const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    std::u16string line;
    visible.clear();
    for (int w = pick(1, 12); w > 0; --w) {
        if (!sgrs.empty() && pick(0, 2) == 0) line += Sgr(sgrs[static_cast<size_t>(pick(0, static_cast<int>(sgrs.size()) - 1))]);
        const std::u16string gap = pick(0, 3) == 0 ? u"\t" : pick(0, 4) == 0 ? u"" : u" ";
        std::u16string word(static_cast<size_t>(pick(1, 9)), static_cast<char16_t>(u'a' + pick(0, 25)));
        line += gap + word;
        visible += gap + word;
    }
    return line;
}

std::vector<std::u16string> RowsOf(ControlRig& rig, int32_t item) {
    clsLine& line = rig.Lines().Item(item);
    std::vector<std::u16string> rows;
    for (int32_t r = 0; r < line.RowCount(); ++r) rows.emplace_back(line.Row(r));
    return rows;
}

TEST(TabsAndColours, AColouredLineHasTheRowsAndInDefaultColoursThePixelsOfItsVisibleText) {
    std::mt19937 rng(27);
    // Sequences that all come back to the control's colours: red on blue here.
    const std::vector<std::u16string> sameColours = {u"31", u"39", u"44;31", u"49", u"0", u"", u"31;44;0"};
    const host::OleColor red = text::PaletteRgb(1), blue = text::PaletteRgb(4);
    for (int trial = 0; trial < 60; ++trial) {
        ControlRig coloured, plain;
        std::u16string visible;
        const std::u16string line = RandomLine(rng, sameColours, visible);
        // 20 characters a row: most lines wrap, some softly with a tab carried.
        for (ControlRig* rig : {&coloured, &plain}) {
            host::OleColor f = red, b = blue;
            rig->box->SetForeColor(f);
            rig->box->SetBackColor(b);
            rig->Resize(217, 100);
        }
        coloured.box->AddLine(Sgr(u"31;44") + line);
        plain.box->AddLine(visible);
        SCOPED_TRACE(testing::Message() << "trial " << trial);
        ASSERT_EQ(coloured.Lines().Item(1).Text(), visible);
        ASSERT_EQ(RowsOf(coloured, 1), RowsOf(plain, 1));
        ASSERT_TRUE(coloured.host.DisplaySurface().Raster().Pixels() ==
                    plain.host.DisplaySurface().Raster().Pixels());
    }
}

TEST(TabsAndColours, ColoursDrawOverTheirCellsAndDefaultTextFollowsLaterColourPuts) {
    ControlRig rig;
    rig.Resize(217, 100);
    // "err" red on the palette's yellow, a tab, then "ok" in the control's colours.
    rig.box->AddLine(Sgr(u"31;43") + u"err" + Sgr(u"0") + u"\tok");
    host::OleColor fore = 0x00FF00;  // green
    rig.box->SetForeColor(fore);
    const auto& r = rig.host.DisplaySurface().Raster();
    const int mid = r.Height() - 10;  // the bottom row's middle
    const auto colourAt = [&](int x) { return r.Pixel(x, mid); };
    EXPECT_EQ(colourAt(9), headless::ResolveColor(text::PaletteRgb(3)));  // the fill at a cell's edge
    EXPECT_EQ(colourAt(5), headless::ResolveColor(text::PaletteRgb(1)));  // the ink
    const headless::Rgb back = headless::ResolveColor(rig.box->BackColor());
    for (int x = 31; x < 80; ++x) EXPECT_EQ(colourAt(x), back) << "x " << x;  // the tab shows the background
    EXPECT_EQ(colourAt(85), headless::ResolveColor(fore));  // "ok" at the stop, in the new colour
}

TEST(TabsAndColours, HitsHighlightSelectedTextAndAccessibleNamesSeeTheVisibleTextWithItsTabs) {
    ControlRig rig;
    rig.Resize(217, 100);
    rig.host.RecordListChanges(true);
    // Visible: "ab\tcd" with the tab over [20, 80) and "cd" over [80, 100).
    rig.box->AddLine(Sgr(u"1;32") + u"ab" + Sgr(u"0") + u"\t" + Sgr(u"7") + u"cd");
    EXPECT_EQ(rig.host.List()->ChildName(1), u"ab\tcd");

    const auto& raster = rig.host.DisplaySurface().Raster();
    const std::vector<headless::Rgb> before = raster.Pixels();
    const float y = 90;  // inside the bottom row
    rig.host.DeliverMouseDown(1, 0, 50, y);  // on the tab, column 3
    rig.host.DeliverMouseMove(1, 0, 85, y);  // on the c, column 4
    // The highlight inverts the cells of the tab and the c: [20, 90) of the row.
    const std::vector<headless::Rgb> during = raster.Pixels();
    const int w = raster.Width();
    for (int py = 0; py < raster.Height(); ++py)
        for (int px = 0; px < w; ++px) {
            const size_t i = static_cast<size_t>(py) * w + px;
            const bool inside = px >= 20 && px < 90 && py >= 80 && py < 100;
            ASSERT_EQ(during[i] != before[i], inside) << "pixel " << px << ", " << py;
        }
    rig.host.DeliverMouseUp(1, 0, 85, y);
    ASSERT_EQ(rig.host.SelectedTexts().size(), 1u);
    EXPECT_EQ(rig.host.SelectedTexts()[0], u"\tc");
}

TEST(TabsAndColours, ALineHoldingCrLfPrintsItsRowsInItsColoursWithItsTabs) {
    ControlRig rig;
    rig.Resize(217, 100);
    // A line's own CR LF starts a printed row below its first, which is on the bottom
    // row: "a" red, a tab, "b" at the stop (x 80).
    rig.box->AddLine(Sgr(u"31") + u"a" + Sgr(u"0") + u"\tb\r\nmore");
    EXPECT_EQ(rig.Lines().Item(1).Text(), u"a\tb\r\nmore");
    const auto& r = rig.host.DisplaySurface().Raster();
    const headless::Rgb back = headless::ResolveColor(rig.box->BackColor());
    const int y = r.Height() - 10;
    EXPECT_EQ(r.Pixel(5, y), headless::ResolveColor(text::PaletteRgb(1)));
    for (int x = 10; x < 80; ++x) EXPECT_EQ(r.Pixel(x, y), back) << "x " << x;
    EXPECT_EQ(r.Pixel(85, y), headless::ResolveColor(rig.box->ForeColor()));
}

}  // namespace
