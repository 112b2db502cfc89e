// An exact region of the plane: a set of pixels held as y-bands, each band a sorted
// list of disjoint x-spans. Memory grows with the number of distinct edges, never with
// the coordinates, so a rectangle tens of thousands of pixels off the raster costs
// the same as one on it. Coordinates are pixels; rectangles are [left, right) x
// [top, bottom) as GDI takes them.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

namespace ambrel::headless {

struct Span {
    int32_t left = 0;
    int32_t right = 0;  // excluded
    bool operator==(const Span&) const = default;
};

struct Band {
    int32_t top = 0;
    int32_t bottom = 0;  // excluded
    std::vector<Span> spans;
    bool operator==(const Band&) const = default;
};

struct PixelRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const PixelRect&) const = default;
};

class RegionSet {
public:
    enum class Op { Or, Xor };

    RegionSet() = default;  // empty
    // The rectangle with its corners in any order (GDI orders them); empty when it
    // has no width or no height.
    static RegionSet Rect(int32_t left, int32_t top, int32_t right, int32_t bottom);
    static RegionSet Combine(const RegionSet& a, const RegionSet& b, Op op);

    bool Empty() const noexcept { return bands_.empty(); }
    // invariant: bands sorted by top, disjoint, none empty, no two touching bands
    // with equal spans; spans sorted, disjoint and not touching. So two equal pixel
    // sets compare equal.
    const std::vector<Band>& Bands() const noexcept { return bands_; }
    bool operator==(const RegionSet&) const = default;
    // One rectangle per span of every band, top to bottom, left to right.
    std::vector<PixelRect> Rects() const;
    bool Contains(int32_t x, int32_t y) const;

    // Calls paint(y, left, right) for every row of pixels of the region that lies
    // within [0, width) x [0, height), clipped to it.
    void ForEachClippedRow(int32_t width, int32_t height,
                           const std::function<void(int32_t y, int32_t left, int32_t right)>& paint) const;

private:
    std::vector<Band> bands_;
};

}  // namespace ambrel::headless
