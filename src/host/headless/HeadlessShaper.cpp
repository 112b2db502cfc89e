/*
 * Cuts a row into clusters in logical order with whole-pixel advances, then builds the visual
 * order by reversing right-to-left runs. Left edges start at 0; PlaceClusters runs last because it
 * needs the finished order.
 */
#include "host/headless/HeadlessShaper.h"

#include <algorithm>
#include <cmath>

#include "host/Arith.h"
#include "host/TabStops.h"

namespace ambrel::headless {

namespace {

bool IsHigh(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLow(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }
bool Extends(char16_t u) { return (u >= 0x0300 && u <= 0x036F) || (u >= 0xFE00 && u <= 0xFE0F); }
bool ReadsRightToLeft(char16_t u) {
    return (u >= 0x05D0 && u <= 0x05EA) || (u >= 0x0621 && u <= 0x064A);
}

constexpr char16_t kLam = 0x0644, kAlef = 0x0627;

}  // namespace

host::RowLayout ShapeRowPixels(const host::HeadlessFont& font, std::u16string_view row) {
    host::RowLayout layout;
    const size_t n = row.size();
    // Clusters, logical order, widths in pixels.
    for (size_t i = 0; i < n;) {
        const size_t start = i;
        int32_t advance = 0;
        if (IsHigh(row[i]) && i + 1 < n && IsLow(row[i + 1])) {
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            const char32_t ch = 0x10000 + ((static_cast<char32_t>(row[i]) - 0xD800) << 10) +
                                (static_cast<char32_t>(row[i + 1]) - 0xDC00);
            advance = static_cast<int32_t>(font.GlyphWidthPixels(ch));
            i += 2;
        } else if (row[i] == kLam && i + 1 < n && row[i + 1] == kAlef) {
            const double two = font.GlyphWidthPixels(kLam) + font.GlyphWidthPixels(kAlef);
            // Rounded down to keep advances whole: two letters of 7 pixels give 28 / 3, so 9. The
            // lower bound of 1 keeps a tiny font from producing an empty cell.
            advance = static_cast<int32_t>(std::max(1.0, std::floor(two * 2 / 3)));
            i += 2;
        } else {
            // A mark gets here only at the start of the row, since the loop below takes in those
            // that follow a cluster.
            advance = Extends(row[i]) ? 0 : static_cast<int32_t>(font.GlyphWidthPixels(row[i]));
            ++i;
        }
        while (i < n && Extends(row[i])) ++i;
        layout.clusters.push_back({static_cast<int32_t>(start), static_cast<int32_t>(i - start), 0,
                                   advance, ReadsRightToLeft(row[start])});
    }
    // Right-to-left runs: from a right-to-left cluster to the last one that follows it
    // with only right-to-left clusters and spaces between.
    const size_t count = layout.clusters.size();
    layout.visual.reserve(count);
    for (size_t c = 0; c < count;) {
        if (!layout.clusters[c].rightToLeft) {
            layout.visual.push_back(static_cast<int32_t>(c++));
            continue;
        }
        size_t last = c;
        // Only a right-to-left cluster moves last, so spaces count once another such cluster
        // follows. For letter, space, letter, space, Latin letter, last stops at 2 and the visual
        // order is 2, 1, 0, 3, 4.
        for (size_t k = c + 1; k < count; ++k) {
            const host::LaidCluster& next = layout.clusters[k];
            if (next.rightToLeft)
                last = k;
            else if (row[static_cast<size_t>(next.start)] != u' ')
                break;
        }
        // The test decrements k after comparing, so the body sees last down to c and the unsigned
        // index never wraps, even when c is 0.
        for (size_t k = last + 1; k-- > c;) {
            layout.clusters[k].rightToLeft = true;  // a space inside the run reads with it
            layout.visual.push_back(static_cast<int32_t>(k));
        }
        c = last + 1;
    }
    host::PlaceClusters(layout, row,
                        host::TabStop(static_cast<int32_t>(font.AveCharWidthPixels())));
    return layout;
}

}  // namespace ambrel::headless
