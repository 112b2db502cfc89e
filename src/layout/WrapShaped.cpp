#include "layout/WrapShaped.h"

#include <algorithm>

#include "host/Arith.h"
#include "layout/WrapLine.h"
#include "layout/WrapTabbed.h"
#include "text/Clusters.h"

namespace ambrel::layout {

namespace {

// Code units the engine lays out at once, at most (a longer user-perceived character
// is one piece by itself).
constexpr size_t kPieceUnits = 4096;
// Code units one call of the wrapping rule reads at least; doubled while it finds no
// break in them.
constexpr size_t kWindowUnits = 64;

bool IsBreakUnit(char16_t c) { return c == u'\r' || c == u'\n'; }

// Lays out piece [from, to) of segment (which starts at unit base of the text) and
// writes its clusters' widths; a unit inside an engine cluster may not start a row.
void LayPiece(std::u16string_view segment, size_t base, size_t from, size_t to,
              host::TextShaper& shaper, ShapedUnits& out) {
    const host::RowLayout layout = shaper.LayoutRow(segment.substr(from, to - from));
    for (const host::LaidCluster& c : layout.clusters) {
        const size_t first = base + from + static_cast<size_t>(c.start);
        out.widths[first] = c.advance;
        for (size_t k = 1; k < static_cast<size_t>(c.length); ++k) out.starts[first + k] = 0;
    }
}

// Sum of widths [from, to) of units, 64 bits (a row's width can pass 32 bits only on
// the way to an overflow the wrap raises itself).
int64_t WidthOf(const ShapedUnits& units, size_t from, size_t to) {
    int64_t w = 0;
    for (size_t k = from; k < to; ++k) w += units.widths[k];
    return w;
}

}  // namespace

void MeasureShaped(std::u16string_view text, host::TextShaper& shaper, const UnitWidth& breakWidth,
                   ShapedUnits& out) {
    const size_t n = text.size();
    out.widths.assign(n, 0);
    out.starts.assign(n, 0);
    for (size_t seg = 0; seg < n;) {
        if (IsBreakUnit(text[seg])) {
            out.widths[seg] = breakWidth(text, seg);
            // The LF of a CR LF belongs to its CR.
            out.starts[seg] = text[seg] == u'\n' && seg > 0 && text[seg - 1] == u'\r' ? 0 : 1;
            ++seg;
            continue;
        }
        size_t segEnd = seg;
        while (segEnd < n && !IsBreakUnit(text[segEnd])) ++segEnd;
        const std::u16string_view segment = text.substr(seg, segEnd - seg);
        size_t pieceStart = 0;
        for (size_t b = 0; b < segment.size();) {
            const size_t e = text::ClusterEnd(segment, b);
            out.starts[seg + b] = 1;
            if (e - pieceStart > kPieceUnits && b > pieceStart) {
                LayPiece(segment, seg, pieceStart, b, shaper, out);
                pieceStart = b;
            }
            b = e;
        }
        LayPiece(segment, seg, pieceStart, segment.size(), shaper, out);
        seg = segEnd;
    }
}

std::vector<int32_t> WrapShapedText(std::u16string_view text, host::TextShaper& shaper,
                                    const UnitWidth& breakWidth, double available,
                                    int32_t maxMargin, bool tabs, int32_t stop, int32_t& rowCount) {
    ShapedUnits all;
    MeasureShaped(text, shaper, breakWidth, all);
    ShapedUnits row;  // the row being checked, laid out by itself
    // The end of row [from, to) once it fits as laid out by itself.
    const auto fittingEnd = [&](size_t from, size_t to) {
        for (;;) {
            if (to - from <= 1) return to;
            MeasureShaped(text.substr(from, to - from), shaper, breakWidth, row);
            if (!(static_cast<double>(WidthOf(row, 0, to - from)) > available)) return to;
            size_t last = to - from - 1;
            while (last > 0 && !row.starts[last]) --last;
            if (last == 0) return to;  // one cluster: it stands alone
            to = from + last;
        }
    };

    std::vector<int32_t> rowStarts;
    rowCount = 1;
    const size_t n = text.size();
    size_t pos = 0;  // the start of the first row not yet checked
    size_t window = kWindowUnits;
    for (;;) {
        // The rule reads each unit once and decides every break from the units before
        // it, and the rows after a row start depend on that start alone: the breaks it
        // makes in [pos, end) are those of the whole rest of the line.
        const size_t end = n - pos > window ? pos + window : n;
        const std::u16string_view part = text.substr(pos, end - pos);
        const auto widthOf = [&all, pos](std::u16string_view, size_t i) { return all.widths[pos + i]; };
        const auto mayStart = [&all, pos](std::u16string_view, size_t i) { return all.starts[pos + i] != 0; };
        int32_t partRows = 1;
        std::vector<int32_t> ends =
            tabs ? WrapTabbedText(part, widthOf, available, maxMargin, stop, partRows, mayStart)
                 : WrapText(part, widthOf, available, maxMargin, partRows, mayStart);
        if (ends.empty() && end < n) {
            window *= 2;
            continue;
        }
        if (end == n) ends.push_back(static_cast<int32_t>(n - pos));  // the last row ends the line
        size_t from = pos;
        for (const int32_t e : ends) {
            const size_t to = pos + static_cast<size_t>(e);
            const size_t fit = fittingEnd(from, to);
            if (fit == n) return rowStarts;
            rowStarts.push_back(static_cast<int32_t>(fit));
            rowCount = host::CheckedAdd(rowCount, 1);
            window = std::max(kWindowUnits, 4 * (fit - from));
            from = fit;
            if (fit != to) break;  // wrap the rest again from the shortened row's end
        }
        pos = from;
    }
}

}  // namespace ambrel::layout
