/*
 * Turns shaped clusters into a placed row and answers where text lies in it. PlaceClusters walks
 * the visual order to set edges in pixels, and ScaleLayout then converts those edges in place, so
 * it must run after it and once. RangeExtents and HitAt read the visual order, while ClusterOf
 * searches the logical one.
 */
#include "host/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "host/Arith.h"
#include "host/TabStops.h"

namespace ambrel::host {

std::vector<LaidExtent> RangeExtents(const RowLayout& layout, int32_t begin, int32_t end) {
    std::vector<LaidExtent> out;
    if (begin >= end) return out;
    for (const int32_t i : layout.visual) {
        const LaidCluster& c = layout.clusters[static_cast<size_t>(i)];
        if (c.start >= end || c.start + c.length <= begin || c.advance == 0) continue;
        const int32_t right = c.left + c.advance;
        // Visual order makes left edges ascend, so comparing with the last extent is enough: [0,
        // 10) and [10, 20) become [0, 20).
        if (!out.empty() && out.back().right == c.left)
            out.back().right = right;
        else
            out.push_back({c.left, right});
    }
    return out;
}

LaidHit HitAt(const RowLayout& layout, int32_t x) {
    // The clusters with width, in visual order; with none, every cluster.
    std::vector<int32_t> wide;
    for (const int32_t i : layout.visual)
        if (layout.clusters[static_cast<size_t>(i)].advance > 0) wide.push_back(i);
    const std::vector<int32_t>& order = wide.empty() ? layout.visual : wide;
    if (order.empty()) return {-1, false};
    // The first cluster whose right edge lies past x, else the rightmost.
    auto it = std::upper_bound(order.begin(), order.end(), x, [&](int32_t v, int32_t i) {
        const LaidCluster& c = layout.clusters[static_cast<size_t>(i)];
        return v < c.left + c.advance;
    });
    // An x at or past the last right edge finds nothing; order is not empty here, so stepping back
    // is valid.
    if (it == order.end()) --it;
    const LaidCluster& c = layout.clusters[static_cast<size_t>(*it)];
    // Doubled so an odd advance has an exact middle: the middle belongs to the right half.
    const bool rightHalf = int64_t{2} * (x - c.left) >= c.advance;
    // With left 0 and advance 5, x = 2 is the left half (4 < 5) and x = 3 the right; right-to-left
    // swaps which one is trailing.
    return {*it, rightHalf != c.rightToLeft};
}

int32_t ClusterOf(const RowLayout& layout, int32_t unit) {
    if (layout.clusters.empty()) return -1;
    auto it = std::upper_bound(layout.clusters.begin(), layout.clusters.end(), unit,
                               [](int32_t u, const LaidCluster& c) { return u < c.start; });
    // Only starts are compared, so a unit past the row's end gives the last cluster.
    if (it == layout.clusters.begin()) return 0;
    return static_cast<int32_t>(it - layout.clusters.begin()) - 1;
}

void PlaceClusters(RowLayout& layout, std::u16string_view row, int32_t stopPixels) {
    int32_t x = 0;
    for (const int32_t i : layout.visual) {
        LaidCluster& c = layout.clusters[static_cast<size_t>(i)];
        // Needs the x reached so far: with a stop of 56, a tab at 60 gets 52 and ends at 112.
        if (row[static_cast<size_t>(c.start)] == u'\t') c.advance = host::TabWidthAt(x, stopPixels);
        c.left = x;
        x = CheckedAdd(x, c.advance);
    }
    layout.width = x;
}

void ScaleLayout(RowLayout& layout, double unitsPerPixel) {
    // A whole number of units to the pixel (15 at 96 dots an inch) needs no rounding.
    const bool whole = unitsPerPixel == std::floor(unitsPerPixel) && std::fabs(unitsPerPixel) < 65536.0;
    const auto perPixel = static_cast<int64_t>(whole ? unitsPerPixel : 0.0);
    auto scaled = [&](int32_t px) {
        if (whole) return static_cast<int32_t>(std::clamp<int64_t>(px * perPixel, INT32_MIN, INT32_MAX));
        return static_cast<int32_t>(std::clamp(std::nearbyint(px * unitsPerPixel), -2147483648.0, 2147483647.0));
    };
    for (LaidCluster& c : layout.clusters) {
        const int32_t left = scaled(c.left);
        // At 1.5 units a pixel, two one-pixel clusters have edges 0, 2, 3, so advances 2 and 1;
        // rounding each advance alone would total 4. Both edges are read before left is
        // overwritten.
        c.advance = scaled(c.left + c.advance) - left;
        c.left = left;
    }
    layout.width = scaled(layout.width);
}

}  // namespace ambrel::host
