#include <gtest/gtest.h>

#include "control/ControlRig.h"
#include "store/clsLines.h"

using namespace ambrel;
using ambrel::test::ErrorOf;

namespace {

std::vector<std::u16string> Texts(clsLines& lines) {
    std::vector<std::u16string> out;
    for (clsLine& l : lines) out.push_back(l.Text());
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
    EXPECT_EQ(&lines.Item(401), &kept);
}

TEST(clsLine, ANewRecordIsEmptyAndBrokenLineReadsBackWhateverWasLastWritten) {
    clsLines lines;
    clsLine& line = lines.Add(u"ab cd");
    EXPECT_EQ(line.Text(), u"ab cd");
    EXPECT_EQ(line.BrokenLine(), u"");
    EXPECT_EQ(line.NumLines(), 0);
    EXPECT_EQ(line.LastCalc(), 0);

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
