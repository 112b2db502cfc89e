/*
 * Turns an 8-bit index into a packed colour: a stored table, a computed grey or a computed cube
 * entry, so every index has a result.
 */
#include "text/Palette.h"

#include <array>

namespace ambrel::text {

namespace {

constexpr std::array<uint32_t, 16> kSixteen = {
    Rgb(12, 12, 12),    Rgb(197, 15, 31),   Rgb(19, 161, 14),   Rgb(193, 156, 0),
    Rgb(0, 55, 218),    Rgb(136, 23, 152),  Rgb(58, 150, 221),  Rgb(204, 204, 204),
    Rgb(118, 118, 118), Rgb(231, 72, 86),   Rgb(22, 198, 12),   Rgb(249, 241, 165),
    Rgb(59, 120, 255),  Rgb(180, 0, 158),   Rgb(97, 214, 214),  Rgb(242, 242, 242),
};

constexpr std::array<uint32_t, 6> kCubeLevels = {0, 95, 135, 175, 215, 255};

}  // namespace

uint32_t PaletteRgb(uint8_t index) {
    if (index < 16) return kSixteen[index];
    if (index >= 232) {
        const uint32_t grey = 8 + 10 * static_cast<uint32_t>(index - 232);
        return Rgb(grey, grey, grey);
    }
    const uint32_t cube = index - 16u;
    // The offset is read in base 6, red first: index 208 leaves 192, digits 5, 2, 0, levels 255,
    // 135, 0.
    return Rgb(kCubeLevels[cube / 36], kCubeLevels[cube / 6 % 6], kCubeLevels[cube % 6]);
}

}  // namespace ambrel::text
