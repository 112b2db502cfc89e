// The headless run time's text engine: a small table-driven one, enough to drive the
// core's logic where a row's layout is not one width per code unit.
//
// Its rules (a made-up script system, not any real one's):
//   - a surrogate pair is one cluster, of its character's width;
//   - a combining mark (U+0300..U+036F) or a variation selector (U+FE00..U+FE0F) joins
//     the cluster before it and adds no width; at a row's start it is a cluster of its own;
//   - Hebrew letters (U+05D0..U+05EA) and Arabic letters (U+0621..U+064A) read right to
//     left; a run of them, spaces between them included, shows reversed;
//   - lam followed by alef (U+0644 U+0627) is one cluster, two thirds as wide as the two;
//   - every other character is a cluster of one, of the headless font's width.
#pragma once
#include <string_view>

#include "host/TextLayout.h"
#include "host/headless/HeadlessFont.h"

namespace ambrel::headless {

// The row laid out in whole pixels of font (ScaleLayout turns it into scale units).
host::RowLayout ShapeRowPixels(const host::HeadlessFont& font, std::u16string_view row);

}  // namespace ambrel::headless
