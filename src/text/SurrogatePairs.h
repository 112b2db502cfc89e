// UTF-16 surrogate pairs: the two code units of one character beyond the BMP. Layout and
// selection treat a pair as one character, so a row break or a selection end never falls
// between its halves.
#pragma once
#include <cstddef>
#include <string_view>

namespace ambrel::text {

constexpr bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
constexpr bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
constexpr bool IsSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// True when the code units at i and i + 1 of s are the two halves of one character.
inline bool IsPairAt(std::u16string_view s, size_t i) {
    return i + 1 < s.size() && IsHighSurrogate(s[i]) && IsLowSurrogate(s[i + 1]);
}

// True when code unit i of s is the second half of a pair.
inline bool IsSecondHalfAt(std::u16string_view s, size_t i) {
    return i > 0 && i < s.size() && IsLowSurrogate(s[i]) && IsHighSurrogate(s[i - 1]);
}

constexpr char32_t CodePointOfPair(char16_t high, char16_t low) {
    return 0x10000 + ((static_cast<char32_t>(high) - 0xD800) << 10) +
           (static_cast<char32_t>(low) - 0xDC00);
}

}  // namespace ambrel::text
