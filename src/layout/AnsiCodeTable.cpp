#include "layout/AnsiCodeTable.h"

namespace ambrel::layout {

AnsiCodeTable::AnsiCodeTable(const host::CodePage& codePage)
    : codes_(std::make_unique<std::array<uint16_t, 65536>>()) {
    for (uint32_t c = 0; c < 65536; ++c) {
        const int32_t code = codePage.CharToCode(static_cast<char16_t>(c));
        (*codes_)[c] = (code >= 0 && code <= 255) ? static_cast<uint16_t>(code) : kOutside;
    }
}

}  // namespace ambrel::layout
