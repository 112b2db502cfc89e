#include "selection/SelectionRange.h"

#include <algorithm>

#include "text/SurrogatePairs.h"
#include "text/Clusters.h"

namespace ambrel {

SelOrdered OrderSelection(const SelPoints& p) {
    const bool anchorIsLow = p.nAnchorRow < p.nCurRow ||
                             (p.nAnchorRow == p.nCurRow && p.nAnchorCol < p.nCurCol);
    if (anchorIsLow) return {p.nAnchorCol, p.nAnchorRow, p.nCurCol, p.nCurRow};
    return {p.nCurCol, p.nCurRow, p.nAnchorCol, p.nAnchorRow};
}

RowPart PartOfRow(const SelOrdered& r, int32_t nRow, int32_t nLength) {
    // Columns are clamped to 0..nLength before any arithmetic, so no sum can overflow.
    auto clampCol = [nLength](int32_t col) { return std::clamp(col, 0, nLength); };
    if (r.nLoRow == r.nHiRow) {
        // Characters nLoCol..nHiCol (1-based, inclusive).
        const int32_t first = std::max(r.nLoCol, 1);
        const int32_t before = clampCol(first - 1);
        const int32_t last = clampCol(r.nHiCol);
        return {before, std::max(0, last - before)};
    }
    if (nRow == r.nHiRow) {  // top row: from nHiCol to the end of the row
        const int32_t before = clampCol(r.nHiCol - 1);
        return {before, nLength - before};
    }
    if (nRow == r.nLoRow) return {0, clampCol(r.nLoCol)};  // bottom row: up to nLoCol
    return {0, nLength};                                    // rows between: all of it
}

RowPart PartOfRowText(const SelOrdered& range, int32_t nRow, std::u16string_view s,
                      const host::RowLayout* layout) {
    RowPart part = PartOfRow(range, nRow, static_cast<int32_t>(s.size()));
    if (layout && part.taken > 0) {
        // Each widening can reach into a cluster of the other kind (lam-alef is two
        // user-perceived characters; an engine may place a variation selector apart from
        // its base), so both are applied until neither moves an end. The ends only grow.
        int32_t begin = part.before, end = part.before + part.taken;
        for (;;) {
            const auto& first = layout->clusters[static_cast<size_t>(host::ClusterOf(*layout, begin))];
            const auto& last = layout->clusters[static_cast<size_t>(host::ClusterOf(*layout, end - 1))];
            auto from = static_cast<size_t>(std::min(begin, first.start));
            auto to = static_cast<size_t>(std::max(end, last.start + last.length));
            if (!text::IsClusterBoundary(s, from)) from = text::PreviousClusterBoundary(s, from);
            if (!text::IsClusterBoundary(s, to)) to = text::NextClusterBoundary(s, to);
            if (static_cast<int32_t>(from) == begin && static_cast<int32_t>(to) == end) return {begin, end - begin};
            begin = static_cast<int32_t>(from);
            end = static_cast<int32_t>(to);
        }
    }
    const auto before = static_cast<size_t>(part.before);
    if (part.taken > 0 && text::IsSecondHalfAt(s, before)) {
        --part.before;
        ++part.taken;
    }
    const auto end = static_cast<size_t>(part.before + part.taken);
    if (part.taken > 0 && text::IsSecondHalfAt(s, end)) ++part.taken;
    return part;
}

std::u16string SelectedText(const SelPoints& points, const Rows& rows, const RowLayouts* layouts) {
    const SelOrdered range = OrderSelection(points);
    // Read from the top row down; the same text as putting each higher row in front.
    std::u16string result;
    for (int32_t r = range.nHiRow; r >= range.nLoRow; --r) {
        const std::u16string& s = rows.Item(r);
        const RowPart part = PartOfRowText(range, r, s, layouts ? layouts->Of(r) : nullptr);
        if (r != range.nHiRow) result += u"\r\n";
        result.append(s, static_cast<size_t>(part.before), static_cast<size_t>(part.taken));
    }
    return result;
}

}  // namespace ambrel
