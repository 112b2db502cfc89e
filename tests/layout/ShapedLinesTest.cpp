// Lines that are not simple text on the headless run time: wrapped by the engine's
// clusters and widths, printed from their rows' layouts, the layouts kept for the lines
// in view only. Cells are 10 wide, rows 20 high; the headless engine's lam-alef is 13.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layout/WrapLine.h"
#include "store/clsLines.h"
#include "support/ControlRig.h"
#include "text/Clusters.h"

using namespace ambrel;
using ambrel::test::ControlRig;

namespace {

const std::u16string kLamAlef = u"\u0644\u0627";
const std::u16string kHebrew = u"\u05D0\u05D1\u05D2";  // three letters, shown reversed

layout::LinePicture& PictureOf(ControlRig& rig) { return AmbrelBoxProbe::PictureOf(*rig.box); }

// Whether a row laid out as layout holds one user-perceived character the engine lays
// out whole: no row could start inside it.
bool OneCharacter(std::u16string_view row, const host::RowLayout& layout) {
    for (const host::LaidCluster& c : layout.clusters)
        if (c.start > 0 && text::IsClusterBoundary(row, static_cast<size_t>(c.start))) return false;
    return true;
}

std::vector<int32_t> StartsOf(const clsLine& line) {
    std::vector<int32_t> starts;
    for (int32_t r = 1; r < line.RowCount(); ++r)
        starts.push_back(static_cast<int32_t>(line.Row(r).data() - line.Text().data()));
    return starts;
}

TEST(ShapedLines, RowsStartAtClusterBoundariesAndFitTheRoom) {
    struct Case {
        const char* name;
        std::u16string text;
        float room;  // scale units left of the scroll bar
        std::vector<int32_t> starts;
    };
    const std::vector<Case> cases = {
        // Narrower than any character: every cluster is a row, its marks with it.
        {"marks", u"a\u0301b\u0302\u0303c", 5, {2, 5}},
        // 19 cells and a lam-alef are 203: the pair goes down whole (by the width
        // table lam would fit exactly and alef start the row).
        {"lam-alef at the edge", std::u16string(19, u'a') + kLamAlef + u"bb", 200, {19}},
        {"pairs", u"\U0001F600\U0001F600a", 5, {2, 4}},
        // Soft breaks at the spaces of a mixed line, as for any line.
        {"mixed directions", u"abc " + kHebrew + u" " + kHebrew + kHebrew + u" \u0628\u062A\u062B\u062C def",
         100, {7, 14}},
        // A mark at the start is a cluster of its own; a ZWJ belongs to the letter before it.
        {"mark first, joiner last", u"\u0301a\u200D", 5, {1}},
        {"unpaired surrogate", u"a\xD800" u"b", 5, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ControlRig rig;
        rig.Resize(17 + c.room, 100);
        rig.box->AddLine(c.text);
        const clsLine& line = rig.Lines().Item(1);
        ASSERT_TRUE(line.IsShaped());
        EXPECT_EQ(StartsOf(line), c.starts);
        for (int32_t r = 0; r < line.RowCount(); ++r) {
            const std::u16string_view row = line.Row(r);
            EXPECT_TRUE(text::IsClusterBoundary(c.text, static_cast<size_t>(row.data() - line.Text().data())));
            const auto layout = PictureOf(rig).LayoutOf(line, row);
            ASSERT_TRUE(layout);
            if (!OneCharacter(row, *layout)) {
                EXPECT_LE(layout->width, c.room) << "row " << r;
            }
        }
        EXPECT_TRUE(rig.host.Errors().empty());
    }
}

TEST(ShapedLines, ASimpleLineWrapsByTheWidthTableAsBefore) {
    ControlRig rig;
    rig.Resize();
    const std::u16string text = u"one two three four five six seven eight nine ten eleven";
    rig.box->AddLine(text);
    int32_t rows = 0;
    const auto ten = [](char16_t) { return 10; };
    EXPECT_FALSE(rig.Lines().Item(1).IsShaped());
    EXPECT_EQ(StartsOf(rig.Lines().Item(1)), layout::WrapText(text, ten, 200, 15, rows));
    EXPECT_FALSE(PictureOf(rig).LayoutOf(rig.Lines().Item(1), text));
}

// The control's picture of shaped lines is the engine's print of each row, row by row
// where the plain print puts it.
TEST(ShapedLines, ThePictureIsTheEnginesPrintOfEachRow) {
    const std::vector<std::u16string> lines = {
        kHebrew + u" \u05D3 ab",
        u"x" + kLamAlef + u"y e\u0301\u0302 marks \U0001F600 pair",
        std::u16string(12, u'a') + u" " + kHebrew + u" " + kLamAlef + kLamAlef + u"  " + kHebrew + kHebrew,
    };
    ControlRig rig;
    rig.Resize();
    for (const auto& text : lines) rig.box->AddLine(text);
    ASSERT_EQ(rig.Lines().Item(1).RowCount(), 2);  // the newest line wraps

    ControlRig engine;  // a blank picture the same size, printed into by hand
    engine.Resize();
    headless::HeadlessSurface& surface = engine.host.BufferSurface();
    double y = engine.host.ScaleHeight();
    for (int32_t index = 1; index <= rig.Lines().Count(); ++index) {  // newest first, upward
        const clsLine& line = rig.Lines().Item(index);
        y -= 20.0 * line.RowCount();
        for (int32_t r = 0; r < line.RowCount(); ++r) {
            surface.SetCurrentY(static_cast<float>(y));
            surface.SetCurrentX(0);
            const std::u16string_view row = line.Row(r);
            surface.Shaper()->PrintLayout(row, surface.Shaper()->LayoutRow(row), {}, r);
        }
    }
    EXPECT_EQ(rig.host.DisplaySurface().Raster().Pixels(), surface.Raster().Pixels());
}

TEST(ShapedLines, LayoutsAreKeptForTheLinesInViewOnly) {
    ControlRig rig;
    rig.Resize();
    int32_t many = 2000;
    rig.box->SetNumLines(many);
    for (int i = 0; i < 1000; ++i) rig.box->AddLine(kHebrew + u" " + std::u16string(1, u'a' + i % 26));
    layout::LinePicture& picture = PictureOf(rig);
    // Five rows in view, one line each.
    EXPECT_EQ(picture.KeptLayoutLines(), 5u);
    EXPECT_EQ(picture.KeptLayouts(), 5u);
    // A line in view hands out its kept layout; one out of view is laid out for the
    // caller and not kept.
    const clsLine& shown = rig.Lines().Item(1);
    EXPECT_EQ(picture.LayoutOf(shown, shown.Row(0)), picture.LayoutOf(shown, shown.Row(0)));
    const clsLine& hidden = rig.Lines().Item(991);  // in view once scrolled back to 10
    EXPECT_TRUE(picture.LayoutOf(hidden, hidden.Row(0)));
    EXPECT_EQ(picture.KeptLayouts(), 5u);

    rig.host.UserScrollTo(10);
    EXPECT_EQ(picture.KeptLayoutLines(), 5u);
    EXPECT_EQ(picture.LayoutOf(hidden, hidden.Row(0)), picture.LayoutOf(hidden, hidden.Row(0)));
    EXPECT_EQ(picture.KeptLayouts(), 5u);
    // A new generation forgets them all: the next pass lays out again.
    rig.Resize(300, 100);
    EXPECT_LE(picture.KeptLayouts(), 5u);
    EXPECT_TRUE(rig.host.Errors().empty());
}

TEST(ShapedLines, ALineOfOneRowIsLaidOutOnceForItsWrapAndItsPrint) {
    ControlRig rig;
    rig.Resize();
    const auto laidOut = [&] {
        return rig.host.BufferSurface().RowsLaidOut() + rig.host.DisplaySurface().RowsLaidOut();
    };
    // One row: the wrap's layout is the one printed, and kept while the line is in view.
    const std::vector<std::u16string> oneRow = {kHebrew + u" \u05D3 ab", u"x" + kLamAlef + u"y \U0001F600",
                                                u"tab\t" + kHebrew};
    int64_t before = laidOut();
    for (const auto& text : oneRow) rig.box->AddLine(text);
    EXPECT_EQ(laidOut() - before, 3);
    // Two rows: the wrap lays the line out, then each row is laid out for the print.
    before = laidOut();
    rig.box->AddLine(std::u16string(12, u'a') + u" " + kHebrew + u" " + kLamAlef + kLamAlef + u"  " + kHebrew);
    ASSERT_EQ(rig.Lines().Item(1).RowCount(), 2);
    EXPECT_EQ(laidOut() - before, 3);

    // While nobody sees the picture, no pass lets the wraps' layouts go: only the
    // newest few are kept.
    rig.host.DeliverShown(false);
    for (int i = 0; i < 500; ++i) rig.box->AddLine(kHebrew + u" " + std::u16string(1, u'a' + i % 26));
    EXPECT_LE(PictureOf(rig).KeptLayouts(), 70u);
    rig.host.DeliverShown(true);
    EXPECT_EQ(PictureOf(rig).KeptLayouts(), 5u);
    EXPECT_TRUE(rig.host.Errors().empty());
}

TEST(ShapedLines, ANewFontWrapsAShapedLineByItsOwnWidths) {
    // A line of Hebrew and emoji words, wrapped in the default font, then in a bigger
    // one: its rows are those of a control that only ever had the bigger font.
    std::u16string text;
    for (int i = 0; i < 40; ++i) text += kHebrew + u" 😀👍🏽 " + kLamAlef + u"x ";
    const auto bigFont = [](ControlRig& rig) {
        rig.host.SetFontMetrics(test::SameWidths(20), 20);
        host::FontRef font = rig.host.NewStdFont();
        rig.box->SetFont(font);
    };
    ControlRig rig;
    rig.Resize(317, 100);
    rig.box->AddLine(text);
    const std::vector<int32_t> before = StartsOf(rig.Lines().Item(1));
    bigFont(rig);
    rig.Resize(317, 100);  // wraps again

    ControlRig fresh;
    bigFont(fresh);
    fresh.Resize(317, 100);
    fresh.box->AddLine(text);
    const std::vector<int32_t> starts = StartsOf(fresh.Lines().Item(1));
    EXPECT_NE(starts, (std::vector<int32_t>{}));
    EXPECT_NE(starts, before);
    EXPECT_EQ(StartsOf(rig.Lines().Item(1)), starts);
    EXPECT_TRUE(rig.host.Errors().empty());
}

TEST(ShapedLines, BadAndBigLinesWrapAndDraw) {
    const std::vector<std::u16string> lines = {
        u"\xDC00\xD800",                                   // unpaired surrogates
        u"\u0301\u200D",                                   // a mark first, a joiner last
        u"a" + std::u16string(100000, u'\u0301'),           // 100,000 marks on one letter
        std::u16string(100000, u'\u0301'),                  // and on none
    };
    ControlRig rig;
    rig.Resize();
    for (const auto& text : lines) rig.box->AddLine(text);
    EXPECT_EQ(rig.Lines().Item(3).RowCount(), 1);
    EXPECT_TRUE(rig.host.Errors().empty());
    EXPECT_FALSE(rig.DisplayIsBlank());
}

}  // namespace
