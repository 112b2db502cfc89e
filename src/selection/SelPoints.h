// The two ends of a selection: (column, row) pairs of the row snapshot. Rows count
// upward from 1 at the bottom row; columns are 1-based, 0 only on an empty row.
#pragma once
#include <cstdint>

namespace ambrel {

struct SelPoints {
    int32_t nAnchorCol = 0;  // where the drag began
    int32_t nAnchorRow = 0;
    int32_t nCurCol = 0;     // follows the pointer
    int32_t nCurRow = 0;
};

}  // namespace ambrel
