/*
 * Checks region arithmetic in three ways: against a plain pixel grid on random input, by comparing
 * regions built by different routes, and with coordinates near the 32-bit limits. Rectangles are
 * half-open, so right and bottom edges are not part of them.
 */
#include <gtest/gtest.h>

#include <array>
#include <random>

#include "host/headless/RegionSet.h"

using ambrel::headless::PixelRect;
using ambrel::headless::RegionSet;
using Op = RegionSet::Op;

namespace {

TEST(RegionSet, CombinesToTheSamePixelsAsAPixelGridOnRandomRectangles) {
    constexpr int kSize = 24;
    using Grid = std::array<std::array<bool, kSize>, kSize>;
    // The fixed seed repeats the same sequence, so a reported round can be reproduced.
    std::mt19937 rng(20261222);
    // Corners run from -4 to 28 and so reach past all four sides of the 24-pixel grid, which
    // brings clipping into play.
    std::uniform_int_distribution<int32_t> coord(-4, kSize + 4);
    for (int round = 0; round < 200; ++round) {
        RegionSet region;
        Grid grid{};
        for (int step = 0; step < 6; ++step) {
            const int32_t l = coord(rng), t = coord(rng), r = coord(rng), b = coord(rng);
            const Op op = rng() % 2 ? Op::Or : Op::Xor;
            region = RegionSet::Combine(region, RegionSet::Rect(l, t, r, b), op);
            for (int y = 0; y < kSize; ++y)
                for (int x = 0; x < kSize; ++x) {
                    // Corners are drawn independently and may be reversed, so the model sorts them
                    // as Rect is expected to.
                    const bool in = x >= std::min(l, r) && x < std::max(l, r) &&
                                    y >= std::min(t, b) && y < std::max(t, b);
                    grid[y][x] = op == Op::Or ? (grid[y][x] || in) : (grid[y][x] != in);
                }
        }
        Grid painted{};
        region.ForEachClippedRow(kSize, kSize, [&](int32_t y, int32_t x0, int32_t x1) {
            for (int32_t x = x0; x < x1; ++x) {
                EXPECT_FALSE(painted[y][x]) << "pixel painted twice";
                painted[y][x] = true;
            }
        });
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                ASSERT_EQ(region.Contains(x, y), grid[y][x]) << "round " << round << " at " << x << "," << y;
                ASSERT_EQ(painted[y][x], grid[y][x]) << "round " << round << " at " << x << "," << y;
            }
    }
}

TEST(RegionSet, EqualPixelSetsHaveOneFormWhateverTheyWereBuiltFrom) {
    // Two halves of a rectangle, side by side and one above the other, are the rectangle.
    const RegionSet whole = RegionSet::Rect(0, 0, 10, 10);
    EXPECT_EQ(RegionSet::Combine(RegionSet::Rect(0, 0, 4, 10), RegionSet::Rect(4, 0, 10, 10), Op::Or), whole);
    // The halves do not overlap, so Xor must give the same result as Or.
    EXPECT_EQ(RegionSet::Combine(RegionSet::Rect(0, 0, 10, 3), RegionSet::Rect(0, 3, 10, 10), Op::Xor), whole);
    EXPECT_EQ(RegionSet::Rect(10, 10, 0, 0), whole);
    EXPECT_TRUE(RegionSet::Combine(whole, whole, Op::Xor).Empty());
    EXPECT_TRUE(RegionSet::Rect(0, 0, 0, 0).Empty());
    EXPECT_TRUE(RegionSet::Rect(5, 0, 5, 10).Empty());
}

TEST(RegionSet, FarAwayCoordinatesStayExactAndPaintOnlyTheirPartOnTheRaster) {
    const RegionSet far = RegionSet::Combine(RegionSet::Rect(INT32_MIN, -2000000000, INT32_MAX, 3),
                                             RegionSet::Rect(-70000, 1, 90000, 90000), Op::Xor);
    // The overlap, rows 1 and 2 between -70000 and 90000, cancels out. That leaves a full band
    // above row 1, two pieces beside the hole, and the second rectangle from row 3 down. The width
    // from INT32_MIN to INT32_MAX does not fit in int32_t.
    EXPECT_EQ(far.Rects(), (std::vector<PixelRect>{{INT32_MIN, -2000000000, INT32_MAX, 1},
                                                   {INT32_MIN, 1, -70000, 3},
                                                   {90000, 1, INT32_MAX, 3},
                                                   {-70000, 3, 90000, 90000}}));
    std::vector<PixelRect> rows;
    far.ForEachClippedRow(4, 5, [&](int32_t y, int32_t x0, int32_t x1) { rows.push_back({x0, y, x1, y + 1}); });
    // Rows 1 and 2 are absent because columns 0 to 3 lie inside the hole.
    EXPECT_EQ(rows, (std::vector<PixelRect>{{0, 0, 4, 1}, {0, 3, 4, 4}, {0, 4, 4, 5}}));
}

}  // namespace
