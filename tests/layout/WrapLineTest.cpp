#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "support/ControlRig.h"
#include "text/SurrogatePairs.h"
#include "layout/WrapLine.h"
#include "layout/WrapTabbed.h"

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

// Every character 10 wide but 'W', 40; each case is wrapped by the pure rule and by the
// control's WrapLine on a control whose width left of the scroll bar is the available
// width.
TEST(WrapText, BreaksRowsThatFitByTheMarginRule) {
    const auto widthOf = [](char16_t c) { return c == u'W' ? 40 : 10; };
    struct Case {
        std::u16string text;
        double available;
        int32_t margin;
        std::vector<std::u16string> rows;
    };
    const std::vector<Case> cases = {
        // Soft at 3 (' cd' fits), hard at 7 (the space starts the row), soft at 10.
        {u"ab cdefgh ij", 45, 3, {u"ab", u" cde", u"fgh", u" ij"}},
        {u"", 45, 15, {u""}},
        {u"abcd", 40, 15, {u"abcd"}},  // an exact fit does not break
        {u"abcdefgh", 35, 1, {u"abc", u"def", u"gh"}},
        {u"abcdefgh", 35, 15, {u"abc", u"def", u"gh"}},
        {u"abc def", 35, 1, {u"abc", u" de", u"f"}},
        {u"abcd efgh", 40, 15, {u"abcd", u" efg", u"h"}},
        {u"one two three", 45, 15, {u"one", u" two", u" thr", u"ee"}},
        {u"abc", 5, 15, {u"a", u"b", u"c"}},
        {u"abc", 5, 1, {u"a", u"b", u"c"}},
        {u"abc", 5, 0, {u"a", u"b", u"c"}},
        {u"abc", -17, 0, {u"a", u"b", u"c"}},  // a control narrower than its scroll bar
        // The space lies within the margin but ' W' (50) would not fit: a hard break.
        {u"a Wb", 45, 15, {u"a ", u"W", u"b"}},
        // CR and LF are characters like any other: measured, kept, never a break.
        {u"ab\r\ncd", 25, 1, {u"ab", u"\r\n", u"cd"}},
    };
    for (const Case& c : cases) {
        const std::string name(c.text.begin(), c.text.end());
        int32_t numLines = -7;
        const auto starts = layout::WrapText(c.text, widthOf, c.available, c.margin, numLines);
        EXPECT_EQ(RowsOf(c.text, starts), c.rows) << name;
        EXPECT_EQ(numLines, static_cast<int32_t>(c.rows.size())) << name;

        test::ControlRig rig;
        std::array<float, 256> widths = test::SameWidths(10);
        widths['W'] = 40;
        rig.host.SetFontMetrics(widths, 20);
        AmbrelBoxProbe::PictureOf(*rig.box).MeasureChars();
        rig.Resize(static_cast<float>(c.available) + 17, 100);
        AmbrelBoxProbe::PictureOf(*rig.box).MaxMargin() = c.margin;
        clsLine& line = rig.Lines().Add(c.text);
        AmbrelBoxProbe::PictureOf(*rig.box).WrapLine(line);
        std::u16string broken;
        for (size_t r = 0; r < c.rows.size(); ++r) broken += (r ? u"\r\n" : u"") + c.rows[r];
        EXPECT_EQ(line.BrokenLine(), broken) << name;
        EXPECT_EQ(line.RowCount(), static_cast<int32_t>(c.rows.size())) << name;
    }
}

// The rule stated apart from the code, on random texts: from each row start s the row
// overflows at the first i after s (not a pair's second half) where s .. i is wider
// than the room; the next row starts at the last space L before i when L > s,
// i - L <= margin and L .. i fits, otherwise at i; a row that never overflows is the
// last. Besides: every row of two or more characters fits, no row is empty unless the
// text is, and the rows joined are the text.
TEST(WrapText, EveryRowFitsAndSoftBreaksExactlyWhenTheCarriedPartFitsWithinTheMargin) {
    std::mt19937 rng(18);
    const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    // Units: space, two letters, a wide letter, a zero-width mark, a tab (its width where
    // it stands, WrapTabbedText's input), and a pair (width on its first half, 0 on its
    // second).
    const std::u16string alphabet = u" abWz\t";
    const std::u16string pair = u"\U0001F600";
    int soft = 0, hard = 0;
    for (int trial = 0; trial < 3000; ++trial) {
        std::map<char16_t, int32_t> width;
        width[u' '] = pick(0, 15);
        width[u'a'] = pick(1, 15);
        width[u'b'] = pick(5, 20);
        width[u'W'] = pick(20, 80);
        width[u'z'] = 0;
        width[pair[0]] = pick(0, 50);
        width[pair[1]] = 0;
        const double available = trial % 10 == 0 ? pick(-10, 0) : pick(0, 60) + (trial % 3) * 0.5;
        const int32_t margin = trial % 7 == 0 ? pick(-2, 0) : trial % 11 == 0 ? 1000 : pick(1, 8);
        std::u16string text;
        for (int n = pick(0, 30); n > 0; --n) {
            const int k = pick(0, static_cast<int>(alphabet.size()));
            if (k == static_cast<int>(alphabet.size()))
                text += pair;
            else
                text += alphabet[static_cast<size_t>(k)];
        }
        width[u'\t'] = pick(0, 9);  // the glyph's width, never a tab's
        const int32_t stop = trial % 13 == 0 ? 0 : pick(1, 40);
        const auto widthOf = [&](char16_t c) { return width.at(c); };
        // 0-based [from, to), standing at the start of a row.
        const auto sum = [&](size_t from, size_t to) {
            int64_t total = 0;
            for (size_t k = from; k < to; ++k)
                total += text[k] != u'\t' ? width.at(text[k]) : stop > 0 ? stop - total % stop : 0;
            return total;
        };
        const auto chars = [&](const std::u16string& row) {
            size_t n = 0;
            for (size_t k = 0; k < row.size(); ++k) n += !text::IsSecondHalfAt(row, k);
            return n;
        };

        int32_t numLines = 0;
        const bool tabs = text.find(u'\t') != std::u16string::npos;
        const auto starts = tabs ? layout::WrapTabbedText(text, widthOf, available, margin, stop, numLines)
                                 : layout::WrapText(text, widthOf, available, margin, numLines);
        if (!tabs) {
            // Without a tab the two wraps are one rule.
            int32_t tabbedLines = 0;
            ASSERT_EQ(layout::WrapTabbedText(text, widthOf, available, margin, stop, tabbedLines), starts);
            ASSERT_EQ(tabbedLines, numLines);
        }
        const auto rows = RowsOf(text, starts);
        const std::string name = "trial " + std::to_string(trial);
        ASSERT_EQ(numLines, static_cast<int32_t>(rows.size())) << name;
        std::u16string joined;
        for (const auto& row : rows) {
            joined += row;
            ASSERT_TRUE(!row.empty() || text.empty()) << name;
        }
        ASSERT_EQ(joined, text) << name;

        size_t s = 0;  // 0-based start of the current row
        for (size_t r = 0; r < rows.size(); ++r) {
            const size_t end = s + rows[r].size();
            if (chars(rows[r]) >= 2) {
                ASSERT_LE(static_cast<double>(sum(s, end)), available) << name;
            }
            size_t i = s + 1;
            while (i < text.size() &&
                   (text::IsSecondHalfAt(text, i) || static_cast<double>(sum(s, i + 1)) <= available))
                ++i;
            if (i >= text.size()) {
                ASSERT_EQ(r + 1, rows.size()) << name << " row " << r;
                break;
            }
            ASSERT_LT(r + 1, rows.size()) << name << " row " << r;
            size_t lastSpace = 0;  // 0-based; the rule's start value is position 1
            for (size_t k = 0; k < i; ++k)
                if (text[k] == u' ') lastSpace = k;
            const bool softBreak = lastSpace > s && static_cast<int64_t>(i - lastSpace) <= margin &&
                                   static_cast<double>(sum(lastSpace, i + 1)) <= available;
            ASSERT_EQ(end, softBreak ? lastSpace : i) << name << " row " << r;
            (softBreak ? soft : hard) += 1;
            s = end;
        }
    }
    // The random cases reach both kinds of break often.
    EXPECT_GT(soft, 500);
    EXPECT_GT(hard, 500);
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
    AmbrelBoxProbe::PictureOf(*rig.box).MeasureChars();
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
    EXPECT_EQ(ErrorOf([&] { AmbrelBoxProbe::PictureOf(*rig.box).WrapLine(line); }), 6);
    EXPECT_EQ(line.BrokenLine(), u"old");
    EXPECT_EQ(line.LastCalc(), -5);
    EXPECT_EQ(line.RowCount(), 2);  // one break (at 'k') before the failing character

    rig.host.DeliverPaint();
    ASSERT_EQ(rig.host.Errors().size(), 1u);
    EXPECT_EQ(static_cast<int>(rig.host.Errors()[0].Number()), 6);
    EXPECT_EQ(line.LastCalc(), -5);
}

TEST(WrapLine, WrapsToTheWidthLeftOfTheScrollBarAndStampsTheGeneration) {
    test::ControlRig rig;
    rig.Resize(62, 100);  // 45 left of a 17-wide scroll bar
    AmbrelBoxProbe::PictureOf(*rig.box).MaxMargin() = 3;
    rig.CalcGen() = 41;
    clsLine& line = rig.Lines().Add(u"ab cdefgh ij");
    AmbrelBoxProbe::PictureOf(*rig.box).WrapLine(line);
    EXPECT_EQ(line.BrokenLine(), u"ab\r\n cde\r\nfgh\r\n ij");
    EXPECT_EQ(line.RowCount(), 4);
    EXPECT_EQ(line.LastCalc(), 41);
}

}  // namespace
