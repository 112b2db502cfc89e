// The contract of the surface's text engine: a row's clusters, their visual order, the
// extents of a logical range, the hit map, and the print of a laid-out row. Every
// printing check reads pixels back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "contract/ContractHost.h"

using namespace ambrel;
using host::LaidExtent;
using host::PrintRun;
using host::RowLayout;

namespace {

constexpr uint32_t kWhite = 0xFFFFFF, kBlack = 0x000000, kGreen = 0x00FF00;

// "ab " then two Hebrew words, then " cd": a right-to-left run inside a left-to-right row.
const std::u16string kMixed = u"ab \u05D0\u05D1 \u05D2\u05D3 cd";

// The shaper belongs to the surface under test and may be null; SetUp asserts that it is there,
// and a fatal failure in SetUp keeps the test body from running. The references depend on rt being
// declared first.
struct TextLayoutContract : ::testing::Test {
    std::unique_ptr<contract::ContractHost> rt = contract::MakeContractHost();
    host::Host& host = rt->Host();
    host::Surface& s = host.Buffer();
    host::TextShaper* shaper = s.Shaper();
    int32_t width = 0, height = 0, pitch = 0;

    // Layout positions and widths are in twips, so they go through this before they are compared
    // with pixels.
    int32_t Pixels(float twips) const {
        return static_cast<int32_t>(std::lround(host.ScaleX(twips, host::kScaleTwips, host::kScalePixels)));
    }

    void SetUp() override {
        ASSERT_NE(shaper, nullptr);
        s.SetForeColor(kBlack);
        s.SetBackColor(kWhite);
        pitch = s.RowPixels();
        ASSERT_GT(pitch, 0);
        width = 400;
        height = 2 * pitch;
        s.SetWidth(host.ScaleX(static_cast<float>(width), host::kScalePixels, host::kScaleTwips));
        s.SetHeight(host.ScaleY(static_cast<float>(height), host::kScalePixels, host::kScaleTwips));
        s.Cls();
    }
    void Print(const std::u16string& row, const RowLayout& layout, const std::vector<PrintRun>& runs) {
        s.SetCurrentX(0);
        s.SetCurrentY(0);
        shaper->PrintLayout(row, layout, runs, 0);
    }
    int32_t Count(int32_t left, int32_t right, int32_t top, int32_t bottom, uint32_t c) {
        int32_t n = 0;
        for (int32_t y = top; y < bottom; ++y)
            for (int32_t x = left; x < right; ++x) n += rt->BufferPixel(x, y) == c;
        return n;
    }
    // The start of every cluster, left to right.
    static std::vector<int32_t> VisualStarts(const RowLayout& l) {
        std::vector<int32_t> v;
        for (const int32_t i : l.visual) v.push_back(l.clusters[static_cast<size_t>(i)].start);
        return v;
    }
    // Clusters cover the row once in logical order; visual is a permutation of them whose
    // edges follow each other from 0 to the width.
    static void ExpectWellFormed(const RowLayout& l, size_t units) {
        int32_t next = 0;
        for (const auto& c : l.clusters) {
            ASSERT_EQ(c.start, next);
            ASSERT_GE(c.length, 1);
            ASSERT_GE(c.advance, 0);
            next += c.length;
        }
        EXPECT_EQ(static_cast<size_t>(next), units);
        ASSERT_EQ(l.visual.size(), l.clusters.size());
        int32_t x = 0;
        for (const int32_t i : l.visual) {
            const auto& c = l.clusters[static_cast<size_t>(i)];
            ASSERT_EQ(c.left, x);
            x += c.advance;
        }
        EXPECT_EQ(x, l.width);
    }
};

TEST_F(TextLayoutContract, ALeftToRightRowIsOneClusterPerCharacterAsWideAsItsText) {
    const std::u16string row = u"Mixed gjpq WMA 0123";
    const RowLayout l = shaper->LayoutRow(row);
    ExpectWellFormed(l, row.size());
    ASSERT_EQ(l.clusters.size(), row.size());
    for (size_t i = 0; i < row.size(); ++i) {
        EXPECT_EQ(l.visual[i], static_cast<int32_t>(i));
        EXPECT_FALSE(l.clusters[i].rightToLeft);
    }
    // Compared in whole pixels, so a difference in twips that rounding removes does not count.
    EXPECT_EQ(Pixels(static_cast<float>(l.width)), Pixels(s.TextWidth(row)));
    EXPECT_TRUE(shaper->LayoutRow(u"").clusters.empty());
}

TEST_F(TextLayoutContract, AMarkBelongsToTheClusterOfItsBase) {
    const std::u16string row = u"cafe\u0301 ok";
    const RowLayout l = shaper->LayoutRow(row);
    ExpectWellFormed(l, row.size());
    // Unit 3 is the "e" and unit 4 its combining accent; both must lead to the same cluster, which
    // is two units long.
    const int32_t e = host::ClusterOf(l, 3);
    EXPECT_EQ(host::ClusterOf(l, 4), e);
    EXPECT_EQ(l.clusters[static_cast<size_t>(e)].length, 2);
    // Selecting the mark alone shows its whole cluster.
    EXPECT_EQ(host::RangeExtents(l, 4, 5), host::RangeExtents(l, 3, 4));
}

TEST_F(TextLayoutContract, ARightToLeftRunShowsReversedInsideTheRow) {
    const RowLayout l = shaper->LayoutRow(kMixed);
    ExpectWellFormed(l, kMixed.size());
    // Units 3 to 7 form one right-to-left run, the space at 5 between the words included, so they
    // show as 7, 6, 5, 4, 3. The spaces at 2 and 8 stay in place with the Latin text.
    EXPECT_EQ(VisualStarts(l), (std::vector<int32_t>{0, 1, 2, 7, 6, 5, 4, 3, 8, 9, 10}));
    for (const int32_t u : {3, 4, 6, 7})
        EXPECT_TRUE(l.clusters[static_cast<size_t>(host::ClusterOf(l, u))].rightToLeft) << u;
    EXPECT_FALSE(l.clusters[static_cast<size_t>(host::ClusterOf(l, 9))].rightToLeft);
}

TEST_F(TextLayoutContract, ARangeAcrossAChangeOfDirectionHasSeveralExtents) {
    const RowLayout l = shaper->LayoutRow(kMixed);
    // The expected edges are taken from the layout's own clusters, so the cases hold for whatever
    // font is set.
    auto box = [&](int32_t unit) {
        const auto& c = l.clusters[static_cast<size_t>(host::ClusterOf(l, unit))];
        return LaidExtent{c.left, c.left + c.advance};
    };
    struct Case {
        int32_t begin, end;
        std::vector<LaidExtent> want;
    };
    // Extents are expected from left to right, with clusters that touch merged into one: the whole
    // row is a single piece, and an empty range gives none.
    const std::vector<Case> cases = {
        // "b", the space and the first Hebrew letter: the letter shows at the run's right.
        {1, 4, {{box(1).left, box(2).right}, box(3)}},
        // The first Hebrew word: one piece, on the run's right.
        {3, 5, {{box(4).left, box(3).right}}},
        // The last Hebrew letter through "c": the letter at the run's left, then " c".
        {7, 10, {box(7), {box(8).left, box(9).right}}},
        {0, static_cast<int32_t>(kMixed.size()), {{0, l.width}}},
        {5, 5, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "[" << c.begin << ", " << c.end << ")");
        EXPECT_EQ(host::RangeExtents(l, c.begin, c.end), c.want);
    }
}

TEST_F(TextLayoutContract, TheHitMapIsInverseToTheExtents) {
    const RowLayout l = shaper->LayoutRow(kMixed);
    for (size_t i = 0; i < l.clusters.size(); ++i) {
        const auto& c = l.clusters[i];
        SCOPED_TRACE(testing::Message() << "cluster at " << c.start);
        const auto ext = host::RangeExtents(l, c.start, c.start + c.length);
        ASSERT_EQ(ext.size(), 1u);
        // The probes fall in the left and the right half of the cluster: for edges 100 and 140 the
        // quarter is 10 and they are at 109 and 130. The minimum of 1 keeps both inside a very
        // narrow cluster; with 0 they would land at left - 1 and at right, outside it.
        const int32_t quarter = std::max((ext[0].right - ext[0].left) / 4, 1);
        const auto left = host::HitAt(l, ext[0].left + quarter - 1);
        const auto right = host::HitAt(l, ext[0].right - quarter);
        EXPECT_EQ(left.cluster, static_cast<int32_t>(i));
        EXPECT_EQ(right.cluster, static_cast<int32_t>(i));
        // Reading starts on the left of a left-to-right cluster, on the right of the other.
        EXPECT_EQ(left.trailing, c.rightToLeft);
        EXPECT_EQ(right.trailing, !c.rightToLeft);
    }
    // A point beyond either end goes to the outermost cluster as shown, not to the first or last
    // in logical order.
    EXPECT_EQ(host::HitAt(l, -50).cluster, l.visual.front());
    EXPECT_EQ(host::HitAt(l, l.width + 50).cluster, l.visual.back());
    EXPECT_TRUE(host::HitAt(l, l.width + 50).trailing);
}

TEST_F(TextLayoutContract, APrintedRowStaysInsideItsWidthAndItsColoursFollowTheGlyphs) {
    const RowLayout l = shaper->LayoutRow(kMixed);
    const int32_t w = Pixels(static_cast<float>(l.width));
    // Leaves a strip to the right of the row, so the check that nothing is printed there has
    // pixels to look at.
    ASSERT_LT(w + 4, width);
    // The second Hebrew word on green.
    Print(kMixed, l, {{6, kBlack, kGreen}, {8, kBlack, kWhite}});
    EXPECT_EQ(s.PixelRow(s.CurrentY()), pitch);
    EXPECT_GT(pitch * w - Count(0, w, 0, pitch, kWhite), 0);
    EXPECT_EQ(Count(w + 2, width, 0, height, kWhite), (width - w - 2) * height);
    // The second word shows to the left of the first, directly after "ab ", so the green cell must
    // be found through the layout and not by measuring the text before unit 6.
    const auto green = host::RangeExtents(l, 6, 8);
    ASSERT_EQ(green.size(), 1u);
    const int32_t gl = Pixels(static_cast<float>(green[0].left)), gr = Pixels(static_cast<float>(green[0].right));
    // The top left and bottom right pixels together show that the fill spans the full width of the
    // word and the full height of the row.
    EXPECT_EQ(rt->BufferPixel(gl, 0), kGreen);
    EXPECT_EQ(rt->BufferPixel(gr - 1, pitch - 1), kGreen);
    EXPECT_EQ(Count(gl, gr, 0, pitch, kWhite), 0);
    EXPECT_EQ(Count(0, gl, 0, height, kGreen) + Count(gr, width, 0, height, kGreen), 0);
}

TEST_F(TextLayoutContract, ASimpleRowPrintsFromItsLayoutAsPrintRunsPrintsIt) {
    // The tab makes the comparison cover tab stops too: the layout has to place "WMA" on the same
    // pixel as PrintRuns does.
    const std::u16string row = u"Mixed gjpq\tWMA 0123";
    const std::vector<PrintRun> runs = {{2, kBlack, kGreen}, {4, kBlack, kWhite}};
    s.SetCurrentX(0);
    s.SetCurrentY(0);
    s.PrintRuns(row, runs, 0);
    const auto plain = rt->BufferImage(width, height);
    s.Cls();
    Print(row, shaper->LayoutRow(row), runs);
    EXPECT_EQ(rt->BufferImage(width, height), plain);
}

TEST_F(TextLayoutContract, ALayoutFromAnotherFontIsLaidOutAgainToPrint) {
    // Made before the font size changes, so its advances no longer fit the font in use when it is
    // printed below.
    const RowLayout small = shaper->LayoutRow(kMixed);
    s.Font().PutProperty(host::kFontSize, host::Variant::Cy(host::Currency{140000}));
    const RowLayout large = shaper->LayoutRow(kMixed);
    // The sizes must really differ; otherwise both prints would match even if the old layout were
    // used as it is.
    ASSERT_GT(large.width, small.width);
    Print(kMixed, large, {});
    const auto fresh = rt->BufferImage(width, height);
    s.Cls();
    Print(kMixed, small, {});
    EXPECT_EQ(rt->BufferImage(width, height), fresh);
}

}  // namespace
