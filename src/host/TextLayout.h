// The layout of one row of text as the run time's text engine shapes it, in the
// surface's current font: what the core needs where order or width depends on context
// (right-to-left runs, marks, joined letters, pairs), where one width per character
// cannot serve.
//
// A RowLayout is a plain value: cheap to copy and to keep per line. Positions and
// advances are whole scale units (twips), x counted from the row's start; code units
// count in the row's text (UTF-16). The row reads left to right as a whole; a
// right-to-left run stands inside it in visual order.
#pragma once
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "host/PrintRun.h"

namespace ambrel::host {

// One cluster: the smallest piece of text the engine places as a whole (a base with its
// marks, a surrogate pair, a ligature). Nothing selects, hits or wraps inside it.
struct LaidCluster {
    int32_t start;     // its first code unit
    int32_t length;    // code units, at least 1
    int32_t left;      // its left edge in the row
    int32_t advance;   // its width (0 for a cluster of marks alone)
    bool rightToLeft;  // read right to left: its leading half is its right half
};

// The x range [left, right) of a row.
struct LaidExtent {
    int32_t left;
    int32_t right;
    friend bool operator==(const LaidExtent& a, const LaidExtent& b) {
        return a.left == b.left && a.right == b.right;
    }
};

// Which cluster an x falls on, and on which half of it in reading order.
struct LaidHit {
    int32_t cluster;  // index into RowLayout::clusters; -1 for an empty row
    bool trailing;    // the half reading ends on (the left half of a right-to-left one)
};

// What an engine keeps of its own shaping (glyphs, fonts) so the row prints from the
// very layout that measured it. Opaque to the core.
struct ShapedGlyphs {
    virtual ~ShapedGlyphs() = default;
};

struct RowLayout {
    // Logical order; together they cover the row's code units exactly once.
    std::vector<LaidCluster> clusters;
    // Indices into clusters, left to right as the row shows them.
    std::vector<int32_t> visual;
    // The row's width: the right edge of its rightmost cluster.
    int32_t width = 0;
    // The engine's own data for printing; may be null (the engine then shapes again).
    std::shared_ptr<const ShapedGlyphs> glyphs;
};

// The visual extents of the logical range [begin, end) of code units: every cluster
// that holds one of them, whole, as x ranges left to right, touching ones merged. A
// range crossing a change of direction gives several.
std::vector<LaidExtent> RangeExtents(const RowLayout& layout, int32_t begin, int32_t end);

// The cluster under x. Left of the row it is the leftmost cluster, right of it the
// rightmost, each on its outer half; a cluster of no width is never hit while one with
// width is there.
LaidHit HitAt(const RowLayout& layout, int32_t x);

// The index of the cluster holding code unit `unit` (clamped to the row); -1 when empty.
int32_t ClusterOf(const RowLayout& layout, int32_t unit);

// The engine behind a surface: lays out a row and prints a laid-out row.
class TextShaper {
public:
    virtual ~TextShaper() = default;
    // The row (no CR LF in it) in the surface's current font; a tab advances to the
    // next tab stop as PrintRuns places it, counted along the row as it shows.
    virtual RowLayout LayoutRow(std::u16string_view row) = 0;
    // Prints row, laid out as layout (LayoutRow of the same row in the same font; a
    // layout from another font is laid out again), where PrintRuns(row, runs, firstRow)
    // would, in the colours of the runs and with their backgrounds under each cluster's
    // extent. Then CurrentX is 0 and CurrentY one row below the printed one.
    virtual void PrintLayout(std::u16string_view row, const RowLayout& layout,
                             const std::vector<PrintRun>& runs, int32_t firstRow) = 0;
};

// Building blocks the engines share. Clusters come in logical order with their
// advances in pixels; PlaceClusters takes the visual order, sets each tab's advance for
// where it lands (stop: the tab stop in pixels) and each cluster's left, and the width.
void PlaceClusters(RowLayout& layout, std::u16string_view row, int32_t stopPixels);
// Converts a layout placed in pixels to scale units: edges are converted, so advances
// add up to the converted width exactly.
void ScaleLayout(RowLayout& layout, double unitsPerPixel);

}  // namespace ambrel::host
