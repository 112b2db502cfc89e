// The simple-text scan: each kind of character that sends a line to the system's text
// engine, found wherever it stands; the kinds that stay simple; and the promise the
// width path rests on, that a simple line's code units are its user-perceived
// characters.
#include "text/TextKind.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <utility>
#include <string>
#include <vector>

#include "text/Clusters.h"

using namespace ambrel;

namespace {

TEST(TextKind, SimpleLines) {
    const std::u16string lines[] = {
        u"",
        u"2026-12-31 20:00:01 INFO  worker 3 started\t\x1B[32mok\x1B[0m\r\n",
        u"caf\u00E9 na\u00EFve \u00A0\u00AD\u00FF",            // Latin-1, NBSP, soft hyphen
        u"\u0100\u017F\u01FF\u024F\u1E00\u1EF9",                // Latin extended, precomposed
        u"\u0391\u03C9 \u0410\u044F \u0531\u10D0\u1200",        // Greek, Cyrillic, Armenian, ...
        u"\u6F22\u5B57\u304B\u306A\u30AB\u30CA\u3000\u3001",    // CJK, kana, ideographic space
        u"\uD55C\uAD6D\uC5B4",                                  // Hangul syllables
        u"\uFF21\uFF22\uFF76\uFF80",                            // full- and halfwidth forms
        u"\u2764\u2600\u20AC\u2500\u25A0\uFEFF\uFFFD",          // symbols, BMP emoji alone
    };
    for (const auto& line : lines) EXPECT_TRUE(text::IsSimpleText(line)) << testing::PrintToString(line);
}

TEST(TextKind, EachKindOfShapedCharacterAnywhereInTheLine) {
    const char16_t shaped[] = {
        0x0301, 0x20DD, 0x093E,          // marks: nonspacing, enclosing, spacing
        0x05D0, 0xFB1D,                  // Hebrew, its presentation forms
        0x0628, 0x0663, 0xFEFC, 0x08A0,  // Arabic letter, Arabic digit, forms, extended
        0x0710, 0x0780, 0x07CA, 0x0800,  // Syriac, Thaana, N'Ko, Samaritan
        0x0915, 0x0B95, 0x0D9A,          // Devanagari, Tamil, Sinhala
        0x0E01, 0x0E81, 0x0F40, 0x1000,  // Thai, Lao, Tibetan, Myanmar
        0x1780, 0x1820, 0x1A20, 0xA980,  // Khmer, Mongolian, Tai Tham, Javanese
        0x0E7F,                          // unassigned, in the Thai block
        0x1100, 0x1161, 0x11A8, 0xD7B0,  // conjoining Hangul jamo
        0xFF9E,                          // halfwidth voicing mark, joins its kana
        0x200C, 0x200D,                  // ZWNJ, ZWJ
        0x200E, 0x200F, 0x061C,          // LRM, RLM, ALM
        0x202A, 0x202E, 0x2066, 0x2069,  // embeddings, overrides, isolates
        0xFE00, 0xFE0F, 0x180B,          // variation selectors
        0xD83D, 0xDE00,                  // a surrogate of either half
    };
    // Seventeen units: the scan's steps of eight and its tail all see the unit.
    const std::u16string hosts[] = {
        u"abcdefghijklmnopq",
        u"\u6F22\u5B57\u304B\u306A\u30AB\u30CA\uD55C\u00E9x\u9FFF\u4E00\uA000\u3042a\u00FF\u00A0\u20AC"};
    for (const std::u16string& host : hosts) {
        ASSERT_TRUE(text::IsSimpleText(host));
        for (const char16_t c : shaped)
            for (size_t at = 0; at < host.size(); ++at) {
                std::u16string line = host;
                line[at] = c;
                EXPECT_FALSE(text::IsSimpleText(line)) << std::hex << int{c} << " at " << at;
            }
    }
}

bool IsSimpleUnit(char16_t c) { return text::IsSimpleText(std::u16string_view(&c, 1)); }

// The width path takes every code unit of a simple line as one character.
TEST(TextKind, ASimpleUnitNeverJoinsItsNeighbour) {
    std::vector<char16_t> simple;
    for (uint32_t c = 0; c <= 0xFFFF; ++c) {
        if (!IsSimpleUnit(static_cast<char16_t>(c))) continue;
        simple.push_back(static_cast<char16_t>(c));
        const auto kind = text::GraphemeBreakOf(c);
        EXPECT_TRUE(kind == text::GraphemeBreak::Other || kind == text::GraphemeBreak::Control ||
                    kind == text::GraphemeBreak::CR || kind == text::GraphemeBreak::LF ||
                    kind == text::GraphemeBreak::LV || kind == text::GraphemeBreak::LVT)
            << std::hex << c;
    }
    std::mt19937 random(30);
    for (int round = 0; round < 200; ++round) {
        std::u16string line;
        for (int k = 0; k < 80; ++k) line += simple[random() % simple.size()];
        ASSERT_TRUE(text::IsSimpleText(line));
        for (size_t i = 0; i <= line.size(); ++i) {
            const bool crlf = i > 0 && i < line.size() && line[i - 1] == u'\r' && line[i] == u'\n';
            ASSERT_NE(text::IsClusterBoundary(line, i), crlf) << i;
        }
    }
}

// ASCII, CJK ideographs, hiragana and katakana (without the combining voicing marks
// U+3099-309A between them), fullwidth forms.
TEST(TextKind, RandomAsciiAndCjkLinesAreSimple) {
    const std::pair<char16_t, char16_t> ranges[] = {
        {0x20, 0x7E}, {0x4E00, 0x9FFF}, {0x3041, 0x3096}, {0x30A1, 0x30FA}, {0xFF01, 0xFF5E}};
    std::mt19937 random(7);
    for (int round = 0; round < 500; ++round) {
        std::u16string line;
        const size_t length = random() % 120;
        for (size_t k = 0; k < length; ++k) {
            const auto [first, last] = ranges[random() % std::size(ranges)];
            line += static_cast<char16_t>(first + random() % (last - first + 1));
        }
        ASSERT_TRUE(text::IsSimpleText(line)) << testing::PrintToString(line);
    }
}

}  // namespace
