// Word wrapping as a pure function over plain values.
//
// WrapText breaks text into rows no wider than available (a row that fills it exactly
// stays whole). A row overflows at character i, after its first character (a row always
// holds at least one). It breaks softly at the last space seen (the space starts the
// next row) when that space lies inside the row (after its start), at most maxMargin
// characters back from i, and the part carried onto the next row (the space up to and
// including i) fits by itself; otherwise it breaks hard at i (i starts the next row).
// The running width of the new row is then the width of everything standing on it.
// So no row is empty except the one row of an empty text, and, widths being
// non-negative, every row fits except a row of one character wider than the room. A maxMargin of 0 or less makes
// every break hard.
//
// Positions are 1-based code units; widths are whole scale units from widthOf, which
// may raise. widthOf takes either the code unit alone or the text and the unit's 0-based
// offset (so a surrogate pair can carry its width on its first unit and 0 on its
// second). A unit where a row may not start never overflows a row: by default that is
// the second half of a pair, which belongs to the character of the first half, so no
// break falls between the two; a line the text engine lays out passes its own test (no
// row starts inside a cluster). The running width is 32-bit arithmetic that raises
// overflow instead of wrapping, a carried width included.
#pragma once
#include <cmath>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <vector>

#include "host/Arith.h"
#include "host/TabStops.h"
#include "text/SurrogatePairs.h"

namespace ambrel::layout {

// The default "may a row start at unit i" test: anywhere but inside a surrogate pair.
struct OutsidePairs {
    bool operator()(std::u16string_view text, size_t i) const { return !text::IsSecondHalfAt(text, i); }
};

// Returns the row starts (0-based offsets into text of every row after the first,
// strictly ascending; joining the rows with CR LF gives the wrapped text). rowCount is
// set to 1 at the start and raised at every break as it is made, so after a failure it
// counts the breaks made.
template <typename WidthOf, typename MayStart = OutsidePairs>
std::vector<int32_t> WrapText(std::u16string_view text, const WidthOf& widthOf,
                              double available, int32_t maxMargin, int32_t& rowCount,
                              const MayStart& mayStart = {}) {
    using host::CheckedAdd;
    using host::CheckedSub;
    std::vector<int32_t> rowStarts;
    rowCount = 1;
    int32_t running = 0;  // width of row start .. i
    int32_t rowStart = 1;
    // The last space starts at 1 whether or not the first character is one; it is
    // inside the row only when it lies after the row start, so that start value never
    // breaks a row.
    int32_t lastSpace = 1;
    // The running width just before the last space. While that space is inside the row
    // the running width has not restarted since it, so running - beforeSpace is the
    // width of last space .. i without summing it again; 64 bits hold any such difference.
    int64_t beforeSpace = 0;
    // running > available for a whole running width is running > floor(available); the
    // integer test keeps the per-character step free of a conversion. A NaN room never
    // breaks, as the comparison in double precision would not.
    const int64_t over = std::isnan(available)       ? INT64_MAX
                         : available >= 4294967296.0 ? INT64_MAX
                         : available < -4294967296.0 ? INT64_MIN
                                                     : static_cast<int64_t>(std::floor(available));
    const auto length = static_cast<int32_t>(text.size());
    for (int32_t i = 1; i <= length; ++i) {
        const auto at = static_cast<size_t>(i - 1);
        const char16_t c = text[at];
        const int32_t w = host::WidthOfUnit(widthOf, text, at);
        running = CheckedAdd(running, w);
        if (running > over && i > rowStart && mayStart(text, at)) {
            bool soft = false;
            int64_t carried = 0;
            if (lastSpace > rowStart && CheckedSub(i, lastSpace) <= maxMargin) {
                carried = running - beforeSpace;
                soft = static_cast<double>(carried) <= available;
            }
            const int32_t breakPos = soft ? lastSpace : i;
            if (soft) {
                if (carried > INT32_MAX || carried < INT32_MIN) host::RaiseOverflow();
                running = static_cast<int32_t>(carried);
            } else {
                running = w;
            }
            rowStarts.push_back(breakPos - 1);
            rowCount = CheckedAdd(rowCount, 1);
            rowStart = breakPos;
        }
        // After the break test: a space that itself overflows is no break point for
        // that break. A space a row may not start with (one a prepended character holds)
        // is no break point at all.
        if (c == u' ' && mayStart(text, at)) {
            lastSpace = i;
            beforeSpace = static_cast<int64_t>(running) - w;
        }
    }
    return rowStarts;
}

}  // namespace ambrel::layout
