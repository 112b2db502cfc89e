// The pure selection computations: hit testing, the ordering and character rules,
// the selected text and the highlight rectangles, on the worked examples.
#include <gtest/gtest.h>

#include <map>

#include "host/Errors.h"
#include "selection/HitTest.h"
#include "selection/Highlight.h"
#include "selection/SelectionRange.h"

using namespace ambrel;

namespace {

Rows MakeRows(std::initializer_list<std::u16string> bottomFirst) {
    Rows rows;
    for (const auto& s : bottomFirst) rows.Add(s);
    return rows;
}

// Tab stops in these examples (rows without a tab do not depend on it).
constexpr int32_t kStop = 400;

CharWidthFn Widths(std::map<char16_t, int32_t> table) {
    return [table = std::move(table)](char16_t c) { return table.at(c); };
}

// Positions (x, y) on a display 1000 high with rows of 200, and the (column, row) each
// must map to.
struct Hit { float x, y; float col, row; };
void ExpectHits(const Rows& rows, const CharWidthFn& widthOf, std::initializer_list<Hit> hits) {
    for (const Hit& h : hits) {
        float x = h.x, y = h.y;
        HitTestPoint(x, y, rows, 1000.0f, 200, widthOf, kStop);
        EXPECT_EQ(x, h.col) << "at (" << h.x << ", " << h.y << ")";
        EXPECT_EQ(y, h.row) << "at (" << h.x << ", " << h.y << ")";
    }
}

TEST(HitTest, MapsEveryWorkedPositionToItsColumnAndRow) {
    // Row 1 abc, row 2 pq, row 3 empty; ScaleHeight 1000, rows 200 high.
    const Rows rows = MakeRows({u"abc", u"pq", u""});
    const CharWidthFn widthOf = Widths({{u'a', 100}, {u'b', 60}, {u'c', 80}, {u'p', 90}, {u'q', 90}});
    ExpectHits(rows, widthOf, {
        {130, 950, 2, 1},   // inside cell b
        {100, 800, 2, 2},   // boundary between rows goes to the upper row
        {100, 799, 2, 2},
        {100, 801, 2, 1},   // boundary between cells a and b goes to b
        {500, 950, 3, 1},   // right of the text: last column
        {-20, 950, 3, 1},   // left of the text: also the last column
        {50, 1200, 3, 1},   // below the bottom edge
        {50, 1000, 1, 1},   // exactly on the bottom edge is inside
        {50, -5, 1, 3},     // above the top edge
        {50, 300, 1, 3},    // above the top row of the snapshot
        {50, 500, 0, 3},    // an empty row gives column 0
    });
}

TEST(HitTest, FarAwayPositionsClampAndZeroWidthCharactersAreNeverHit) {
    const Rows rows = MakeRows({u"a\x01" u"b", u"top"});
    const CharWidthFn widthOf = Widths({{u'a', 100}, {u'\x01', 0}, {u'b', 50}, {u't', 1},
                                        {u'o', 1}, {u'p', 1}});
    ExpectHits(rows, widthOf, {
        {100, 990, 3, 1},   // the zero-width cell is skipped for the next one
        {3e38f, 990, 3, 1},
        {-3e38f, -3e38f, 1, 2},
        {1e9f, 3e38f, 3, 1},
        {-6e5f, 1e6f, 3, 1},
    });
}

TEST(HitTest, RowWidthsBeyondTheSigned32BitRangeRaiseOverflow) {
    const Rows rows = MakeRows({u"xxx"});
    float x = 3e9f, y = 990;
    try {
        HitTestPoint(x, y, rows, 1000.0f, 200, [](char16_t) { return INT32_MAX / 2 + 1; }, kStop);
        FAIL() << "no error";
    } catch (const host::RuntimeError& e) {
        EXPECT_EQ(e.Number(), host::ErrorNumber::Overflow);
    }
}

TEST(SelectionRange, OrdersTheEndsAndTakesTheCharactersOfEveryWorkedExample) {
    const Rows rows = MakeRows({u"ijkl", u"efgh", u"abcd"});
    struct Case { SelPoints points; SelOrdered ordered; std::u16string text; };
    const Case cases[] = {
        {{2, 3, 3, 1}, {3, 1, 2, 3}, u"bcd\r\nefgh\r\nijk"},
        {{3, 1, 2, 3}, {3, 1, 2, 3}, u"bcd\r\nefgh\r\nijk"},
        {{4, 2, 2, 2}, {2, 2, 4, 2}, u"fgh"},
        {{2, 2, 4, 2}, {2, 2, 4, 2}, u"fgh"},
        {{3, 2, 3, 2}, {3, 2, 3, 2}, u"g"},
        {{1, 2, 1, 1}, {1, 1, 1, 2}, u"efgh\r\ni"},
        {{4, 3, 1, 2}, {1, 2, 4, 3}, u"d\r\ne"},
        {{6, 1, 9, 1}, {6, 1, 9, 1}, u""},              // both ends beyond the row's end
        {{3, 1, 9, 1}, {3, 1, 9, 1}, u"kl"},
        {{9, 3, 9, 2}, {9, 2, 9, 3}, u"\r\nefgh"},      // the top row's piece is empty
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OrderSelection(c.points), c.ordered);
        EXPECT_EQ(SelectedText(c.points, rows), c.text);
    }
}

TEST(SelectionRange, AnEmptyRowInsideTheRangeKeepsBothLineBreaks) {
    const Rows rows = MakeRows({u"cd", u"", u"ab"});
    EXPECT_EQ(SelectedText({2, 3, 1, 1}, rows), u"b\r\n\r\nc");
    const Rows emptyRow = MakeRows({u""});
    EXPECT_EQ(SelectedText({0, 1, 0, 1}, emptyRow), u"");
}

TEST(SelectionRange, RowPartFollowsTheCharacterRuleForEachRowOfARange) {
    struct Case { SelOrdered range; int32_t row, length; RowPart part; };
    const Case cases[] = {
        {{2, 5, 4, 5}, 5, 6, {1, 3}},   // single row: columns 2..4
        {{0, 5, 0, 5}, 5, 0, {0, 0}},   // a click on an empty row
        {{1, 1, 3, 4}, 4, 5, {2, 3}},   // top row: from column 3 to the end
        {{1, 1, 9, 4}, 4, 5, {5, 0}},   // top row, column beyond the end
        {{1, 1, 3, 4}, 2, 7, {0, 7}},   // a row between: all of it
        {{2, 1, 3, 4}, 1, 5, {0, 2}},   // bottom row: up to column 2
        {{9, 1, 3, 4}, 1, 5, {0, 5}},
    };
    for (const Case& c : cases) EXPECT_EQ(PartOfRow(c.range, c.row, c.length), c.part);
}

TEST(Highlight, BuildsOneRectanglePerRowOfTheWorkedExample) {
    // ScaleHeight 600, rows 195 high; row 2 efgh, row 1 ijkl.
    const Rows rows = MakeRows({u"ijkl", u"efgh"});
    const CharWidthFn widthOf = Widths({{u'e', 90}, {u'f', 60}, {u'g', 105}, {u'h', 90},
                                        {u'i', 45}, {u'j', 45}, {u'k', 90}, {u'l', 30}});
    EXPECT_EQ(HighlightRects({2, 2, 4, 2}, rows, 600.0f, 195, widthOf, kStop),
              (std::vector<RowRect>{{90, 210, 345, 405}}));
    EXPECT_EQ(HighlightRects({2, 2, 3, 1}, rows, 600.0f, 195, widthOf, kStop),
              (std::vector<RowRect>{{0, 405, 180, 600}, {90, 210, 345, 405}}));
}

TEST(Highlight, EmptyRowsGiveEmptyRectanglesAndRowsAboveTheTopANegativeTop) {
    const Rows rows = MakeRows({u"ab", u"", u"cd"});
    const CharWidthFn widthOf = [](char16_t) { return 10; };
    // 500 high, rows of 200: row 3 lies from -100 to 100. A half twip rounds to even.
    EXPECT_EQ(HighlightRects({2, 3, 1, 1}, rows, 500.5f, 200, widthOf, kStop),
              (std::vector<RowRect>{{0, 300, 10, 500}, {0, 100, 0, 300}, {10, -100, 20, 100}}));
}

TEST(SelectionRules, ATabTakesTheCellsUpToTheNextStopInHitsAndHighlight) {
    // Row 1: a [0,100) tab [100,400) b [400,460). Row 2: aaaa [0,400), a tab on a stop
    // [400,800), b [800,860). The glyph width of a tab is never used.
    const Rows rows = MakeRows({u"a\tb", u"aaaa\tb"});
    const CharWidthFn widthOf = Widths({{u'a', 100}, {u'b', 60}, {u'\t', 7}});
    ExpectHits(rows, widthOf, {
        {99, 900, 1, 1}, {100, 900, 2, 1}, {399, 900, 2, 1}, {400, 900, 3, 1}, {470, 900, 3, 1},
        {399, 700, 4, 2}, {400, 700, 5, 2}, {799, 700, 5, 2}, {800, 700, 6, 2},
    });
    // The tab alone, then the tab on a stop with the b after it.
    EXPECT_EQ(HighlightRects({2, 1, 2, 1}, rows, 1000.0f, 200, widthOf, kStop),
              (std::vector<RowRect>{{100, 800, 400, 1000}}));
    EXPECT_EQ(HighlightRects({5, 2, 6, 2}, rows, 1000.0f, 200, widthOf, kStop),
              (std::vector<RowRect>{{400, 600, 860, 800}}));
}

}  // namespace
