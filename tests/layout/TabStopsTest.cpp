// The tab rule: a tab's width from where it starts in its row, and a row's positions.
#include "host/TabStops.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/Errors.h"
#include "layout/WrapTabbed.h"

using namespace ambrel;

namespace {

TEST(TabStops, ATabAdvancesToTheNextStopAndAWholeStopFromOne) {
    struct Case {
        int32_t x, stop, width;
    };
    for (const Case& c : std::vector<Case>{{0, 56, 56},   // on the row's first stop
                                           {1, 56, 55},
                                           {55, 56, 1},
                                           {56, 56, 56},  // on a later stop
                                           {57, 56, 55},
                                           {169, 56, 55},
                                           {3, 1, 1},
                                           {10, 0, 0},    // a font without an average width
                                           {10, -8, 0}}) {
        SCOPED_TRACE(testing::Message() << "x " << c.x << " stop " << c.stop);
        EXPECT_EQ(host::TabWidthAt(c.x, c.stop), c.width);
    }
    EXPECT_EQ(host::TabStop(7), 56);
    EXPECT_THROW(host::TabStop(0x10000000), host::RuntimeError);
}

TEST(TabStops, RowPositionsMeasureEveryTabFromTheRowsStart) {
    // Every character 10 wide, 'W' 30, stops every 80.
    auto widthOf = [](char16_t c) { return c == u'W' ? 30 : 10; };
    struct Case {
        const char* rule;
        std::u16string text;
        size_t begin, end;
        std::vector<int32_t> xs;
    };
    const std::vector<Case> cases = {
        {"a tab within a stop", u"a\tb", 0, 3, {0, 10, 80, 90}},
        {"a tab on the row's start, then one on a stop", u"\t\tb", 0, 3, {0, 80, 160, 170}},
        {"a tab ending exactly on a stop, then one on it", u"aaaaaaa\t\t", 0, 9,
         {0, 10, 20, 30, 40, 50, 60, 70, 80, 160}},
        {"a tab carried to a new row starts it: a whole stop", u"aaaaaaaaaa\tb", 10, 12, {0, 80, 90}},
        {"the same tab in the middle of its row", u"aaaaaaaaaa\tb", 8, 12, {0, 10, 20, 80, 90}},
        {"a tab after a wide character", u"WWW\tb", 0, 5, {0, 30, 60, 90, 160, 170}},
        {"a tab at the row's end", u"ab\t", 0, 3, {0, 10, 20, 80}},
        {"an empty row", u"abc", 2, 2, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(host::RowPositions(c.text, c.begin, c.end, widthOf, 80), c.xs);
    }
}

TEST(TabStops, RowPositionsTakeTheTextAwareWidthAndRaiseOverflow) {
    // A surrogate pair's width on its first unit, 0 on its second; a tab after it still
    // measures from the row's start.
    const std::u16string text = u"\U0001F600\tx";
    auto pairWidth = [](std::u16string_view s, size_t i) {
        return s[i] >= 0xDC00 && s[i] <= 0xDFFF ? 0 : s[i] >= 0xD800 ? 25 : 10;
    };
    EXPECT_EQ(host::RowPositions(text, 0, text.size(), pairWidth, 80),
              (std::vector<int32_t>{0, 25, 25, 80, 90}));
    auto huge = [](char16_t) { return 0x40000000; };
    EXPECT_THROW(host::RowPositions(u"aa\t", 0, 3, huge, 0x7FFFFFFF), host::RuntimeError);
}

TEST(TabStops, TheWrapTakesEachTabsWidthWhereItStandsOnItsRow) {
    // Every other unit is 10 wide, stops 40 apart.
    const auto widthOf = [](char16_t c) { return c == u'\t' ? 1000 : 10; };
    struct Case {
        const char* rule;
        std::u16string text;
        double available;
        std::vector<int32_t> starts;
    };
    const std::vector<Case> cases = {
        {"a tab inside the row", u"ab\tc", 60, {}},
        {"a tab on a stop advances a whole stop and breaks hard", u"abcd\te", 60, {4}},
        // Carried onto the new row " c\t" is 40 wide, though it took 60 where it stood.
        {"a tab carried by a soft break is measured on the new row", u"ab c\tdddd", 50, {2, 6}},
        {"a tab at a row's end", u"abc d\tef", 45, {3, 6}},
        {"a tab that overflows alone starts the next row a stop wide", u"a\t\tb", 50, {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        int32_t rows = 0;
        EXPECT_EQ(layout::WrapTabbedText(c.text, widthOf, c.available, 15, 40, rows), c.starts);
        EXPECT_EQ(rows, static_cast<int32_t>(c.starts.size()) + 1);
    }
}

}  // namespace
