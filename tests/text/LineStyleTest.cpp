// The line parser as a pure function: which sequences leave the shown text, and the
// colour runs its SGRs give.
#include "text/LineStyle.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "text/Palette.h"

namespace ambrel::text {
// GoogleTest finds this by argument-dependent lookup, so it has to stand in ColorRun's own
// namespace. Codes print in hexadecimal, which shows the true colour flag apart from the index;
// the stream then goes back to decimal for the next start.
void PrintTo(const ColorRun& r, std::ostream* os) {
    *os << "{" << r.start << ", " << std::hex << r.fore << ", " << r.back << std::dec << "}";
}
}  // namespace ambrel::text

using namespace ambrel;
using text::ColorRun;
using text::kControlBack;
using text::kControlFore;
using text::kTrueColor;

namespace {

// Test texts write ESC as U+241B (the symbol for it), which keeps a hex digit after it
// out of a C++ escape.
std::u16string Esc(std::u16string s) {
    // One unit replaces one unit, so positions counted in the written text still hold in the
    // converted one.
    for (auto& c : s)
        if (c == u'\u241B') c = text::kEscape;
    return s;
}

// F and B stand for whatever colours the control has when the line is drawn. T0 and T1 are the
// flag joined with an index into the line's trueColors, and a code from 0 to 255 is a palette
// index.
constexpr text::ColorCode F = kControlFore, B = kControlBack;
constexpr text::ColorCode T0 = kTrueColor | 0, T1 = kTrueColor | 1;

// A line to parse and all that should come of it. A run holds from its start, counted in the shown
// text, until the next run, and no runs at all means the control's own colours throughout. For
// example, 1;31;44;7 before "x" makes red 1 into bright 9, sets back 4 and then swaps them, which
// gives {0, 4, 9}.
struct Case {
    const char* rule;
    std::u16string line;
    std::u16string visible;
    std::vector<ColorRun> runs;
    // Empty by default, so a case that leaves it out still checks that the parser stored no true
    // colour.
    std::vector<uint32_t> trueColors = {};
};

// clang-format off
const std::vector<Case> kCases = {
    {"plain text stays", u"a\tb c", u"a\tb c", {}},
    {"a colour and a reset", u"␛[31mred␛[0m plain", u"red plain", {{0, 1, B}, {3, F, B}}},
    {"no parameter resets", u"␛[32mg␛[mx", u"gx", {{0, 2, B}, {1, F, B}}},
    {"an empty parameter reads as 0", u"␛[31;mx␛[;32my", u"xy", {{0, F, B}, {1, 2, B}}},
    {"bright draws 30-37 from 90-97", u"a␛[1;31mb␛[22mc", u"abc", {{0, F, B}, {1, 9, B}, {2, 1, B}}},
    {"bright leaves 256 colours, 90-97 and the default", u"␛[1;38;5;1mx␛[91my␛[39mz", u"xyz", {{0, 1, B}, {1, 9, B}, {2, F, B}}},
    {"bright set before the colour", u"␛[1m␛[34mx", u"x", {{0, 12, B}}},
    {"inverse swaps the default colours", u"␛[7mx␛[27my", u"xy", {{0, B, F}, {1, F, B}}},
    {"inverse swaps set colours, bright included", u"␛[1;31;44;7mx", u"x", {{0, 4, 9}}},
    {"background 40-47, 100-107 and 49", u"␛[41mx␛[101my␛[49mz", u"xyz", {{0, F, 1}, {1, F, 9}, {2, F, B}}},
    {"256 colours, both forms", u"␛[38;5;196mx␛[48:5:232my", u"xy", {{0, 196, B}, {1, 196, 232}}},
    {"true colour, every form, each value once", u"␛[38;2;1;2;3mx␛[48:2::1:2:3my␛[38:2:4:5:6mz",
     u"xyz", {{0, T0, B}, {1, T0, T0}, {2, T1, T0}}, {text::Rgb(1, 2, 3), text::Rgb(4, 5, 6)}},
    {"true colour with a colour space", u"␛[38:2:9:7:8:9mx", u"x", {{0, T0, B}}, {text::Rgb(7, 8, 9)}},
    {"unknown parameters ignored, sub-parameters too", u"␛[4;53;4:3;31;5mx", u"x", {{0, 1, B}}},
    {"malformed: an index above 255 keeps what came before", u"␛[31;38;5;300;44mx", u"x", {{0, 1, B}}},
    {"malformed: an unknown colour kind", u"␛[32;38;9;44mx", u"x", {{0, 2, B}}},
    {"malformed: a component missing", u"␛[38;2;1;2mx␛[38:2:1:2my", u"xy", {}},
    {"malformed: a component above 255", u"␛[33;48;2;1;256;3mx", u"x", {{0, 3, B}}},
    {"malformed: a unit other than a digit", u"␛[32;4>;44mx␛[?31my", u"xy", {{0, 2, B}}},
    {"38 alone is malformed", u"␛[35;38mx", u"x", {{0, 5, B}}},
    {"the same colours make one run", u"␛[31mx␛[0;31my␛[31mz", u"xyz", {{0, 1, B}}},
    {"a colour set at the end makes no run", u"x␛[31m", u"x", {}},
    {"a CSI other than SGR only leaves the text", u"␛[2Ka␛[1;1Hb␛[?25l", u"ab", {}},
    {"an SGR final after an intermediate is no SGR", u"␛[31 mx", u"x", {}},
    {"OSC up to BEL", u"a␛]0;title\u0007b", u"ab", {}},
    {"OSC up to ESC backslash", u"a␛]8;;http://h/␛\\link␛]8;;␛\\b", u"alinkb", {}},
    {"other ESC with intermediates", u"a␛(Bb␛7c␛=d␛#8e", u"abcde", {}},
    {"ESC at the end is shown", u"a␛", u"a␛", {}},
    {"an unfinished CSI is shown", u"a␛[31", u"a␛[31", {}},
    {"a CSI broken by a control unit is shown", u"a␛[31\u0001mb", u"a␛[31\u0001mb", {}},
    {"an unfinished OSC is shown", u"a␛]0;title", u"a␛]0;title", {}},
    {"an ESC with no final is shown", u"a␛(", u"a␛(", {}},
    {"an ESC before another sequence is shown", u"␛␛[31mx", u"␛x", {{0, F, B}, {1, 1, B}}},
    {"a sequence of no known kind after an unfinished one", u"␛[3␛[31mm", u"␛[3m", {{0, F, B}, {3, 1, B}}},
};
// clang-format on

TEST(LineStyle, SequencesLeaveTheTextAndSgrsGiveItsRuns) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.rule);
        const text::StyledLine out = text::ParseLine(Esc(c.line));
        // The expected text is converted too, because an ESC that begins no whole sequence stays
        // in the shown text as itself.
        EXPECT_EQ(out.text, Esc(c.visible));
        EXPECT_EQ(out.runs, c.runs);
        EXPECT_EQ(out.trueColors, c.trueColors);
    }
}

TEST(LineStyle, WhatALineSetsNeverReachesTheNextLine) {
    // Bright, inverse and both colours are still on when this line ends. It must give runs itself,
    // or the empty result for the next line would prove nothing.
    EXPECT_FALSE(text::ParseLine(Esc(u"␛[1;7;31;48;5;9mred")).runs.empty());
    const text::StyledLine next = text::ParseLine(u"plain");
    EXPECT_TRUE(next.runs.empty());
    EXPECT_TRUE(next.trueColors.empty());
}

TEST(LineStyle, FindMarksSeesATabOrAnEscapeWhereverItStands) {
    // Near misses (U+001A, U+011B, U+1B1B, U+0109, U+0A09) everywhere else, so a unit
    // that only shares a byte with a mark is not one.
    const std::u16string misses = u"\u001A\u011B\u1B1B\u0109\u0A09";
    // Lengths up to 11 put the mark at each place of a line. A search that took eight units at a
    // time would meet it at each place in a block and among up to three leftover units. Length 0
    // checks only that an empty line has no marks.
    for (size_t length = 0; length <= 11; ++length) {
        std::u16string line;
        for (size_t k = 0; k < length; ++k) line += misses[k % misses.size()];
        const text::TextMarks none = text::FindMarks(line);
        EXPECT_FALSE(none.escape || none.tab) << length;
        for (size_t at = 0; at < length; ++at) {
            SCOPED_TRACE(testing::Message() << "length " << length << " at " << at);
            for (const char16_t mark : {text::kEscape, text::kTab}) {
                std::u16string marked = line;
                // The mark overwrites a unit instead of being inserted, so the length under test
                // stays the same.
                marked[at] = mark;
                const text::TextMarks marks = text::FindMarks(marked);
                // Exactly one flag may be set, so a search that confuses the two marks fails here.
                EXPECT_EQ(marks.escape, mark == text::kEscape);
                EXPECT_EQ(marks.tab, mark == text::kTab);
            }
        }
    }
    // The tab comes first, so a search that stopped at the first mark it met would miss the
    // escape.
    const text::TextMarks both = text::FindMarks(Esc(u"plain\t text ␛[0m"));
    EXPECT_TRUE(both.escape && both.tab);
}

// The entries take in both ends of each range. In the cube an index is 16 + 36r + 6g + b, with
// levels 0, 95, 135, 175, 215 and 255: 110 - 16 = 94 = 36*2 + 6*3 + 4, hence (135, 175, 215). The
// greys rise by 10 from 8 at 232, so 255 gives 8 + 23*10 = 238.
TEST(Palette, SixteenColoursThenTheCubeThenTheGreys) {
    const std::vector<std::pair<int, uint32_t>> entries = {
        {0, text::Rgb(12, 12, 12)},     {1, text::Rgb(197, 15, 31)},
        {7, text::Rgb(204, 204, 204)},  {8, text::Rgb(118, 118, 118)},
        {12, text::Rgb(59, 120, 255)},  {15, text::Rgb(242, 242, 242)},
        {16, text::Rgb(0, 0, 0)},       {17, text::Rgb(0, 0, 95)},
        {21, text::Rgb(0, 0, 255)},     {59, text::Rgb(95, 95, 95)},
        {110, text::Rgb(135, 175, 215)}, {196, text::Rgb(255, 0, 0)},
        {231, text::Rgb(255, 255, 255)}, {232, text::Rgb(8, 8, 8)},
        {255, text::Rgb(238, 238, 238)}};
    for (const auto& [index, rgb] : entries) {
        SCOPED_TRACE(index);
        EXPECT_EQ(text::PaletteRgb(static_cast<uint8_t>(index)), rgb);
    }
}

TEST(ColorRun, CodesResolveAgainstTheControlsCurrentColours) {
    const std::vector<uint32_t> trueColors = {0x123456};
    // The high bit marks fore as a system colour, and it has to come back as it is, not translated
    // to RGB.
    const host::OleColor fore = 0x80000008, back = 0x00ABCDEF;
    EXPECT_EQ(text::ResolveColor(F, false, fore, back, trueColors), fore);
    EXPECT_EQ(text::ResolveColor(B, true, fore, back, trueColors), back);
    EXPECT_EQ(text::ResolveColor(B, false, fore, back, trueColors), back);  // inverse
    EXPECT_EQ(text::ResolveColor(9, false, fore, back, trueColors), text::PaletteRgb(9));
    EXPECT_EQ(text::ResolveColor(T0, true, fore, back, trueColors), 0x123456u);
    // trueColors has one entry, so index 1 lies past its end. Only here does the flag change the
    // answer: true falls back to the control's back, false to its fore.
    EXPECT_EQ(text::ResolveColor(T1, true, fore, back, trueColors), back);
    EXPECT_EQ(text::ResolveColor(T1, false, fore, back, trueColors), fore);
}

// Starts in the result count from the row's begin, and the run already in force there moves to 0.
// For row 1..4 the default run starts at 0, red at 2 - 1 = 1, and the run at 5 lies beyond the
// row. The end is exclusive, so row 2..5 has red alone, and the empty row 3..3 has no run.
TEST(ColorRun, RowRunsCutTheLinesRunsToOneRow) {
    // "ab" default, "cde" red on the control's back, "fgh" true colour on palette 4.
    const std::vector<ColorRun> runs = {{0, F, B}, {2, 1, B}, {5, T0, 4}};
    const std::vector<uint32_t> trueColors = {0x010203};
    const host::OleColor fore = 0x111111, back = 0x222222;
    const uint32_t red = text::PaletteRgb(1), blue = text::PaletteRgb(4);
    struct Row {
        uint32_t begin, end;
        std::vector<host::PrintRun> want;
    };
    const std::vector<Row> rows = {
        {0, 8, {{0, fore, back}, {2, red, back}, {5, 0x010203, blue}}},
        {1, 4, {{0, fore, back}, {1, red, back}}},
        {2, 5, {{0, red, back}}},
        {4, 8, {{0, red, back}, {1, 0x010203, blue}}},
        {6, 8, {{0, 0x010203, blue}}},
        {3, 3, {}},
    };
    // One vector for every row, as the print reuses it: each row replaces what it held.
    std::vector<host::PrintRun> got;
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.begin << ".." << r.end);
        text::RowRunsInto(got, runs, trueColors, r.begin, r.end, fore, back);
        // The loop below indexes both vectors by got's size, so a difference has to stop the test
        // here.
        ASSERT_EQ(got.size(), r.want.size());
        for (size_t k = 0; k < got.size(); ++k) {
            EXPECT_EQ(got[k].start, r.want[k].start);
            EXPECT_EQ(got[k].fore, r.want[k].fore);
            EXPECT_EQ(got[k].back, r.want[k].back);
        }
    }
    // A line without runs is drawn in the control's own colours, so its row has none either,
    // though it is five units long.
    text::RowRunsInto(got, {}, {}, 0, 5, fore, back);
    EXPECT_TRUE(got.empty());
}

// Random text with random whole sequences between its pieces and tabs among them: the
// shown text is the text less the sequences, and the runs keep their invariants.
TEST(LineStyle, TheShownTextIsTheTextLessItsWholeSequences) {
    // The seed is fixed, so a round that fails comes back on the next run of the same program.
    std::mt19937 rng(27);
    // Gives 0 to n - 1; n must be above zero, as it is the divisor.
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    // Brackets, separators, digits, m, BEL and the backslash are also what sequences are made of,
    // so a parser that reads past a sequence's end, or stops short of it, changes the shown text.
    // ESC is left out, so each one in a line is put there on purpose.
    const std::u16string plainUnits = u"ab [];:m0123456789\t\u00e9\u3042\u0007\\";
    auto number = [&](int below) {
        const std::string s = std::to_string(pick(below));
        return std::u16string(s.begin(), s.end());
    };
    // Each branch returns a whole sequence, because the caller adds nothing to the expected text
    // for it.
    auto sequence = [&]() -> std::u16string {
        std::u16string s(1, text::kEscape);
        switch (pick(6)) {
            case 0: {  // an SGR of random parameters, some of them colours, some malformed
                s += u'[';
                for (int k = pick(5); k > 0; --k) {
                    const int kind = pick(6);
                    // Limits of 300 here and 260 below go past 255 now and then, which makes the
                    // colour malformed. The sequence still ends in m and leaves the text.
                    if (kind == 0) s += u"38;5;" + number(300);
                    else if (kind == 1) s += u"48;2;" + number(260) + u";" + number(256) + u";" + number(256);
                    else if (kind == 2) s += u"38:2::" + number(256) + u":" + number(256) + u":" + number(256);
                    else if (kind == 3) s += u"?";
                    else s += number(110);
                    // A separator goes between parameters only. One in four is a colon, which
                    // makes the next number a sub-parameter.
                    if (k > 1) s += pick(4) ? u';' : u':';
                }
                return s + u'm';
            }
            case 1: return s + u"[" + number(99) + u";" + number(9) + u"H";
            case 2: return s + u"[?25" + (pick(2) ? u"h" : u"l");
            case 3: return s + u"]0;t" + number(99) + (pick(2) ? u"\u0007" : u"\u001B\\");
            case 4: return s + u"(B";
            default: return s + u"7";
        }
    };
    for (int round = 0; round < 2000; ++round) {
        std::u16string line, visible;
        for (int piece = pick(8); piece > 0; --piece) {
            std::u16string plain;
            for (int k = pick(6); k > 0; --k) plain += plainUnits[static_cast<size_t>(pick(static_cast<int>(plainUnits.size())))];
            line += plain;
            visible += plain;
            if (pick(3)) line += sequence();
        }
        // This has to come last: plain text after it could complete it, as an m after "[31" would.
        if (pick(4) == 0) {  // an unfinished sequence at the end is shown
            const std::u16string tail = std::u16string(1, text::kEscape) + (pick(2) ? u"[31" : u"]title");
            line += tail;
            visible += tail;
        }
        SCOPED_TRACE(testing::Message() << "round " << round);
        const text::StyledLine out = text::ParseLine(line);
        ASSERT_EQ(out.text, visible);
        // A tail or a sequence puts an ESC in the line; without one nothing can set a colour.
        if (!text::FindMarks(line).escape) {
            EXPECT_TRUE(out.runs.empty());
        }
        // The checks below read the first run, so a line without runs ends its round here.
        if (out.runs.empty()) continue;
        EXPECT_EQ(out.runs.front().start, 0u);
        for (size_t k = 0; k < out.runs.size(); ++k) {
            const ColorRun& r = out.runs[k];
            // A run starting at the text's end would colour nothing, so a colour set after the
            // last unit must not make one.
            EXPECT_LT(r.start, out.text.size());
            if (k > 0) {
                // Starts rise strictly, so no run is empty, and neighbours differ in at least one
                // colour, so runs that could be one have been joined.
                EXPECT_GT(r.start, out.runs[k - 1].start);
                EXPECT_FALSE(r.fore == out.runs[k - 1].fore && r.back == out.runs[k - 1].back);
            }
            // A code up to B is accepted as it stands. A larger one must, with its flag cleared,
            // index an entry of trueColors, so drawing never needs the fallback for a missing
            // entry.
            for (const text::ColorCode code : {r.fore, r.back})
                EXPECT_TRUE(code <= B || (code & ~kTrueColor) < out.trueColors.size()) << code;
        }
        // The set drops repeats, so equal sizes mean that each true colour was stored once,
        // however often the line used it.
        EXPECT_EQ(std::set<uint32_t>(out.trueColors.begin(), out.trueColors.end()).size(),
                  out.trueColors.size());
    }
}

}  // namespace
