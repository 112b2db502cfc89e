// The shaped wrap against a small engine of its own whose widths depend on where a
// letter stands: 'f' is 10 wide inside a word and 25 at its end (a final form: at the
// row's end or before a space), 'W' is 150, 'm' and U+0301 join the cluster before them
// with no width (even a space's), anything else is 10 (each unit of a pair too).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layout/WrapShaped.h"
#include "text/Clusters.h"

using namespace ambrel;

namespace {

struct FinalFormShaper : host::TextShaper {
    int laidOut = 0;
    size_t longest = 0;
    size_t units = 0;  // laid out in all
    host::RowLayout LayoutRow(std::u16string_view row) override {
        ++laidOut;
        longest = std::max(longest, row.size());
        units += row.size();
        host::RowLayout l;
        for (size_t i = 0; i < row.size(); ++i) {
            if ((row[i] == u'm' || row[i] == u'\u0301') && !l.clusters.empty()) {
                ++l.clusters.back().length;
                continue;
            }
            const bool final = row[i] == u'f' && (i + 1 == row.size() || row[i + 1] == u' ');
            const int32_t w = row[i] == u'W' ? 150 : final ? 25 : 10;
            l.clusters.push_back({static_cast<int32_t>(i), 1, l.width, w, false});
            l.visual.push_back(static_cast<int32_t>(l.clusters.size() - 1));
            l.width += w;
        }
        return l;
    }
    void PrintLayout(std::u16string_view, const host::RowLayout&, const std::vector<host::PrintRun>&,
                     int32_t) override {}
};

std::vector<int32_t> Wrap(FinalFormShaper& shaper, std::u16string_view text, double room,
                          int32_t margin = 15, layout::ShapedWords* words = nullptr) {
    const layout::UnitWidth breakWidth = [](std::u16string_view, size_t) { return 10; };
    int32_t rows = 0;
    std::vector<int32_t> starts =
        layout::WrapShapedText(text, shaper, breakWidth, room, margin, false, 0, rows, words);
    EXPECT_EQ(rows, static_cast<int32_t>(starts.size()) + 1);
    return starts;
}

TEST(WrapShapedText, RowsStartOnlyAtClustersAndFitAsLaidOutByThemselves) {
    const std::u16string pair = u"\U0001F600";
    struct Case {
        const char* name;
        std::u16string text;
        double room;
        std::vector<int32_t> starts;
    };
    const std::vector<Case> cases = {
        // Ten units fit 100 by the line's widths, but the row ends on 'f' (25): it loses
        // the 'f', which starts the next row.
        {"final form at the edge", u"aaaaaaaaaf" u"aaaa", 100, {9}},
        // The same from the second row on: the rest is wrapped again from the new end.
        {"final forms on every row", u"aaaaaaaaaf" u"aaaaaaaaf" u"aaaaaaaaa", 100, {9, 18}},
        // A cluster wider than the room stands alone, its marks with it.
        {"marks after a wide cluster", u"Wmmab", 100, {3}},
        // Each unit is a cluster to this engine, but the pair is one character.
        {"a pair at the edge", u"aaaaaaaaa" + pair, 100, {9}},
        // A soft break (the space starts the row), whose final 'f' still fits.
        {"soft break, then the final form", u"aaaaa bbbbbbf", 100, {5}},
        // The word's final form before the space counts on the first row.
        {"final form before a space", u"aaaaaaaf bb", 100, {8}},
        // 'm' joins the space before it, so no word may be kept across that edge; the
        // words after it wrap as laid out, kept or not.
        {"a cluster across a word edge", u"aaaaa mmmaf mmbb aaaaa mmmaf", 100, {5, 16, 22}},
        // U+0600 is prepended to what follows it, the space too: that space is no soft
        // break (a row starting there would split the pair), so the row breaks hard.
        {"a prepended sign holds the space after it", u"aaaaaaaa\u0600 bbbb", 100, {10}},
        {"empty", u"", 100, {}},
        {"narrower than anything", u"amb", -5, {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FinalFormShaper shaper;
        const std::vector<int32_t> starts = Wrap(shaper, c.text, c.room);
        EXPECT_EQ(starts, c.starts);
        // Kept words change nothing, the first time or the next.
        layout::ShapedWords words;
        EXPECT_EQ(Wrap(shaper, c.text, c.room, 15, &words), c.starts);
        EXPECT_EQ(Wrap(shaper, c.text, c.room, 15, &words), c.starts);
        // Every start is a user-perceived character's, no row holds the engine's cluster
        // split, and each row of more than one cluster fits as the engine lays it out.
        size_t from = 0;
        std::vector<int32_t> ends = starts;
        ends.push_back(static_cast<int32_t>(c.text.size()));
        for (int32_t e : ends) {
            const auto to = static_cast<size_t>(e);
            EXPECT_TRUE(text::IsClusterBoundary(c.text, to));
            EXPECT_FALSE(to < c.text.size() && c.text[to] == u'm');
            const host::RowLayout row = shaper.LayoutRow(std::u16string_view(c.text).substr(from, to - from));
            if (row.clusters.size() > 1) {
                EXPECT_LE(row.width, c.room) << "row from " << from;
            }
            from = to;
        }
    }
}

TEST(WrapShapedText, ALongLineIsLaidOutInPiecesAndEveryRowIsShortenedToFit) {
    // 200,000 'f's: each row of ten by the line's widths ends on a final form twice
    // (115, then 105) before it fits at eight, and the rest is wrapped again each time.
    const std::u16string text(200000, u'f');
    FinalFormShaper shaper;
    const std::vector<int32_t> starts = Wrap(shaper, text, 100);
    EXPECT_LE(shaper.longest, 4096u);  // the engine never sees the whole line
    ASSERT_EQ(starts.size(), 200000u / 8 - 1);
    for (size_t r = 0; r < starts.size(); ++r) ASSERT_EQ(starts[r], static_cast<int32_t>(8 * (r + 1)));
}

TEST(WrapShapedText, WordsMetBeforeAreNotLaidOutAgainNorAreRowsBetweenWordEdges) {
    // 100,000 units of three words over and over, each ending on a final form.
    std::u16string text;
    while (text.size() < 100000) text += u"aaaf bbbbf ccf ";
    FinalFormShaper plain;
    const std::vector<int32_t> expected = Wrap(plain, text, 100);
    ASSERT_GT(expected.size(), 10000u);
    layout::ShapedWords words;
    FinalFormShaper first;
    EXPECT_EQ(Wrap(first, text, 100, 15, &words), expected);
    // The first piece teaches the words; the rest of the line needs no engine.
    EXPECT_LE(first.units, 2u * 4096);
    EXPECT_EQ(words.Count(), 4u);  // three words and the space
    FinalFormShaper again;
    EXPECT_EQ(Wrap(again, text, 100, 15, &words), expected);
    EXPECT_EQ(again.units, 0u);
}

TEST(WrapShapedText, OneHugeClusterIsOnePieceAndOneRow) {
    // 100,000 marks on one letter: one user-perceived character, one row.
    std::u16string text = u"a" + std::u16string(100000, u'\u0301') + u"b";
    FinalFormShaper shaper;
    EXPECT_EQ(Wrap(shaper, text, 5), (std::vector<int32_t>{100001}));
}

}  // namespace
