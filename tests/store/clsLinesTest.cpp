/*
 * Exercises the list of line records and the single record it holds. Added texts go to the front,
 * so item 1 is the newest and the item at Count() the oldest. In a record, the text and its wrap
 * are put separately: row starts cut the text into rows, and BrokenLine reads those rows back
 * joined by CR LF. The last test makes an allocation fail inside a put and expects text, wrap and
 * stamp unchanged.
 */
#include <gtest/gtest.h>

#include <functional>
#include <new>

#include "support/ControlRig.h"
#include "support/AllocationLimit.h"
#include "store/clsLines.h"

using namespace ambrel;
using ambrel::test::ErrorOf;

namespace {

std::vector<std::u16string> Texts(clsLines& lines) {
    std::vector<std::u16string> out;
    for (clsLine& l : lines) out.emplace_back(l.Text());
    return out;
}

TEST(clsLines, AddsAtTheFrontRemovesTheOldestAndRefusesIndexesOutsideTheList) {
    clsLines lines;
    EXPECT_EQ(ErrorOf([&] { lines.Item(1); }), 9);
    clsLine& first = lines.Add(u"one");
    EXPECT_EQ(lines.Count(), 1);
    EXPECT_EQ(&lines.Item(1), &first);
    lines.Add(u"two");
    lines.Add(u"three");
    EXPECT_EQ(Texts(lines), (std::vector<std::u16string>{u"three", u"two", u"one"}));
    EXPECT_EQ(lines.Item(2).Text(), u"two");

    // With three records the valid indexes are 1 to 3, so 4 is the first one past the end.
    for (int32_t bad : {0, -1, 4}) {
        EXPECT_EQ(ErrorOf([&] { lines.Item(bad); }), 9) << bad;
        EXPECT_EQ(ErrorOf([&] { lines.Remove(bad); }), 9) << bad;
    }
    EXPECT_EQ(lines.Count(), 3);

    lines.Remove(lines.Count());
    EXPECT_EQ(Texts(lines), (std::vector<std::u16string>{u"three", u"two"}));
    lines.Remove(1);
    EXPECT_EQ(Texts(lines), (std::vector<std::u16string>{u"two"}));

    lines.Clear();
    EXPECT_EQ(lines.Count(), 0);
    lines.Add(u"");
    EXPECT_EQ(lines.Count(), 1);
    EXPECT_EQ(lines.Item(1).Text(), u"");
}

TEST(clsLines, ReferencesToRecordsSurviveAddingAndTrimmingOtherRecords) {
    clsLines lines;
    for (int i = 0; i < 500; ++i) lines.Add(u"old");
    clsLine& kept = lines.Add(u"kept");
    for (int i = 0; i < 400; ++i) {  // the history's own pattern: newest in, oldest out
        lines.Add(u"new");
        lines.Remove(lines.Count());
    }
    EXPECT_EQ(kept.Text(), u"kept");
    // 400 newer records stand in front of it, which makes it item 401; the 400 removals took only
    // old records behind it, leaving 100 of the 500.
    EXPECT_EQ(&lines.Item(401), &kept);
}

TEST(clsLine, ANewRecordIsEmptyAndBrokenLineReadsBackWhateverWasLastWritten) {
    clsLines lines;
    clsLine& line = lines.Add(u"ab cd");
    EXPECT_EQ(line.Text(), u"ab cd");
    EXPECT_EQ(line.BrokenLine(), u"");
    EXPECT_EQ(line.RowCount(), 0);
    EXPECT_EQ(line.LastCalc(), 0);

    // Each start opens a further row and the first row begins at 0 without being listed, so a
    // start of 0 or a repeated start yields an empty row.
    line.SetRowStarts({0, 2, 2});  // an empty first row, then 'ab', '', ' cd'
    EXPECT_EQ(line.BrokenLine(), u"\r\nab\r\n\r\n cd");
    line.SetRowStarts({});
    EXPECT_EQ(line.BrokenLine(), u"ab cd");

    line.SetBrokenLine(u"anything\r\nat all");
    EXPECT_EQ(line.BrokenLine(), u"anything\r\nat all");

    // A wrap describes the text it was made for; a new Text leaves it as it read.
    line.SetRowStarts({3});
    line.SetText(u"other");
    EXPECT_EQ(line.Text(), u"other");
    EXPECT_EQ(line.BrokenLine(), u"ab \r\ncd");

    line.SetBrokenLine(u"");
    EXPECT_EQ(line.BrokenLine(), u"");
}

}  // namespace

namespace {

TEST(clsLine, RowsAreReadFromTheStartsAsTheBrokenLineSplitsThem) {
    clsLine line;
    line.SetText(u"ab cd ef");
    // In order: one row; 'ab ' and 'cd ef'; empty rows at the top and in the middle; a last start
    // equal to the text's length, 8, which leaves an empty last row.
    const std::vector<std::vector<int32_t>> wraps = {{}, {3}, {0, 2, 2}, {2, 5, 8}};
    for (const auto& starts : wraps) {
        line.SetRowStarts(starts);
        // n starts make n + 1 rows.
        line.SetRowCount(static_cast<int32_t>(starts.size()) + 1);
        ASSERT_TRUE(line.IsPlainWrap());
        std::u16string joined;
        for (int32_t r = 0; r < line.RowCount(); ++r) {
            if (r > 0) joined += u"\r\n";
            joined += line.Row(r);
        }
        EXPECT_EQ(joined, line.BrokenLine());
        std::u16string rows;
        line.RowsInto(rows, -1, line.RowCount() + 1);  // rows outside are left out
        EXPECT_EQ(rows, line.BrokenLine());
        // The end row is excluded, so this reads row 1 alone, without a line break. For the wrap
        // with no starts it must also empty the string filled just before.
        line.RowsInto(rows, 1, 2);
        EXPECT_EQ(rows, line.RowCount() > 1 ? line.Row(1) : u"");
    }
    // A text with its own line breaks prints more rows than the wrap has: not plain.
    line.SetText(u"ab\r\ncd");
    line.SetRowStarts({});
    line.SetRowCount(1);
    EXPECT_FALSE(line.IsPlainWrap());
}

TEST(clsLine, APutThatCannotGetMemoryLeavesTheRecordAsItWas) {
    clsLine line;
    line.SetText(u"ab cd");
    line.SetRowStarts({3});
    const std::u16string longer(100, u'z');
    const std::vector<int32_t> twoStarts = {1, 2};  // made before the limit
    const std::vector<std::function<void()>> puts = {
        [&] { line.SetText(longer); },
        [&] { line.SetRowStarts(twoStarts); },
        [&] { line.SetBrokenLine(longer); },
    };
    for (const auto& put : puts) {
        // The puts share one record, so each must leave it intact for the next.
        const uint64_t stamp = line.Stamp();
        {
            // The very next allocation fails; the limit's scope ends before the checks, which may
            // allocate themselves.
            test::AllocationLimit limit(1);
            EXPECT_THROW(put(), std::bad_alloc);
        }
        EXPECT_EQ(line.Text(), u"ab cd");
        EXPECT_EQ(line.BrokenLine(), u"ab \r\ncd");
        EXPECT_EQ(line.Stamp(), stamp);
    }
}

}  // namespace
