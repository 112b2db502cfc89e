// The ANSI code of every UTF-16 code unit, asked of the run time's code page once per
// code unit and then kept, so that width lookups during wrapping are table reads and
// no virtual call per character.
#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "host/CodePage.h"
#include "host/Errors.h"

namespace ambrel::layout {

class AnsiCodeTable {
public:
    // codePage must outlive the table.
    explicit AnsiCodeTable(const host::CodePage& codePage);

    // Width of c from a 256-entry width table indexed by ANSI code. A character whose
    // code lies outside 0..255 (possible under a double-byte code page) raises
    // subscript out of range, as the table lookup with that code would.
    int32_t WidthOf(char16_t c, const std::array<int32_t, 256>& widths) const {
        uint16_t code = codes_[c];
        if (code == kNotAsked) code = Ask(c);
        if (code == kOutside) host::RaiseSubscriptOutOfRange();
        return widths[code];
    }

private:
    static constexpr uint16_t kOutside = 0xFFFF;
    static constexpr uint16_t kNotAsked = 0xFFFE;
    uint16_t Ask(char16_t c) const;

    const host::CodePage& codePage_;
    // Filled as characters are met: a table for all 65536 code units is cheap to clear
    // but a call per code unit at construction is not.
    std::unique_ptr<uint16_t[]> codes_;
};

}  // namespace ambrel::layout
