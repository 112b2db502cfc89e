// The selection range: the ordering of the two ends and the character rule that says
// which characters of a row the range takes. The selected text and the highlight both
// use these, so what is shown inverted is exactly what is returned.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "selection/Rows.h"
#include "selection/SelPoints.h"

namespace ambrel {

// The ends ordered: nLoRow <= nHiRow always; on a single row nLoCol <= nHiCol.
struct SelOrdered {
    int32_t nLoCol = 0;
    int32_t nLoRow = 0;
    int32_t nHiCol = 0;
    int32_t nHiRow = 0;
    bool operator==(const SelOrdered&) const = default;
};

SelOrdered OrderSelection(const SelPoints& points);

// How a row of nLength characters splits under the range: the first `before`
// characters lie before it, the next `taken` are selected, the rest lie after it.
// Both ends are inclusive; a column beyond the row's end selects nothing past it.
struct RowPart {
    int32_t before = 0;
    int32_t taken = 0;
    bool operator==(const RowPart&) const = default;
};

// nRow must lie within nLoRow..nHiRow.
RowPart PartOfRow(const SelOrdered& range, int32_t nRow, int32_t nLength);

// PartOfRow for the row's text: an end that falls between the halves of a surrogate
// pair takes the whole pair, so the part is well-formed wherever the row is. On a row
// with a layout (of s), the part takes every cluster it touches whole instead, the
// engine's and the user-perceived characters (text/Clusters.h) alike: a logical range,
// whichever way its clusters read.
RowPart PartOfRowText(const SelOrdered& range, int32_t nRow, std::u16string_view s,
                      const host::RowLayout* layout = nullptr);

// The selected text, read from the top row of the range down, one CR LF between two
// rows. Every row of the range must be in rows.
std::u16string SelectedText(const SelPoints& points, const Rows& rows,
                            const RowLayouts* layouts = nullptr);

}  // namespace ambrel
