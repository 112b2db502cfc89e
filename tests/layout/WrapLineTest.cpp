#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/ControlRig.h"
#include "layout/WrapLine.h"

using namespace ambrel;
using ambrel::test::ErrorOf;

namespace {

std::vector<std::u16string> RowsOf(const std::u16string& text, const std::vector<int32_t>& starts) {
    std::vector<std::u16string> rows;
    size_t from = 0;
    for (int32_t s : starts) {
        rows.push_back(text.substr(from, static_cast<size_t>(s) - from));
        from = static_cast<size_t>(s);
    }
    rows.push_back(text.substr(from));
    return rows;
}

const auto kTenEach = [](char16_t) { return 10; };

TEST(WrapText, BreaksRowsByTheMarginRule) {
    struct Case {
        std::u16string text;
        double available;
        int32_t margin;
        std::vector<std::u16string> rows;
    };
    const std::vector<Case> cases = {
        {u"", 45, 15, {u""}},
        {u"abcd", 40, 15, {u"abcd"}},  // an exact fit does not break
        {u"abcdefgh", 35, 1, {u"abc", u"def", u"gh"}},
        {u"abcdefgh", 35, 15, {u"", u"", u"abcdefgh"}},
        {u"abc def", 35, 1, {u"abc", u" de", u"f"}},
        {u"abcd efgh", 40, 15, {u"", u"abcd", u" efgh"}},
        {u"one two three", 45, 15, {u"one", u" two", u"", u" three"}},
        {u"abc", 5, 15, {u"", u"", u"", u"abc"}},
        {u"abc", 5, 1, {u"", u"", u"ab", u"c"}},
        {u"abc", 5, 0, {u"", u"a", u"b", u"c"}},
        {u"abc", -20, 0, {u"", u"a", u"b", u"c"}},  // a control narrower than its scroll bar
        // Soft break at 3, then a hard one at 9; the second row restarted at the width
        // of the space alone and so ends 60 wide.
        {u"ab cdefgh ij", 45, 3, {u"ab", u" cdefg", u"h ij"}},
        // CR and LF are characters like any other: measured, kept, never a break.
        {u"ab\r\ncd", 25, 1, {u"ab", u"\r\n", u"cd"}},
    };
    for (const Case& c : cases) {
        int32_t numLines = -7;
        const auto starts = layout::WrapText(c.text, kTenEach, c.available, c.margin, numLines);
        const auto rows = RowsOf(c.text, starts);
        EXPECT_EQ(rows, c.rows) << std::string(c.text.begin(), c.text.end());
        EXPECT_EQ(numLines, static_cast<int32_t>(c.rows.size()));
    }
}

TEST(WrapText, AFailedLookupStopsAtOnceWithTheBreaksMadeSoFarCounted) {
    // 'X' stands for a character outside the width table.
    const auto widthOf = [](char16_t c) {
        if (c == u'X') host::RaiseSubscriptOutOfRange();
        return 10;
    };
    int32_t numLines = 0;
    EXPECT_EQ(ErrorOf([&] { layout::WrapText(u"abcdefX", widthOf, 25, 15, numLines); }), 9);
    EXPECT_EQ(numLines, 3);  // breaks at c and e were made before X was reached

    // The running width is checked 32-bit arithmetic.
    const auto huge = [](char16_t) { return 0x40000000; };
    EXPECT_EQ(ErrorOf([&] { layout::WrapText(u"abc", huge, 1e12, 15, numLines); }), 6);
}

TEST(WrapLine, AFailedWrapKeepsTheOldBrokenLineAndLastCalcAndReportsTheError) {
    // U+4E00 has no ANSI code: it is measured when first met, and under these metrics
    // (twice the width of '?') its width leaves the 32-bit range.
    test::ControlRig rig;
    std::array<float, 256> widths = test::SameWidths(10);
    widths['?'] = 2e9f;
    rig.host.SetFontMetrics(widths, 20);
    AmbrelBoxProbe::MeasureChars(*rig.box);
    rig.Resize();  // generation 1, available width 200

    // Through the control: every pass that reaches the line fails before its copy, and
    // the error goes back to the host's call (the push draws once, itself; a pass run by
    // a Paint reports to the run time's error sink).
    EXPECT_EQ(ErrorOf([&] { rig.box->AddLine(u"0123456789abcdefghijklmn\x4E00"); }), 6);
    EXPECT_TRUE(rig.host.Errors().empty());
    EXPECT_EQ(rig.host.Gdi().BlitCount(), 1);  // only the resize's pass copied

    clsLine& line = rig.Lines().Item(1);
    line.SetBrokenLine(u"old");
    line.SetLastCalc(-5);
    EXPECT_EQ(ErrorOf([&] { AmbrelBoxProbe::WrapLine(*rig.box, line); }), 6);
    EXPECT_EQ(line.BrokenLine(), u"old");
    EXPECT_EQ(line.LastCalc(), -5);
    EXPECT_EQ(line.NumLines(), 2);  // one break (at 'k') before the failing character

    rig.host.DeliverPaint();
    ASSERT_EQ(rig.host.Errors().size(), 1u);
    EXPECT_EQ(static_cast<int>(rig.host.Errors()[0].Number()), 6);
    EXPECT_EQ(line.LastCalc(), -5);
}

TEST(WrapLine, WrapsToTheWidthLeftOfTheScrollBarAndStampsTheGeneration) {
    test::ControlRig rig;
    rig.Resize(62, 100);  // 45 left of a 17-wide scroll bar
    AmbrelBoxProbe::MaxMargin(*rig.box) = 3;
    rig.CalcGen() = 41;
    clsLine& line = rig.Lines().Add(u"ab cdefgh ij");
    AmbrelBoxProbe::WrapLine(*rig.box, line);
    EXPECT_EQ(line.BrokenLine(), u"ab\r\n cdefg\r\nh ij");
    EXPECT_EQ(line.NumLines(), 3);
    EXPECT_EQ(line.LastCalc(), 41);
}

}  // namespace
