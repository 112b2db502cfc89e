// Readers of a highlight on the headless display: which pixels a drag inverted.
#pragma once
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "host/headless/RegionSet.h"

namespace ambrel::test {

using Pixels = std::vector<headless::Rgb>;

// The pixels that differ between two pictures of the same display, as a set of points;
// every one of them must be the exact inverse of what it was.
inline std::set<std::pair<int, int>> Inverted(const Pixels& before, const Pixels& after, int width) {
    std::set<std::pair<int, int>> points;
    for (size_t i = 0; i < before.size(); ++i) {
        if (before[i] == after[i]) continue;
        EXPECT_EQ(after[i], before[i] ^ 0x00FFFFFFu) << "pixel " << i << " changed but is not inverted";
        points.insert({static_cast<int>(i) % width, static_cast<int>(i) / width});
    }
    return points;
}

inline std::set<std::pair<int, int>> PointsOf(const headless::PixelRect& r) {
    std::set<std::pair<int, int>> points;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) points.insert({x, y});
    return points;
}

}  // namespace ambrel::test
