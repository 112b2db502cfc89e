// The ANSI code of every UTF-16 code unit, taken once from the run time's code page so
// that width lookups during wrapping are two table reads and no virtual call.
#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "host/CodePage.h"
#include "host/Errors.h"

namespace ambrel::layout {

class AnsiCodeTable {
public:
    explicit AnsiCodeTable(const host::CodePage& codePage);

    // Width of c from a 256-entry width table indexed by ANSI code. A character whose
    // code lies outside 0..255 (possible under a double-byte code page) raises
    // subscript out of range, as the table lookup with that code would.
    int32_t WidthOf(char16_t c, const std::array<int32_t, 256>& widths) const {
        const uint16_t code = (*codes_)[c];
        if (code > 255) host::RaiseSubscriptOutOfRange();
        return widths[code];
    }

private:
    static constexpr uint16_t kOutside = 0xFFFF;
    std::unique_ptr<std::array<uint16_t, 65536>> codes_;
};

}  // namespace ambrel::layout
