/*
 * Slow path of WidthOf, which calls Ask only for a code unit whose entry is still kNotAsked.
 */
#include "layout/AnsiCodeTable.h"

#include <algorithm>

namespace ambrel::layout {

AnsiCodeTable::AnsiCodeTable(const host::CodePage& codePage)
    : codePage_(codePage), codes_(std::make_unique<uint16_t[]>(65536)) {
    // Zero is a valid code, so unasked entries need their own mark.
    std::fill_n(codes_.get(), 65536, kNotAsked);
}

uint16_t AnsiCodeTable::Ask(char16_t c) const {
    const int32_t code = codePage_.CharToCode(c);
    const uint16_t kept = (code >= 0 && code <= 255) ? static_cast<uint16_t>(code) : kOutside;
    codes_[c] = kept;
    return kept;
}

}  // namespace ambrel::layout
