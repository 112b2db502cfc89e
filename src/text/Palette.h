// The colour tables of the colour sequences, as 0x00BBGGRR.
//
// Index 0..15 are the sixteen named colours (black, red, green, yellow, blue, magenta,
// cyan, white, then their bright forms); 16..231 the 6 x 6 x 6 cube, 16 + 36 r + 6 g + b,
// each component one of the levels 0, 95, 135, 175, 215, 255; 232..255 the greys
// 8 + 10 k.
#pragma once
#include <cstdint>

namespace ambrel::text {

uint32_t PaletteRgb(uint8_t index);

constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return r | (g << 8) | (b << 16); }

}  // namespace ambrel::text
