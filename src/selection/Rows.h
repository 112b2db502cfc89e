// What the selection computations work on: the row snapshot (item 1 is the bottom row
// of the display, rows count upward) and the width of a character in scale units.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "host/Collection.h"

namespace ambrel {

using Rows = host::Collection<std::u16string>;

// Width of one code unit in scale units, as the width table gives it. May raise (a
// code outside the table is a subscript error).
using CharWidthFn = std::function<int32_t(char16_t)>;

}  // namespace ambrel
