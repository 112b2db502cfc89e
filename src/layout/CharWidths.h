// The width of every character the control lays out, in whole scale units: the one
// width function of wrapping, hit testing, the highlight and the selected text.
//
// A code unit has an ANSI code only when the ANSI code page converts it to exactly one
// byte and that byte converts back to the same code unit (no best-fit mapping, no
// default character); its width is the width table's entry at that code. Every other
// character is measured by itself on the measuring surface in its current font, rounded
// as the table's entries are, and kept until Forget. A surrogate pair is one character:
// the pair's width on its first unit, 0 on its second. An unpaired surrogate is measured
// alone like any other code unit.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>

#include "host/CodePage.h"
#include "host/Surface.h"
#include "text/SurrogatePairs.h"

namespace ambrel::layout {

class CharWidths {
public:
    // All three must outlive this object. table is read at every lookup, so a new
    // measurement of the table shows at once; measure is asked for everything else.
    CharWidths(const host::CodePage& codePage, const std::array<int32_t, 256>& table,
               host::Surface& measure);
    ~CharWidths();

    // Width of code unit i of s (i < s.size()). Measuring may raise what the surface
    // raises, or overflow for a width outside the signed 32-bit range.
    int32_t WidthAt(std::u16string_view s, size_t i) {
        const char16_t c = s[i];
        const uint16_t code = codes_[c];
        if (code <= 255) return table_[code];
        return Other(s, i);
    }

    // True when the measuring surface's font lacks a glyph for a character of s that has
    // no ANSI code (those with one are the font's own; surrogates are the engine's in any
    // case). The surface's answers are kept until Forget; ASCII costs one comparison.
    bool LacksGlyphIn(std::u16string_view s);

    // Drops every measured width and glyph answer: the font is being measured again.
    void Forget();

    // How many characters hold a measured width (for tests).
    size_t MeasuredCount() const;

private:
    static constexpr uint16_t kNoCode = 0xFFFF;    // measured, never looked up
    static constexpr uint16_t kNotAsked = 0xFFFE;  // the code page has not been asked yet

    int32_t Other(std::u16string_view s, size_t i);
    // codes_[c], asking the code page the first time.
    uint16_t CodeOf(char16_t c);
    int32_t Measure(std::u16string_view one);

    const host::CodePage& codePage_;
    const std::array<int32_t, 256>& table_;
    host::Surface& measure_;
    // Per code unit: its ANSI code, kNoCode, or kNotAsked. Fixed for the code page, so
    // Forget keeps it; filled as code units are met.
    std::unique_ptr<uint16_t[]> codes_;
    // Measured widths of the characters met so far: by code point for a pair, by code
    // unit for everything else (an unpaired surrogate included).
    std::unordered_map<char32_t, int32_t> measured_;
    // Per code unit, once asked: kHasGlyph or kLacksGlyph; 0 not asked. Allocated at the
    // first character without an ANSI code.
    static constexpr uint8_t kHasGlyph = 1;
    static constexpr uint8_t kLacksGlyph = 2;
    std::unique_ptr<uint8_t[]> glyphs_;
};

}  // namespace ambrel::layout
