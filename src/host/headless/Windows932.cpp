#include "host/headless/Windows932.h"

#include <cstdint>

#include "host/headless/Windows1252.h"

namespace ambrel::headless {

namespace {

// The double-byte repertoire, in code order: each range's characters take consecutive
// codes, the ranges one after another.
struct Range {
    char16_t first;
    char16_t last;
};
constexpr Range kDoubleByte[] = {
    {0x3000, 0x3003},  // ideographic space and punctuation
    {0xFF01, 0xFF5E},  // full-width ASCII
    {0x3041, 0x3093},  // hiragana
    {0x30A1, 0x30F6},  // katakana
    {0x0391, 0x03A9},  // Greek capitals
    {0x03B1, 0x03C9},  // Greek small letters
    {0x0401, 0x0401},  // Cyrillic capital IO
    {0x0410, 0x044F},  // Cyrillic letters
    {0x0451, 0x0451},  // Cyrillic small io
    {0x4E00, 0x7FFF},  // ideographs, as many as the codes left hold (see kCodes)
};

constexpr int32_t kLeads = (0x9F - 0x81 + 1) + (0xFC - 0xE0 + 1);  // 60
constexpr int32_t kTrails = (0xFC - 0x40 + 1) - 1;                 // 188, no 0x7F
constexpr int32_t kCodes = kLeads * kTrails;

bool IsLead(int32_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// Index of c in the repertoire, or -1.
int32_t IndexOf(char16_t c) {
    int32_t base = 0;
    for (const Range& r : kDoubleByte) {
        if (c >= r.first && c <= r.last) {
            const int32_t index = base + (c - r.first);
            return index < kCodes ? index : -1;
        }
        base += r.last - r.first + 1;
    }
    return -1;
}

char16_t CharOfIndex(int32_t index) {
    if (index < 0 || index >= kCodes) return 0;
    for (const Range& r : kDoubleByte) {
        const int32_t n = r.last - r.first + 1;
        if (index < n) return static_cast<char16_t>(r.first + index);
        index -= n;
    }
    return 0;
}

int32_t CodeOfIndex(int32_t index) {
    const int32_t l = index / kTrails;
    const int32_t t = index % kTrails;
    const int32_t lead = l < 0x9F - 0x81 + 1 ? 0x81 + l : 0xE0 + (l - (0x9F - 0x81 + 1));
    const int32_t trail = t < 0x7F - 0x40 ? 0x40 + t : 0x80 + (t - (0x7F - 0x40));
    return static_cast<int16_t>((lead << 8) | trail);
}

int32_t IndexOfCode(int32_t code) {
    const auto pair = static_cast<uint16_t>(code);
    const int32_t lead = pair >> 8, trail = pair & 0xFF;
    if (!IsLead(lead) || trail < 0x40 || trail == 0x7F || trail > 0xFC) return -1;
    const int32_t l = lead <= 0x9F ? lead - 0x81 : (0x9F - 0x81 + 1) + (lead - 0xE0);
    const int32_t t = trail < 0x7F ? trail - 0x40 : (0x7F - 0x40) + (trail - 0x80);
    return l * kTrails + t;
}

}  // namespace

int32_t Windows932::CharToCode(char16_t c) const {
    if (c < 0x80) return c;
    if (c >= 0xFF61 && c <= 0xFF9F) return 0xA1 + (c - 0xFF61);  // half-width katakana
    const int32_t index = IndexOf(c);
    if (index >= 0) return CodeOfIndex(index);
    if (const char16_t base = LatinBestFit(c)) return base;
    return '?';
}

char16_t Windows932::CodeToChar(int32_t code) const {
    if (code >= 0 && code < 0x80) return static_cast<char16_t>(code);
    if (code >= 0xA1 && code <= 0xDF) return static_cast<char16_t>(0xFF61 + (code - 0xA1));
    if (code >= 0 && code < 256) return 0;  // a lead byte alone, or a byte with no character
    return CharOfIndex(IndexOfCode(code));
}

}  // namespace ambrel::headless
