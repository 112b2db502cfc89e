// Word wrapping as a pure function over plain values.
//
// WrapText breaks text into rows no wider than available (a row that fills it exactly
// stays whole). A row overflows at character i; it breaks at the last space seen when
// that space lies at most maxMargin characters back (a soft break: the space starts
// the next row), otherwise at i itself (a hard break: i starts the next row). The last
// space starts at position 1 and is never reset, so a break can fall at the row start
// and leave an empty row. After a break the running width restarts at the width of the
// one character at the break position, not of all characters carried to the new row.
//
// Positions are 1-based code units; widths are whole scale units from widthOf, which
// may raise. widthOf takes either the code unit alone or the text and the unit's 0-based
// offset (so a surrogate pair can carry its width on its first unit and 0 on its
// second). The second half of a pair never overflows a row: it belongs to the character
// of the first half, so no break falls between the two. Integer arithmetic raises
// overflow instead of wrapping.
#pragma once
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <vector>

#include "host/Arith.h"
#include "layout/SurrogatePairs.h"

namespace ambrel::layout {

template <typename WidthOf>
int32_t WidthOfUnit(const WidthOf& widthOf, std::u16string_view text, size_t i) {
    if constexpr (std::is_invocable_v<const WidthOf&, std::u16string_view, size_t>)
        return widthOf(text, i);
    else
        return widthOf(text[i]);
}

// Returns the row starts (0-based offsets into text of every row after the first;
// joining the rows with CR LF gives the wrapped text). numLines is set to 1 at the start
// and raised at every break as it is made, so after a failure it counts the breaks made.
template <typename WidthOf>
std::vector<int32_t> WrapText(std::u16string_view text, const WidthOf& widthOf,
                              double available, int32_t maxMargin, int32_t& numLines) {
    using host::CheckedAdd;
    using host::CheckedSub;
    std::vector<int32_t> rowStarts;
    numLines = 1;
    int32_t running = 0;
    int32_t lastSpace = 1;
    const auto length = static_cast<int32_t>(text.size());
    for (int32_t i = 1; i <= length; ++i) {
        const auto at = static_cast<size_t>(i - 1);
        const char16_t c = text[at];
        running = CheckedAdd(running, WidthOfUnit(widthOf, text, at));
        if (static_cast<double>(running) > available && !IsSecondHalfAt(text, at)) {
            const int32_t breakPos = CheckedSub(i, lastSpace) > maxMargin ? i : lastSpace;
            rowStarts.push_back(breakPos - 1);  // never before the current row's start
            numLines = CheckedAdd(numLines, 1);
            running = WidthOfUnit(widthOf, text, static_cast<size_t>(breakPos - 1));
        }
        if (c == u' ') lastSpace = i;
    }
    return rowStarts;
}

}  // namespace ambrel::layout
