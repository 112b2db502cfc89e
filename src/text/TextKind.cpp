#include "text/TextKind.h"

#include <cstdint>

#include "text/UnicodeTables.h"

namespace ambrel::text {

namespace {

// 1 when c is not simple: two loads and no branch.
uint64_t NotSimple(char16_t c) {
    return (tables::kNotSimpleMaps[tables::kNotSimpleBlocks[c >> 8]][(c >> 6) & 3] >> (c & 63)) & 1;
}

// 1 when c is neither below the first unit that can be not simple nor in the longest
// run of simple units (the CJK ideographs among them): only such a unit needs the table.
uint32_t NeedsTable(char16_t c) {
    constexpr uint16_t kSpan = tables::kSimpleSpanLast - tables::kSimpleSpanFirst;
    return (c >= tables::kFirstNotSimple) &
           (static_cast<uint16_t>(c - tables::kSimpleSpanFirst) > kSpan);
}

}  // namespace

bool IsSimpleText(std::u16string_view line) {
    const char16_t* units = line.data();
    const size_t n = line.size();
    size_t i = 0;
    // Eight units a step, tested without a branch (the compiler vectorises the test);
    // the table is read only for a step that holds a unit outside the two ranges.
    for (; i + 8 <= n; i += 8) {
        uint32_t needsTable = 0;
        for (size_t k = 0; k < 8; ++k) needsTable |= NeedsTable(units[i + k]);
        if (needsTable == 0) continue;
        uint64_t notSimple = 0;
        for (size_t k = 0; k < 8; ++k) notSimple |= NotSimple(units[i + k]);
        if (notSimple) return false;
    }
    uint64_t notSimple = 0;
    for (; i < n; ++i) notSimple |= NotSimple(units[i]);
    return notSimple == 0;
}

}  // namespace ambrel::text
