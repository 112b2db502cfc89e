#include "layout/WrapShaped.h"

#include <algorithm>

#include "host/Arith.h"
#include "host/TabStops.h"
#include "layout/WrapLine.h"
#include "layout/WrapTabbed.h"
#include "text/Clusters.h"

namespace ambrel::layout {

namespace {

// Code units the engine lays out at once, at most (a longer user-perceived character
// is one piece by itself).
constexpr size_t kPieceUnits = 4096;
// Code units of a segment measured first; each next batch is twice as long, up to a piece.
constexpr size_t kFirstBatchUnits = 256;
// Code units one call of the wrapping rule reads at least; doubled while it finds no
// break in them, and while no row it found had to be shortened, up to the longest.
constexpr size_t kWindowUnits = 64;
constexpr size_t kLongestWindowUnits = 65536;

bool IsBreakUnit(char16_t c) { return c == u'\r' || c == u'\n'; }

// Lays out piece [from, to) of segment (which starts at unit base of the text) and
// writes its clusters' widths; a unit inside an engine cluster may not start a row. The
// layout of a piece that is the whole text is kept in out.whole.
void LayPiece(std::u16string_view segment, size_t base, size_t from, size_t to,
              host::TextShaper& shaper, ShapedUnits& out) {
    host::RowLayout layout = shaper.LayoutRow(segment.substr(from, to - from));
    for (const host::LaidCluster& c : layout.clusters) {
        const size_t first = base + from + static_cast<size_t>(c.start);
        out.widths[first] = c.advance;
        for (size_t k = 1; k < static_cast<size_t>(c.length); ++k) out.starts[first + k] = 0;
    }
    if (base + from == 0 && base + to == out.widths.size()) out.whole = std::move(layout);
}

// Sum of widths [from, to) of units, 64 bits (a row's width can pass 32 bits only on
// the way to an overflow the wrap raises itself).
int64_t WidthOf(const ShapedUnits& units, size_t from, size_t to) {
    int64_t w = 0;
    for (size_t k = from; k < to; ++k) w += units.widths[k];
    return w;
}

// Whether row [from, to) of the line fits into available as the line's widths have it,
// each tab placed where it lands (stop > 0; else a tab is a character like any other).
bool FitsAsInLine(const ShapedUnits& units, std::u16string_view text, size_t from, size_t to,
                  double available, int32_t stop) {
    if (stop <= 0) return !(static_cast<double>(WidthOf(units, from, to)) > available);
    int64_t x = 0;
    for (size_t k = from; k < to; ++k) {
        x += text[k] == u'\t' ? host::TabWidthAt(static_cast<int32_t>(x), stop) : units.widths[k];
        if (static_cast<double>(x) > available) return false;
    }
    return true;
}

bool IsWordSeparator(char16_t c) { return c == u' ' || c == u'\t'; }

// True when a word ends at unit at of text (and the next begins): no engine joins or
// changes a width across it.
bool IsWordEdge(std::u16string_view text, size_t at) {
    if (at == 0 || at >= text.size()) return true;
    const char16_t before = text[at - 1];
    const char16_t after = text[at];
    return IsWordSeparator(before) || IsWordSeparator(after) || IsBreakUnit(before) || IsBreakUnit(after);
}

struct Word {
    size_t from;  // in the text
    size_t to;
    const ShapedWords::Shape* kept;  // its kept shape, or null
};

// Lays out units [from, to) of the text (no CR or LF in them, their user-perceived
// starts marked in out.starts) in pieces of at most kPieceUnits cut at those starts; a
// longer user-perceived character is a piece by itself.
void LayRange(std::u16string_view text, size_t from, size_t to, host::TextShaper& shaper,
              ShapedUnits& out) {
    const std::u16string_view range = text.substr(from, to - from);
    size_t pieceStart = 0;
    for (size_t b = 0; b < range.size();) {
        size_t e = b + 1;
        while (e < range.size() && !out.starts[from + e]) ++e;
        if (e - pieceStart > kPieceUnits && b > pieceStart) {
            LayPiece(range, from, pieceStart, b, shaper, out);
            pieceStart = b;
        }
        b = e;
    }
    LayPiece(range, from, pieceStart, range.size(), shaper, out);
}

// Measures found, words of text in a row (the last ending at `to`, the segment's end or
// not): words kept in words take their kept shape; the stretch from the first word not
// kept to the last has its user-perceived characters marked and is laid out by the
// engine, and its words are kept.
void MeasureWords(std::u16string_view text, std::vector<Word>& found, size_t to,
                  host::TextShaper& shaper, ShapedUnits& out, ShapedWords* words) {
    size_t firstMiss = to;
    size_t lastMissEnd = 0;
    for (Word& w : found) {
        w.kept = words ? words->Find(text.substr(w.from, w.to - w.from)) : nullptr;
        if (w.kept) continue;
        firstMiss = std::min(firstMiss, w.from);
        lastMissEnd = w.to;
    }
    if (firstMiss < lastMissEnd) {
        text::MarkClusterStarts(text.substr(firstMiss, lastMissEnd - firstMiss), &out.starts[firstMiss]);
        LayRange(text, firstMiss, lastMissEnd, shaper, out);
    }
    for (const Word& w : found) {
        if (w.from >= firstMiss && w.to <= lastMissEnd) continue;  // laid out
        std::copy(w.kept->widths.begin(), w.kept->widths.end(), out.widths.begin() + static_cast<ptrdiff_t>(w.from));
        std::copy(w.kept->starts.begin(), w.kept->starts.end(), out.starts.begin() + static_cast<ptrdiff_t>(w.from));
    }
    // Kept last: keeping may start the set afresh, and the shapes above point into it.
    // A word is kept only when no engine cluster crosses its edges.
    if (words)
        for (const Word& w : found)
            if (!w.kept && out.starts[w.from] && (w.to == to || out.starts[w.to]))
                words->Keep(text.substr(w.from, w.to - w.from), &out.widths[w.from], &out.starts[w.from]);
    found.clear();
}

// Measures the segment [from, to) of text (no CR or LF in it) a few thousand units at a
// time, so the words of one stretch are known to the next. Words are found by their
// separators alone: a separator starts a user-perceived character (unless a prepended
// character holds it, which the check below finds), so a word met before needs no walk
// of the cluster rules at all.
void MeasureSegment(std::u16string_view text, size_t from, size_t to, host::TextShaper& shaper,
                    ShapedUnits& out, ShapedWords* words, std::vector<Word>& found) {
    const std::u16string_view segment = text.substr(from, to - from);
    found.clear();
    size_t batch = kFirstBatchUnits;
    for (size_t b = from; b < to;) {
        size_t e;
        if (IsWordSeparator(text[b])) {
            e = from + text::ClusterEnd(segment, b - from);  // the separator and any marks on it
        } else {
            e = b + 1;
            for (;;) {
                while (e < to && !IsWordSeparator(text[e])) ++e;
                if (e == to || text::IsClusterBoundary(segment, e - from)) break;
                e = from + text::NextClusterBoundary(segment, e - from);
            }
        }
        // The words before this one are measured once they fill a batch. The first
        // batches are short, so the words of a line that repeats them are learnt from a
        // small piece; the rest fill a piece.
        if (!found.empty() && b - found.front().from >= batch) {
            MeasureWords(text, found, b, shaper, out, words);
            batch = std::min(2 * batch, kPieceUnits);
        }
        found.push_back({b, e, nullptr});
        b = e;
    }
    if (!found.empty()) MeasureWords(text, found, to, shaper, out, words);
}

}  // namespace

void MeasureShaped(std::u16string_view text, host::TextShaper& shaper, const UnitWidth& breakWidth,
                   ShapedUnits& out, ShapedWords* words) {
    const size_t n = text.size();
    out.widths.assign(n, 0);
    out.starts.assign(n, 0);
    out.whole.reset();
    std::vector<Word> segmentWords;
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
        MeasureSegment(text, seg, segEnd, shaper, out, words, segmentWords);
        seg = segEnd;
    }
}

std::vector<int32_t> WrapShapedText(std::u16string_view text, host::TextShaper& shaper,
                                    const UnitWidth& breakWidth, double available,
                                    int32_t maxMargin, bool tabs, int32_t stop, int32_t& rowCount,
                                    ShapedWords* words, std::optional<host::RowLayout>* oneRow) {
    ShapedUnits all;
    MeasureShaped(text, shaper, breakWidth, all, words);
    ShapedUnits row;  // the row being checked, laid out by itself
    // The end of row [from, to) once it fits as laid out by itself. A row between two
    // word edges has the widths its words have in the line: if it fits by those, it fits.
    const auto fittingEnd = [&](size_t from, size_t to) {
        for (bool first = true;; first = false) {
            if (to - from <= 1) return to;
            if (first && IsWordEdge(text, from) && IsWordEdge(text, to) &&
                FitsAsInLine(all, text, from, to, available, tabs ? stop : 0))
                return to;
            MeasureShaped(text.substr(from, to - from), shaper, breakWidth, row, nullptr);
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
        bool shortened = false;
        for (const int32_t e : ends) {
            const size_t to = pos + static_cast<size_t>(e);
            const size_t fit = fittingEnd(from, to);
            if (fit == n) {
                if (oneRow && rowStarts.empty()) *oneRow = std::move(all.whole);
                return rowStarts;
            }
            rowStarts.push_back(static_cast<int32_t>(fit));
            rowCount = host::CheckedAdd(rowCount, 1);
            shortened = fit != to;
            if (shortened) {
                // Wrap the rest again from the shortened row's end, a few rows at a time
                // while rows are shortened: what a window reads past one is read again.
                window = std::max(kWindowUnits, 4 * (fit - from));
                from = fit;
                break;
            }
            from = fit;
        }
        if (!shortened) window = std::min(2 * window, kLongestWindowUnits);
        pos = from;
    }
}

}  // namespace ambrel::layout
