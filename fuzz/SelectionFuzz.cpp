// Hit testing, the selected text and the highlight on a random snapshot. Properties:
// every hit is a valid (column, row) of the snapshot and the one a reference written
// from the rules gives; the selected text between two hits is the one the character
// rule gives, independent of the drag's direction; and each highlight rectangle is
// exactly as wide as the characters the text takes from its row, on that row's band.
// Rows hold wide characters and surrogate pairs (a pair's width on its first unit, 0 on
// its second): a range never takes one half of a pair without the other.
#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "text/SurrogatePairs.h"
#include "selection/Highlight.h"
#include "selection/HitTest.h"
#include "selection/SelectionRange.h"

namespace {

using ambrel::Rows;
using ambrel::SelPoints;

struct Setup {
    std::array<int32_t, 256> widths{};
    std::vector<std::u16string> rows;  // rows[0] is row 1, the bottom row
    float scaleHeight = 0;
    int32_t lineHeight = 0;
    int32_t tabStop = 0;
};

using ambrel::text::IsHighSurrogate;
using ambrel::text::IsLowSurrogate;

bool SecondHalf(const std::u16string& t, size_t i) {
    return i > 0 && i < t.size() && IsLowSurrogate(t[i]) && IsHighSurrogate(t[i - 1]);
}
bool FirstHalf(const std::u16string& t, size_t i) {
    return i + 1 < t.size() && IsHighSurrogate(t[i]) && IsLowSurrogate(t[i + 1]);
}

// Width of code unit i (0-based) of a row: by its low byte; a pair's, by the low byte of
// the halves' sum, on the first unit and 0 on the second.
int32_t Width(const Setup& s, const std::u16string& t, size_t i) {
    if (SecondHalf(t, i)) return 0;
    if (FirstHalf(t, i)) return s.widths[(t[i] + t[i + 1]) & 0xFF];
    return s.widths[t[i] & 0xFF];
}

// Width of code unit i starting at x of its row: a tab reaches the next stop.
int64_t WidthAtX(const Setup& s, const std::u16string& t, size_t i, int64_t x) {
    if (t[i] != u'\t') return Width(s, t, i);
    return s.tabStop > 0 ? s.tabStop - x % s.tabStop : 0;
}

// The hit test as the rules state it, with 64-bit sums (no overflow for these widths).
void ReferenceHit(const Setup& s, float X, float Y, int64_t& col, int64_t& row) {
    const int64_t top = static_cast<int64_t>(s.rows.size());
    if (Y < 0) { row = top; col = 1; return; }
    if (Y > s.scaleHeight) { row = 1; col = static_cast<int64_t>(s.rows[0].size()); return; }
    const float diff = s.scaleHeight - Y;
    const double r = std::floor(static_cast<double>(diff) / s.lineHeight) + 1.0;
    if (r > static_cast<double>(top)) { row = top; col = 1; return; }
    row = static_cast<int64_t>(r);
    const std::u16string& text = s.rows[static_cast<size_t>(row - 1)];
    int64_t prev = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const int64_t sum = prev + WidthAtX(s, text, i, prev);
        if (prev <= X && X < sum) { col = static_cast<int64_t>(i) + 1; return; }
        prev = sum;
    }
    col = static_cast<int64_t>(text.size());
}

// Which characters of row r (1-based i) the range between a and b takes, by columns.
bool TakenColumn(SelPoints p, int32_t r, int32_t i) {
    int32_t loCol = p.nAnchorCol, loRow = p.nAnchorRow, hiCol = p.nCurCol, hiRow = p.nCurRow;
    if (loRow > hiRow || (loRow == hiRow && loCol >= hiCol)) {
        std::swap(loCol, hiCol);
        std::swap(loRow, hiRow);
    }
    if (r < loRow || r > hiRow) return false;
    if (loRow == hiRow) return i >= loCol && i <= hiCol;
    if (r == hiRow) return i >= hiCol;
    if (r == loRow) return i <= loCol;
    return true;
}

// A pair is taken whole when the columns take either half of it.
bool Taken(SelPoints p, int32_t r, const std::u16string& t, int32_t i) {
    const size_t at = static_cast<size_t>(i - 1);
    if (TakenColumn(p, r, i)) return true;
    if (SecondHalf(t, at)) return TakenColumn(p, r, i - 1);
    if (FirstHalf(t, at)) return TakenColumn(p, r, i + 1);
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    Setup s;
    for (auto& w : s.widths) w = in.ConsumeIntegralInRange<int32_t>(0, 300);
    s.lineHeight = in.ConsumeIntegralInRange<int32_t>(1, 400);
    s.scaleHeight = static_cast<float>(in.ConsumeIntegralInRange<int32_t>(1, 6000));
    s.tabStop = in.ConsumeIntegralInRange<int32_t>(0, 800);
    const size_t nRows = in.ConsumeIntegralInRange<size_t>(1, 40);
    for (size_t r = 0; r < nRows; ++r) {
        std::u16string text;
        const size_t len = in.ConsumeIntegralInRange<size_t>(0, 30);
        const bool anyUnits = in.ConsumeBool();
        for (size_t i = 0; i < len; ++i) {
            if (anyUnits) {
                text.push_back(in.ConsumeIntegral<char16_t>());
                continue;
            }
            // Latin, a tab, a CJK ideograph, a whole pair, or a half of one alone.
            static const char16_t kUnits[] = u"ab \t\u4E2D\xD83D\xDE00";
            const size_t k = in.ConsumeIntegralInRange<size_t>(0, 7);
            if (k == 7)
                text += u"\U0001F600";
            else
                text.push_back(kUnits[k]);
        }
        s.rows.push_back(text);
    }
    Rows rows;
    for (const auto& r : s.rows) rows.Add(r);
    const ambrel::UnitWidthFn widthOf = [&](std::u16string_view row, size_t i) {
        return Width(s, std::u16string(row), i);
    };

    // Positions as a mouse event delivers them: finite singles, now and then far
    // outside the control and on exact row and cell boundaries.
    auto position = [&](float extent) {
        switch (in.ConsumeIntegralInRange(0, 2)) {
            case 0: return static_cast<float>(in.ConsumeIntegralInRange<int32_t>(-2000, 8000));
            case 1: return in.ConsumeFloatingPointInRange<float>(-1e6f, 1e6f);
            default: return extent - static_cast<float>(s.lineHeight * in.ConsumeIntegralInRange(0, 41));
        }
    };
    SelPoints points;
    for (int end = 0; end < 2; ++end) {
        const float X = position(0), Y = position(s.scaleHeight);
        float x = X, y = Y;
        ambrel::HitTestPoint(x, y, rows, s.scaleHeight, s.lineHeight, widthOf, s.tabStop);
        int64_t col = -1, row = -1;
        ReferenceHit(s, X, Y, col, row);
        FUZZ_CHECK(x == static_cast<float>(col) && y == static_cast<float>(row));
        FUZZ_CHECK(row >= 1 && row <= static_cast<int64_t>(nRows));
        const int64_t len = static_cast<int64_t>(s.rows[static_cast<size_t>(row - 1)].size());
        FUZZ_CHECK(len == 0 ? (col == 0 || col == 1) : (col >= 1 && col <= len));
        (end == 0 ? points.nAnchorCol : points.nCurCol) = static_cast<int32_t>(col);
        (end == 0 ? points.nAnchorRow : points.nCurRow) = static_cast<int32_t>(row);
    }

    // The selected text: rows from the top of the range down, CR LF between them.
    const int32_t lo = std::min(points.nAnchorRow, points.nCurRow);
    const int32_t hi = std::max(points.nAnchorRow, points.nCurRow);
    std::u16string expected;
    std::vector<int64_t> takenWidth, beforeWidth;
    for (int32_t r = lo; r <= hi; ++r) {
        const std::u16string& text = s.rows[static_cast<size_t>(r - 1)];
        std::u16string piece;
        int64_t before = 0, taken = 0, x = 0;
        bool seenTaken = false;
        for (int32_t i = 1; i <= static_cast<int32_t>(text.size()); ++i) {
            const int64_t w = WidthAtX(s, text, static_cast<size_t>(i - 1), x);
            x += w;
            if (Taken(points, r, text, i)) {
                piece += text[static_cast<size_t>(i - 1)];
                taken += w;
                seenTaken = true;
            } else if (!seenTaken && r == hi) {
                before += w;
            }
        }
        expected = r == lo ? piece : piece + u"\r\n" + expected;
        takenWidth.push_back(taken);
        beforeWidth.push_back(before);
    }
    FUZZ_CHECK(ambrel::SelectedText(points, rows) == expected);
    const SelPoints swapped{points.nCurCol, points.nCurRow, points.nAnchorCol, points.nAnchorRow};
    FUZZ_CHECK(ambrel::SelectedText(swapped, rows) == expected);

    const auto rects = ambrel::HighlightRects(points, rows, s.scaleHeight, s.lineHeight, widthOf, s.tabStop);
    FUZZ_CHECK(rects.size() == static_cast<size_t>(hi - lo + 1));
    for (int32_t r = lo; r <= hi; ++r) {
        const auto& rc = rects[static_cast<size_t>(r - lo)];
        const size_t k = static_cast<size_t>(r - lo);
        FUZZ_CHECK(rc.right - rc.left == takenWidth[k]);
        FUZZ_CHECK(rc.left == beforeWidth[k]);
        FUZZ_CHECK(rc.bottom - rc.top == s.lineHeight);
        FUZZ_CHECK(std::fabs(rc.top - (s.scaleHeight - static_cast<double>(s.lineHeight) * r)) <= 0.5);
    }
    return 0;
}
