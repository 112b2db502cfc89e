// What the selection computations work on: the row snapshot (item 1 is the bottom row
// of the display, rows count upward), the layouts of its shaped rows
// (selection/RowLayouts.h) and the width of a character in scale units.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "host/Collection.h"
#include "selection/RowLayouts.h"

namespace ambrel {

using Rows = host::Collection<std::u16string>;

// Width of code unit i of a row in scale units, as the layout gives it: a surrogate
// pair carries its width on its first unit and 0 on its second. May raise.
using UnitWidthFn = std::function<int32_t(std::u16string_view row, size_t i)>;

// Width of a code unit taken alone, whatever its neighbours.
using CharWidthFn = std::function<int32_t(char16_t)>;

inline UnitWidthFn ByUnit(const CharWidthFn& widthOf) {
    return [widthOf](std::u16string_view row, size_t i) { return widthOf(row[i]); };
}

}  // namespace ambrel
