// Wrapping of a line the text engine lays out (a line that is not simple text): the
// wrapping rule of WrapText and WrapTabbedText, tabs as they place them, over widths the
// engine gives instead of one width per character.
//
// The line is laid out in pieces of a few thousand code units cut at user-perceived
// character boundaries (and at every CR and LF, which no engine row holds; those two
// keep the width function's width), never whole. Each engine cluster's advance is the
// width of its first code unit and 0 of the others, and a row may start only where both
// an engine cluster and a user-perceived character start. Since joined scripts change
// width at a row's edges, a row that starts or ends inside a word is then laid out again
// by itself: a row of more than one cluster that no longer fits loses its last cluster
// until it fits, and the rest of the line is wrapped again from its new end. (No script
// joins across a space, so a row between two word edges has its widths in the line.)
// So every row fits (as laid out by itself) except a row of one cluster wider than the
// room.
//
// Words met before take their widths from ShapedWords, so only the stretch of a line
// from its first new word to its last goes to the engine.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "host/TextLayout.h"
#include "layout/ShapedWords.h"

namespace ambrel::layout {

// The width function's width of code unit i of a text (used for CR and LF).
using UnitWidth = std::function<int32_t(std::u16string_view, size_t)>;

// Per code unit of a text, as the engine lays it out.
struct ShapedUnits {
    std::vector<int32_t> widths;  // the cluster's advance on its first unit, 0 on the rest
    std::vector<uint8_t> starts;  // 1 where a row may start
    // The layout of the whole text, when the engine laid it out in one piece.
    std::optional<host::RowLayout> whole;
};

// Lays text out piece by piece into out (its contents replaced), words kept in words
// (may be null: none) taken from there and new ones kept. May raise what the engine or
// breakWidth raises.
void MeasureShaped(std::u16string_view text, host::TextShaper& shaper, const UnitWidth& breakWidth,
                   ShapedUnits& out, ShapedWords* words);

// The row starts of text (as WrapText returns them) wrapped into available scale units;
// stop > 0 for a text with tabs (the tab stop), else 0. rowCount as WrapText sets it.
// words as for MeasureShaped. When text takes one row and the engine laid it out in one
// piece, oneRow (may be null) gets that layout: the row's own, as the engine would lay
// the row out again.
std::vector<int32_t> WrapShapedText(std::u16string_view text, host::TextShaper& shaper,
                                    const UnitWidth& breakWidth, double available,
                                    int32_t maxMargin, bool tabs, int32_t stop, int32_t& rowCount,
                                    ShapedWords* words,
                                    std::optional<host::RowLayout>* oneRow = nullptr);

}  // namespace ambrel::layout
