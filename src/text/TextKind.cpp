#include "text/TextKind.h"

#include <cstdint>
#include <cstring>

#include "text/UnicodeTables.h"

namespace ambrel::text {

namespace {

static_assert(tables::kFirstNotSimple > 0 && tables::kFirstNotSimple <= 0x8000);

// The top bit of every 16-bit lane of v that is at least kFirstNotSimple. The low
// fifteen bits are added apart from the top one, so no lane carries into the next.
constexpr uint64_t LanesAtOrAbove(uint64_t v) {
    constexpr uint64_t kLow = 0x7FFF7FFF7FFF7FFFu, kTop = 0x8000800080008000u;
    constexpr uint64_t kAdd = (0x8000u - tables::kFirstNotSimple) * 0x0001000100010001u;
    return (((v & kLow) + kAdd) | v) & kTop;
}

bool IsSimpleUnit(char16_t c) {
    if (c < tables::kFirstNotSimple) return true;
    const uint8_t block = tables::kNotSimpleBlocks[c >> 8];
    if (block < 2) return block == 0;
    return ((tables::kNotSimpleMaps[block - 2][(c >> 6) & 3] >> (c & 63)) & 1) == 0;
}

}  // namespace

bool IsSimpleText(std::u16string_view line) {
    const char16_t* units = line.data();
    const size_t n = line.size();
    size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        uint64_t v;
        std::memcpy(&v, units + i, sizeof v);
        if (LanesAtOrAbove(v) == 0) continue;
        if (!(IsSimpleUnit(units[i]) && IsSimpleUnit(units[i + 1]) && IsSimpleUnit(units[i + 2]) &&
              IsSimpleUnit(units[i + 3])))
            return false;
    }
    for (; i < n; ++i)
        if (!IsSimpleUnit(units[i])) return false;
    return true;
}

}  // namespace ambrel::text
