// A line as a program wrote it, split into what is shown and how it is coloured.
//
// Taken out of the shown text (ESC is U+001B):
//   CSI  ESC '[', parameter units 0x30-0x3F, intermediate units 0x20-0x2F, one final
//        unit 0x40-0x7E;
//   OSC  ESC ']' up to and including the first BEL (U+0007) or ESC '\';
//   any other ESC, its intermediate units 0x20-0x2F and one final unit 0x30-0x7E.
// An ESC that does not begin a whole sequence inside the line stays in the text as an
// ordinary character, and so does everything after it.
//
// Of the sequences only SGR (CSI without intermediates, final 'm') colours. Each line
// starts in the control's colours, not bright, not inverse; nothing carries to the next
// line. Parameters are ';' or ':' separated, an empty one reads as 0:
//   0 (or none) the control's colours, not bright, not inverse; 1 bright; 22 not
//   bright; 7 inverse; 27 not inverse; 30-37 and 90-97 foreground, 40-47 and 100-107
//   background from the sixteen colours; 39 / 49 the control's foreground / background;
//   38;5;n / 48;5;n entry n of the 256 colours; 38;2;r;g;b / 48;2;r;g;b a true colour;
//   the colon forms 38:5:n, 38:2:r:g:b and 38:2:cs:r:g:b (cs, the colour space, may be
//   empty and is not read) likewise.
// Bright draws a foreground set by 30-37 as 90-97 and changes nothing else. Any other
// parameter is ignored; a malformed one (a unit other than a digit, a colour missing a
// component or with one above 255, an unknown colour kind) ends that sequence's
// processing, keeping what the parameters before it set.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "text/ColorRun.h"

namespace ambrel::text {

constexpr char16_t kEscape = u'\x1B';
constexpr char16_t kTab = u'\t';

// What a line holds that plain text does not, found in one scan.
struct TextMarks {
    bool escape = false;  // the line needs ParseLine
    bool tab = false;     // its widths depend on position
};

namespace detail {
// The top bit of every 16-bit lane of v that is zero (and maybe of lanes above one):
// nonzero exactly when some lane is zero.
constexpr uint64_t ZeroLanes(uint64_t v) {
    return (v - 0x0001000100010001u) & ~v & 0x8000800080008000u;
}
}  // namespace detail

inline TextMarks FindMarks(std::u16string_view line) {
    // Four units a step and no branch but the loop's: about twice as fast as a loop
    // over units where the compiler does not vectorise.
    constexpr uint64_t kEscapes = 0x001B001B001B001Bu, kTabs = 0x0009000900090009u;
    uint64_t escape = 0, tab = 0;
    const char16_t* units = line.data();
    size_t i = 0;
    for (; i + 4 <= line.size(); i += 4) {
        uint64_t v;
        std::memcpy(&v, units + i, sizeof v);
        escape |= detail::ZeroLanes(v ^ kEscapes);
        tab |= detail::ZeroLanes(v ^ kTabs);
    }
    for (; i < line.size(); ++i) {
        escape |= units[i] == kEscape;
        tab |= units[i] == kTab;
    }
    return {escape != 0, tab != 0};
}

struct StyledLine {
    std::u16string text;  // the visible text
    // Empty when every visible unit is in the control's colours. Otherwise the first
    // starts at 0, starts ascend strictly and lie inside text, and no two neighbours
    // have the same colours.
    std::vector<ColorRun> runs;
    std::vector<uint32_t> trueColors;  // 0x00BBGGRR, each value once
};

StyledLine ParseLine(std::u16string_view line);

}  // namespace ambrel::text
