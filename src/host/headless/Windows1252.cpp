#include "host/headless/Windows1252.h"

#include "host/Errors.h"

namespace ambrel::headless {

namespace {
// Characters of codes 0x80..0x9F. The five codes the code page leaves undefined map to
// the C1 control of the same value, both ways, as the system's table does.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Base letters of U+0100..U+017F ('?' where the letter has none).
constexpr char kLatinExtendedA[] =
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIi??JjKk?LlLlLl?"
    "?LlNnNnNn???OoOoOo??RrRrRrSsSsSsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZz?";
}  // namespace

char16_t LatinBestFit(char16_t c) {
    if (c < 0x100 || c > 0x17F) return 0;
    const char base = kLatinExtendedA[c - 0x100];
    return base == '?' ? 0 : static_cast<char16_t>(base);
}

int32_t Windows1252::CharToCode(char16_t c) const {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return c;
    if (c > 0x2122) return '?';  // above the highest character of the table
    for (int32_t i = 0; i < 32; ++i)
        if (kHigh[i] == c) return 0x80 + i;
    if (const char16_t base = LatinBestFit(c)) return base;
    return '?';
}

char16_t Windows1252::CodeToChar(int32_t code) const {
    if (code < 0 || code > 255) host::RaiseInvalidProcedureCall();
    if (code >= 0x80 && code < 0xA0) return kHigh[code - 0x80];
    return static_cast<char16_t>(code);
}

}  // namespace ambrel::headless
