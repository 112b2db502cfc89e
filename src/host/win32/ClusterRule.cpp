/*
 * Works on UTF-16 text held by the caller and keeps no state. Continues turns the unit at an index
 * into a whole character through CodePointAt, then tests it against fixed code point ranges and
 * the text before it. Neither function checks the index against the length, so it must lie inside
 * the text.
 */
#include "host/win32/ClusterRule.h"

namespace ambrel::win32 {

namespace {

bool In(char32_t c, char32_t lo, char32_t hi) { return c >= lo && c <= hi; }

bool IsExtender(char32_t c) {
    return In(c, 0x0300, 0x036F) || In(c, 0x0483, 0x0489) || In(c, 0x0591, 0x05BD) ||
           c == 0x05BF || In(c, 0x05C1, 0x05C2) || In(c, 0x05C4, 0x05C5) || c == 0x05C7 ||
           In(c, 0x0610, 0x061A) || In(c, 0x064B, 0x065F) || c == 0x0670 ||
           In(c, 0x06D6, 0x06DC) || In(c, 0x06DF, 0x06E4) || In(c, 0x0900, 0x0903) ||
           In(c, 0x093A, 0x093C) || In(c, 0x093E, 0x094F) || In(c, 0x0951, 0x0957) ||
           In(c, 0x0962, 0x0963) || c == 0x0E31 || In(c, 0x0E34, 0x0E3A) ||
           In(c, 0x0E47, 0x0E4E) || In(c, 0x1AB0, 0x1AFF) || In(c, 0x1DC0, 0x1DFF) ||
           c == 0x200D || In(c, 0x20D0, 0x20FF) || In(c, 0xFE00, 0xFE0F) ||
           In(c, 0xFE20, 0xFE2F) || In(c, 0x1F3FB, 0x1F3FF) || In(c, 0xE0020, 0xE007F) ||
           In(c, 0xE0100, 0xE01EF);
}

bool IsRegional(char32_t c) { return In(c, 0x1F1E6, 0x1F1FF); }

}  // namespace

char32_t CodePointAt(std::u16string_view s, size_t i) {
    // For example, D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. An unpaired half
    // falls through both tests and is returned as its own value.
    if (IsHigh(s[i]) && i + 1 < s.size() && IsLow(s[i + 1]))
        return 0x10000 + ((static_cast<char32_t>(s[i]) - 0xD800) << 10) + (s[i + 1] - 0xDC00);
    if (IsLow(s[i]) && i > 0 && IsHigh(s[i - 1]))
        return 0x10000 + ((static_cast<char32_t>(s[i - 1]) - 0xD800) << 10) + (s[i] - 0xDC00);
    return s[i];
}

bool Continues(std::u16string_view s, size_t i) {
    if (i == 0) return false;
    // Keeps a boundary from ever splitting a surrogate pair.
    if (IsLow(s[i]) && IsHigh(s[i - 1])) return true;
    const char32_t c = CodePointAt(s, i);
    // U+200D is itself an extender, so the joiner and the character after it both join.
    if (IsExtender(c) || s[i - 1] == 0x200D) return true;
    if (!IsRegional(c)) return false;
    // The second of a pair of regional indicators: an odd number of them just before.
    size_t count = 0;
    for (size_t j = i; j >= 2 && IsRegional(CodePointAt(s, j - 2)); j -= 2) ++count;
    return count % 2 == 1;
}

bool ShowsNothing(char32_t c) {
    return c < 0x20 || In(c, 0x200B, 0x200F) || In(c, 0x2028, 0x202E) ||
           In(c, 0x2060, 0x2064) || In(c, 0xFE00, 0xFE0F) || c == 0xFEFF ||
           In(c, 0xE0000, 0xE0FFF);
}

}  // namespace ambrel::win32
