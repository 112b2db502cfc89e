// Tab stops: a tab (U+0009) advances to the next stop, the stops lying every eight
// average character widths from the start of the row the tab stands on; a tab that
// starts exactly on a stop advances a whole stop. Its width therefore depends on the
// x where it starts; every other character keeps the width of the one width function.
//
// All values are whole scale units, x counted from the row's start (never negative).
// A stop of 0 or less (a font without an average width) gives tabs no width. Sums are
// 32-bit arithmetic that raises overflow instead of wrapping, as the wrap's are.
#pragma once
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <vector>

#include "host/Arith.h"

namespace ambrel::host {

constexpr int32_t kCharsPerTab = 8;

inline int32_t TabStop(int32_t aveCharWidth) {
    return CheckedMul(aveCharWidth, kCharsPerTab);
}

// The width of code unit i of text by widthOf, which takes either the code unit alone or
// the text and the unit's 0-based offset.
template <typename WidthOf>
int32_t WidthOfUnit(const WidthOf& widthOf, std::u16string_view text, size_t i) {
    if constexpr (std::is_invocable_v<const WidthOf&, std::u16string_view, size_t>)
        return widthOf(text, i);
    else
        return widthOf(text[i]);
}

// The width of a tab starting at x.
inline int32_t TabWidthAt(int32_t x, int32_t stop) {
    if (stop <= 0) return 0;
    return stop - x % stop;
}

// The width of code unit i of text when it starts at x of its row.
template <typename WidthOf>
int32_t WidthInRow(const WidthOf& widthOf, std::u16string_view text, size_t i, int32_t x,
                   int32_t stop) {
    return text[i] == u'\t' ? TabWidthAt(x, stop) : WidthOfUnit(widthOf, text, i);
}

// The x of each code unit of the row [begin, end) of text, and then of the row's end:
// end - begin + 1 values, the first 0. Hit testing, the highlight and the selected
// rectangle read a row's positions from here.
template <typename WidthOf>
std::vector<int32_t> RowPositions(std::u16string_view text, size_t begin, size_t end,
                                  const WidthOf& widthOf, int32_t stop) {
    std::vector<int32_t> xs;
    xs.reserve(end - begin + 1);
    int32_t x = 0;
    xs.push_back(x);
    for (size_t i = begin; i < end; ++i) {
        x = CheckedAdd(x, WidthInRow(widthOf, text, i, x, stop));
        xs.push_back(x);
    }
    return xs;
}

}  // namespace ambrel::host
