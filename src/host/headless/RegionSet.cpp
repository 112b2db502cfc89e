/*
 * Builds and queries pixel regions made of horizontal bands of spans. Combine cuts the plane into
 * stretches of rows at every band edge, lets CombineSpans merge the two span lists of each
 * stretch, and joins neighbouring stretches that come out alike. That joining keeps the
 * representation unique, which equality by plain member comparison relies on. The query methods
 * just walk the finished bands.
 */
#include "host/headless/RegionSet.h"

#include <algorithm>

namespace ambrel::headless {
namespace {

// Combines two span lists by walking their edges together: each edge toggles the
// side it belongs to, and an edge of the result is written wherever op(inA, inB)
// changes. Edges where the result does not change (touching spans) vanish.
std::vector<Span> CombineSpans(const std::vector<Span>& a, const std::vector<Span>& b,
                               RegionSet::Op op) {
    // Numbers the edges of a list from left to right: even k is a span's left edge, odd k its
    // right edge.
    auto edgeAt = [](const std::vector<Span>& s, size_t k) {
        return k % 2 == 0 ? s[k / 2].left : s[k / 2].right;
    };
    const size_t na = a.size() * 2, nb = b.size() * 2;
    size_t ia = 0, ib = 0;
    bool inA = false, inB = false, out = false;
    std::vector<Span> result;
    while (ia < na || ib < nb) {
        int32_t x;
        if (ib >= nb || (ia < na && edgeAt(a, ia) <= edgeAt(b, ib)))
            x = edgeAt(a, ia);
        else
            x = edgeAt(b, ib);
        // Both sides toggle before the result is judged when they share an edge. For [0,5) Or
        // [5,9), A ends and B starts at 5, the result stays on, and one span [0,9) comes out.
        // [0,10) Xor [4,6) gives [0,4) and [6,10).
        if (ia < na && edgeAt(a, ia) == x) { inA = !inA; ++ia; }
        if (ib < nb && edgeAt(b, ib) == x) { inB = !inB; ++ib; }
        const bool now = op == RegionSet::Op::Or ? (inA || inB) : (inA != inB);
        if (now == out) continue;
        // A span opens with a provisional right edge, which the next change fills in. Both lists
        // end switched off, so the last span is closed too.
        if (now)
            result.push_back({x, x});
        else
            result.back().right = x;
        out = now;
    }
    return result;
}

}  // namespace

// Corners are put in order first, so (10, 8, 2, 3) gives columns 2..9 of rows 3..7.
RegionSet RegionSet::Rect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    RegionSet r;
    if (left < right && top < bottom) r.bands_.push_back({top, bottom, {{left, right}}});
    return r;
}

RegionSet RegionSet::Combine(const RegionSet& a, const RegionSet& b, Op op) {
    // Every band edge of either side starts a stretch of rows in which both sides
    // have constant spans.
    std::vector<int32_t> ys;
    for (const RegionSet* r : {&a, &b})
        for (const Band& band : r->bands_) {
            ys.push_back(band.top);
            ys.push_back(band.bottom);
        }
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());

    // Static because spansAt returns a reference, which must outlive the call.
    static const std::vector<Span> kNone;
    // k only moves forward, so y must not decrease between calls; each band list is then walked
    // once for the whole combination.
    auto spansAt = [](const std::vector<Band>& bands, size_t& k, int32_t y) -> const std::vector<Span>& {
        while (k < bands.size() && bands[k].bottom <= y) ++k;
        return k < bands.size() && bands[k].top <= y ? bands[k].spans : kNone;
    };

    RegionSet result;
    size_t ka = 0, kb = 0;
    // The last edge only closes a stretch, so n edges give n - 1 stretches.
    for (size_t i = 0; i + 1 < ys.size(); ++i) {
        const int32_t top = ys[i], bottom = ys[i + 1];
        std::vector<Span> spans = CombineSpans(spansAt(a.bands_, ka, top), spansAt(b.bands_, kb, top), op);
        if (spans.empty()) continue;
        // Or-ing a rectangle over rows 0..9 with one inside it over rows 4..5 yields three
        // stretches with equal spans, joined here into one band. The test on bottom keeps bands
        // apart when an empty stretch was dropped between them.
        if (!result.bands_.empty() && result.bands_.back().bottom == top &&
            result.bands_.back().spans == spans)
            result.bands_.back().bottom = bottom;
        else
            result.bands_.push_back({top, bottom, std::move(spans)});
    }
    return result;
}

std::vector<PixelRect> RegionSet::Rects() const {
    std::vector<PixelRect> rects;
    for (const Band& band : bands_)
        for (const Span& s : band.spans) rects.push_back({s.left, band.top, s.right, band.bottom});
    return rects;
}

// Left and top edges belong to the region, right and bottom edges do not.
bool RegionSet::Contains(int32_t x, int32_t y) const {
    for (const Band& band : bands_) {
        if (y < band.top || y >= band.bottom) continue;
        for (const Span& s : band.spans)
            if (x >= s.left && x < s.right) return true;
    }
    return false;
}

void RegionSet::ForEachClippedRow(
    int32_t width, int32_t height,
    const std::function<void(int32_t y, int32_t left, int32_t right)>& paint) const {
    for (const Band& band : bands_) {
        // Rows are clipped before the loop, so a band reaching far outside the raster costs no
        // iterations there.
        const int32_t y0 = std::max(band.top, 0), y1 = std::min(band.bottom, height);
        for (int32_t y = y0; y < y1; ++y)
            for (const Span& s : band.spans) {
                const int32_t x0 = std::max(s.left, 0), x1 = std::min(s.right, width);
                // A span wholly outside the width ends up with x0 >= x1 and is not painted.
                if (x0 < x1) paint(y, x0, x1);
            }
    }
}

}  // namespace ambrel::headless
