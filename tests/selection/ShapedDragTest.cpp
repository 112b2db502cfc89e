// Drags over rows the headless text engine lays out (Hebrew and Arabic read right to
// left, marks of no width, lam-alef one narrower cluster): the pointer takes the cluster
// shown under it, the text is the logical range between the two ends in whole clusters,
// and the inverted pixels are exactly that range's clusters where they show. One twip
// to the pixel; rows 20 high on a display 100 high, so row 1 is the band y 80 to 100
// and row 2 the band 60 to 80.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

#include "store/clsLine.h"
#include "support/ControlRig.h"
#include "support/InvertedPixels.h"

using namespace ambrel;
using namespace ambrel::test;

namespace {

constexpr int kWidth = 617;  // 600 for text: every line here fits on one row

struct ShapedDragRig : ControlRig {
    ShapedDragRig() { Resize(kWidth, 100); }

    // The layout of the only row of line i (1 the newest), as the picture gives it.
    std::shared_ptr<const host::RowLayout> LayoutOf(int32_t i) {
        const clsLine& line = Lines().Item(i);
        return AmbrelBoxProbe::PictureOf(*box).LayoutOf(line, line.Text());
    }
    Pixels Screen() { return host.DisplaySurface().Raster().Pixels(); }
};

const host::LaidCluster& ClusterAt(const host::RowLayout& layout, size_t unit) {
    return layout.clusters[static_cast<size_t>(host::ClusterOf(layout, static_cast<int32_t>(unit)))];
}
// The middle of the cluster holding unit, in pixels.
float MiddleOf(const host::RowLayout& layout, size_t unit) {
    const host::LaidCluster& c = ClusterAt(layout, unit);
    return static_cast<float>(c.left) + static_cast<float>(c.advance) / 2;
}
// The pixels of every cluster with a unit in [begin, end), in the band from top.
std::set<std::pair<int, int>> GlyphsOf(const host::RowLayout& layout, size_t begin, size_t end, int top) {
    std::set<std::pair<int, int>> points;
    for (const host::LaidCluster& c : layout.clusters)
        if (static_cast<size_t>(c.start) < end && static_cast<size_t>(c.start + c.length) > begin)
            points.merge(PointsOf({c.left, top, c.left + c.advance, top + 20}));
    return points;
}
// How many separate runs of columns the points cover (the rectangles of one row).
int Runs(const std::set<std::pair<int, int>>& points) {
    std::set<int> xs;
    for (const auto& p : points) xs.insert(p.first);
    int runs = 0, last = -2;
    for (const int x : xs) {
        if (x != last + 1) ++runs;
        last = x;
    }
    return runs;
}

const std::u16string kHebrew1 = u"\u05E7\u05D5\u05D1\u05E5", kHebrew2 = u"\u05D7\u05E1\u05E8";
const std::u16string kArabic = u"\u0633\u0644\u0627\u0645";  // seen, lam-alef, meem
const std::u16string kFamily = u"\U0001F468\u200D\U0001F469\u200D\U0001F467";

TEST(ShapedDrag, ADragOverAWordsGlyphsReturnsTheWordAndInvertsExactlyThoseGlyphs) {
    struct Case {
        const char* what;
        std::u16string line;
        size_t press, release;  // code units under the press and the release
        std::u16string selected;
        int rects;  // of the highlight
    };
    const std::u16string mixed = u"Error: " + kHebrew1 + u" " + kHebrew2 + u" not found (code 42)";
    const std::vector<Case> cases = {
        // The run reads right to left, so the first Hebrew word shows right of the second;
        // its last letter is its leftmost glyph.
        {"a Hebrew word in a Western line", mixed, 10, 7, kHebrew1, 1},
        {"the other Hebrew word, dragged the other way", mixed, 12, 14, kHebrew2, 1},
        {"the Western text after it", mixed, 16, 18, u"not", 1},
        {"an Arabic word with lam-alef", kArabic + u" 42 ok", 3, 0, kArabic, 1},
        {"a click on lam-alef takes both letters", kArabic + u" 42 ok", 2, 2, u"\u0644\u0627", 1},
        {"the number after the Arabic", kArabic + u" 42 ok", 5, 6, u"42", 1},
        {"a base keeps its mark", u"cafe\u0301 ok", 3, 3, u"e\u0301", 1},
        {"a word ending in a mark", u"cafe\u0301 ok", 0, 3, u"cafe\u0301", 1},
        {"decomposed Vietnamese", u"Vie\u0323\u0302t Nam", 1, 5, u"ie\u0323\u0302t", 1},
        // The engine places these apart; a user-perceived character is taken whole all
        // the same.
        {"a family joined by ZWJ", u"ok " + kFamily + u" ok", 3, 3, kFamily, 1},
        {"a thumb with its skin tone", u"ok \U0001F44D\U0001F3FD ok", 5, 5, u"\U0001F44D\U0001F3FD", 1},
        // Across a change of direction: the logical range between the two clusters,
        // shown where its clusters stand (b c space, then the Hebrew letter at the far
        // right of its run).
        {"from a Western letter into a Hebrew run", u"abc \u05D0\u05D1\u05D2 def", 1, 4, u"bc \u05D0", 2},
        {"the same range dragged the other way", u"abc \u05D0\u05D1\u05D2 def", 4, 1, u"bc \u05D0", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShapedDragRig rig;
        rig.box->AddLine(c.line);
        const auto layout = rig.LayoutOf(1);
        ASSERT_NE(layout, nullptr);
        ASSERT_LE(layout->width, 600);
        const Pixels plain = rig.Screen();
        rig.host.DeliverMouseDown(1, 0, MiddleOf(*layout, c.press), 90);
        rig.host.DeliverMouseMove(1, 0, MiddleOf(*layout, c.release), 90);
        const size_t at = c.line.find(c.selected);
        ASSERT_NE(at, std::u16string::npos);
        const auto expected = GlyphsOf(*layout, at, at + c.selected.size(), 80);
        EXPECT_EQ(Inverted(plain, rig.Screen(), kWidth), expected);
        EXPECT_EQ(Runs(expected), c.rects);
        rig.host.DeliverMouseUp(1, 0, MiddleOf(*layout, c.release), 90);
        EXPECT_EQ(rig.host.SelectedTexts(), std::vector<std::u16string>{c.selected});
        EXPECT_EQ(rig.Screen(), plain);
        EXPECT_TRUE(rig.host.Errors().empty());
    }
}

TEST(ShapedDrag, EachShapedRowKeepsItsOwnLayoutAndSimpleRowsKeepNone) {
    ShapedDragRig rig;
    rig.box->AddLine(u"first");                        // row 3
    rig.box->AddLine(u"abc \u05D0\u05D1\u05D2 def");  // row 2
    rig.box->AddLine(u"plain");                        // row 1
    EXPECT_EQ(rig.LayoutOf(1), nullptr);
    const auto layout = rig.LayoutOf(2);
    ASSERT_NE(layout, nullptr);
    const Pixels plain = rig.Screen();
    // From the Hebrew letter shown leftmost (the run's last, gimel) down to the p of
    // row 1: row 2 from gimel to its end, which shows in two places.
    rig.host.DeliverMouseDown(1, 0, MiddleOf(*layout, 6), 70);
    const Drag& drag = AmbrelBoxProbe::DragOf(*rig.box);
    EXPECT_EQ(drag.Layouts().Of(1), nullptr);
    ASSERT_NE(drag.Layouts().Of(2), nullptr);
    EXPECT_EQ(drag.Layouts().Of(2)->width, layout->width);
    EXPECT_EQ(drag.Layouts().Of(3), nullptr);
    rig.host.DeliverMouseMove(1, 0, 5, 90);
    auto expected = GlyphsOf(*layout, 6, 11, 60);
    EXPECT_EQ(Runs(expected), 2);
    expected.merge(PointsOf({0, 80, 10, 100}));
    EXPECT_EQ(Inverted(plain, rig.Screen(), kWidth), expected);
    rig.host.DeliverMouseUp(1, 0, 5, 90);
    EXPECT_EQ(rig.host.SelectedTexts(), std::vector<std::u16string>{u"\u05D2 def\r\np"});
    EXPECT_EQ(drag.Layouts().Of(2), nullptr) << "the layouts go with the snapshot";
}

TEST(ShapedDrag, LeftOrRightOfAShapedRowTakesItsLastClusterAsOnAnyRow) {
    ShapedDragRig rig;
    rig.box->AddLine(u"\u05D0\u05D1 e\u0301");
    const auto layout = rig.LayoutOf(1);
    ASSERT_NE(layout, nullptr);
    for (const float x : {-30.0f, static_cast<float>(layout->width) + 5}) {
        rig.host.DeliverMouseDown(1, 0, x, 90);
        rig.host.DeliverMouseUp(1, 0, x, 90);
    }
    // The last code unit is the mark: it comes with its base.
    EXPECT_EQ(rig.host.SelectedTexts(), (std::vector<std::u16string>{u"e\u0301", u"e\u0301"}));
}

}  // namespace
