// User-perceived characters as a pure function: the boundaries of a table of sequences,
// read through each of the four functions at every index, the character data the rules
// read, and lines long enough that anything but one pass would not finish.
#include "text/Clusters.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace ambrel;
using text::GraphemeBreak;

namespace {

struct Case {
    const char* name;
    std::vector<std::u16string> clusters;  // the text, cut at its boundaries
};

// Code units a literal cannot hold next to a hex digit.
const std::u16string kHigh(1, char16_t{0xD800}), kLow(1, char16_t{0xDC00});

const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {"marks on Latin", {u"c", u"a", u"f", u"e\u0301"}},
        {"decomposed Vietnamese", {u"v", u"e\u0323\u0302", u"t"}},
        // The virama extends its consonant; the conjunct is the engine's to join.
        {"Devanagari consonant, virama, consonant, vowel sign",
         {u"\u0915\u094D", u"\u0937\u093F", u" "}},
        {"Thai with a tone mark and SARA AM", {u"\u0E01\u0E48\u0E33", u"\u0E02\u0E49"}},
        {"emoji with VS16", {u"\u2764\uFE0F", u"!"}},
        {"thumb with a skin tone", {u"\U0001F44D\U0001F3FD", u"\U0001F44D"}},
        {"flags pair their indicators", {u"\U0001F1EF\U0001F1F5", u"\U0001F1FA\U0001F1F8", u"\U0001F1EB"}},
        {"family joined by ZWJ", {u"\U0001F468\u200D\U0001F469\u200D\U0001F467", u"x"}},
        {"ZWJ sequence with VS16 inside", {u"\U0001F3F3\uFE0F\u200D\U0001F308"}},
        {"ZWJ after a letter joins nothing after it", {u"a\u200D", u"\U0001F468"}},
        {"Hangul jamo L V T", {u"\u1100\u1161\u11A8", u"\u1100"}},
        {"Hangul LV T, LVT T, LV V", {u"\uAC00\u11A8", u"\uAC01\u11A8", u"\uAC00\u1161", u"\uAC00"}},
        {"CR LF", {u"a", u"\r\n", u"b", u"\n", u"\r"}},
        {"a control ends a cluster before a mark", {u"\t", u"\u0301"}},
        {"Prepend joins what follows", {u"\u0600\u0661", u"\u0600", u"\n"}},
        {"unpaired surrogates", {u"a", kHigh, u"\u0301", u"b", kLow, kLow, kHigh}},
        {"a pair, then a reversed pair", {u"\U0001F600", kLow, kHigh}},
        {"a mark at the start", {u"\u0301", u"a"}},
        {"a ZWJ at the end", {u"\U0001F468\u200D"}},
        {"one character", {u"x"}},
    };
    return cases;
}

class ClusterCases : public ::testing::TestWithParam<Case> {};

TEST_P(ClusterCases, EveryFunctionFindsTheBoundaries) {
    std::u16string s;
    std::set<size_t> bounds{0};
    for (const auto& c : GetParam().clusters) bounds.insert((s += c).size());
    const size_t n = s.size();

    std::vector<size_t> walked{0};
    for (size_t b = 0; b < n;) walked.push_back(b = text::ClusterEnd(s, b));
    EXPECT_EQ(walked, std::vector<size_t>(bounds.begin(), bounds.end()));

    for (size_t i = 0; i <= n + 1; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(text::IsClusterBoundary(s, i), bounds.count(i) == 1);
        const auto after = bounds.upper_bound(i);
        EXPECT_EQ(text::NextClusterBoundary(s, i), after == bounds.end() ? n : *after);
        const auto before = bounds.lower_bound(i);
        EXPECT_EQ(text::PreviousClusterBoundary(s, i), i == 0 ? 0 : *std::prev(before));
    }
}

INSTANTIATE_TEST_SUITE_P(Sequences, ClusterCases, ::testing::ValuesIn(Cases()),
                         [](const auto& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c)
                                 name += isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

TEST(Clusters, EmptyTextHasOnlyTheBoundaryZero) {
    EXPECT_TRUE(text::IsClusterBoundary(u"", 0));
    EXPECT_FALSE(text::IsClusterBoundary(u"", 1));
    EXPECT_EQ(text::NextClusterBoundary(u"", 0), 0u);
    EXPECT_EQ(text::PreviousClusterBoundary(u"", 0), 0u);
    EXPECT_EQ(text::ClusterEnd(u"", 0), 0u);
}

// Properties where the rules' exceptions lie: each is one the tables could get wrong.
TEST(Clusters, CharacterDataFollowsTheStandard) {
    struct Prop {
        char32_t c;
        GraphemeBreak kind;
        bool pictographic;
    };
    const Prop props[] = {
        {U'A', GraphemeBreak::Other, false},
        {0x00A9, GraphemeBreak::Other, true},      // copyright sign
        {0x00AD, GraphemeBreak::Control, false},   // soft hyphen, a format character
        {0x0301, GraphemeBreak::Extend, false},
        {0x0600, GraphemeBreak::Prepend, false},   // a format character, yet Prepend
        {0x093F, GraphemeBreak::SpacingMark, false},
        {0x09BE, GraphemeBreak::Extend, false},    // spacing, yet Grapheme_Extend
        {0x0E33, GraphemeBreak::SpacingMark, false},  // a letter, yet SpacingMark
        {0x102B, GraphemeBreak::Other, false},     // spacing, left out of SpacingMark
        {0x1100, GraphemeBreak::L, false},
        {0x1160, GraphemeBreak::V, false},
        {0x11A8, GraphemeBreak::T, false},
        {0xAC00, GraphemeBreak::LV, false},
        {0xAC01, GraphemeBreak::LVT, false},
        {0x200C, GraphemeBreak::Extend, false},
        {0x200D, GraphemeBreak::ZWJ, false},
        {0x2065, GraphemeBreak::Control, false},   // unassigned, default ignorable
        {0xFF9E, GraphemeBreak::Extend, false},
        {0x1F1E6, GraphemeBreak::RegionalIndicator, false},
        {0x1F3FB, GraphemeBreak::Extend, false},   // skin tone
        {0x1F600, GraphemeBreak::Other, true},
        {0x1FFFD, GraphemeBreak::Other, true},     // reserved for pictographs
        {0xE0001, GraphemeBreak::Control, false},
        {0xE0020, GraphemeBreak::Extend, false},   // tag
        {0x10FFFF, GraphemeBreak::Other, false},
    };
    for (const auto& p : props) {
        SCOPED_TRACE(static_cast<uint32_t>(p.c));
        EXPECT_EQ(text::GraphemeBreakOf(p.c), p.kind);
        EXPECT_EQ(text::IsExtendedPictographic(p.c), p.pictographic);
    }
}

// 100,000 units of one kind: each call and the walk make one pass, so these finish.
TEST(Clusters, LongRunsAreReadOnce) {
    const size_t kRun = 100000;
    const std::u16string marks = u"a" + std::u16string(kRun, u'\u0301') + u"b";
    EXPECT_EQ(text::NextClusterBoundary(marks, 0), kRun + 1);
    EXPECT_EQ(text::NextClusterBoundary(marks, kRun / 2), kRun + 1);
    EXPECT_EQ(text::PreviousClusterBoundary(marks, kRun + 1), 0u);
    EXPECT_EQ(text::PreviousClusterBoundary(marks, kRun / 2), 0u);
    EXPECT_FALSE(text::IsClusterBoundary(marks, kRun / 2));

    const std::u16string leadingMarks = std::u16string(kRun, u'\u0301');
    size_t clusters = 0;
    for (size_t b = 0; b < leadingMarks.size(); b = text::ClusterEnd(leadingMarks, b)) ++clusters;
    EXPECT_EQ(clusters, 1u);

    std::u16string flags;
    for (size_t k = 0; k < kRun; ++k) flags += u"\U0001F1E6";
    clusters = 0;
    for (size_t b = 0; b < flags.size(); b = text::ClusterEnd(flags, b)) {
        EXPECT_EQ(b % 4, 0u);
        ++clusters;
    }
    EXPECT_EQ(clusters, kRun / 2);
    EXPECT_EQ(text::PreviousClusterBoundary(flags, flags.size() - 2), flags.size() - 4);

    std::u16string family = u"\U0001F468";
    for (size_t k = 0; k < kRun; ++k) family += u"\u200D\U0001F469";
    EXPECT_EQ(text::ClusterEnd(family, 0), family.size());
    EXPECT_EQ(text::PreviousClusterBoundary(family, family.size()), 0u);
}

}  // namespace
