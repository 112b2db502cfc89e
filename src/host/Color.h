// Colours are 32-bit automation colour values (OLE_COLOR): 0x00BBGGRR, or with the top
// bit set a system colour index in the low byte.
#pragma once
#include <cstdint>

namespace ambrel::host {

using OleColor = uint32_t;

constexpr OleColor kSysButtonText = 0x80000012u;  // COLOR_BTNTEXT
constexpr OleColor kSysButtonFace = 0x8000000Fu;  // COLOR_BTNFACE

constexpr bool IsSystemColor(OleColor c) { return (c & 0x80000000u) != 0; }

}  // namespace ambrel::host
