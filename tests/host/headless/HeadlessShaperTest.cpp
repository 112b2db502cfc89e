// The headless run time's table-driven text engine: its clusters, widths and visual
// order over a table of sequences, in pixels of the default headless font.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/headless/HeadlessShaper.h"

using namespace ambrel;

namespace {

struct Want {
    int32_t start, length, advance;
};

int32_t W(char32_t c) { return static_cast<int32_t>(host::MakeHeadlessFont()->GlyphWidthPixels(c)); }

TEST(HeadlessShaper, ClustersAndWidthsFollowItsTable) {
    struct Case {
        const char* what;
        std::u16string row;
        std::vector<Want> clusters;
    };
    const int32_t lamAlef = (W(0x0644) + W(0x0627)) * 2 / 3;
    const std::vector<Case> cases = {
        {"a pair is one cluster", u"a\U0001F600b", {{0, 1, W('a')}, {1, 2, W(0x1F600)}, {3, 1, W('b')}}},
        {"marks and a selector join their base", u"e\u0301\u0323\u2764\uFE0F",
         {{0, 3, W('e')}, {3, 2, W(0x2764)}}},
        {"a mark at the start stands alone, of no width", u"\u0301x", {{0, 1, 0}, {1, 1, W('x')}}},
        {"lam-alef is narrower than the two", u"\u0644\u0627\u0644", {{0, 2, lamAlef}, {2, 1, W(0x0644)}}},
        {"an unpaired half is a character of its own",
         std::u16string{char16_t{0xDC00}, u'a', char16_t{0xD800}},
         {{0, 1, W(0xDC00)}, {1, 1, W('a')}, {2, 1, W(0xD800)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const host::RowLayout l = headless::ShapeRowPixels(*host::MakeHeadlessFont(), c.row);
        ASSERT_EQ(l.clusters.size(), c.clusters.size());
        for (size_t i = 0; i < c.clusters.size(); ++i) {
            EXPECT_EQ(l.clusters[i].start, c.clusters[i].start) << i;
            EXPECT_EQ(l.clusters[i].length, c.clusters[i].length) << i;
            EXPECT_EQ(l.clusters[i].advance, c.clusters[i].advance) << i;
        }
    }
    EXPECT_LT(lamAlef, W(0x0644) + W(0x0627));
}

TEST(HeadlessShaper, ARightToLeftRunTakesItsInnerSpacesButNotWhatEndsIt) {
    struct Case {
        std::u16string row;
        std::vector<int32_t> visualStarts;
    };
    const std::vector<Case> cases = {
        // Two Hebrew words and a number: the number reads left to right after the run.
        {u"\u05D0\u05D1 \u05D2 12", {3, 2, 1, 0, 4, 5, 6}},
        // Arabic with lam-alef in the middle of a Latin row; the trailing space stays out.
        {u"x \u0645\u0644\u0627 y", {0, 1, 3, 2, 5, 6}},
    };
    for (const Case& c : cases) {
        const host::RowLayout l = headless::ShapeRowPixels(*host::MakeHeadlessFont(), c.row);
        std::vector<int32_t> starts;
        for (const int32_t i : l.visual) starts.push_back(l.clusters[static_cast<size_t>(i)].start);
        EXPECT_EQ(starts, c.visualStarts);
    }
}

}  // namespace
