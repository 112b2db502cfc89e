/*
 * Finds character widths through two caches: an ANSI code per code unit, filled by CodeOf, and a
 * measured width per character, filled by Other. WidthAt answers units whose code is already
 * cached and sends the rest to Other, which tries the code page first and the surface last.
 * LacksGlyphIn shares the code cache but keeps its own glyph answers.
 */
#include "layout/CharWidths.h"

#include <algorithm>
#include <string>

#include "host/Arith.h"

namespace ambrel::layout {

CharWidths::CharWidths(const host::CodePage& codePage, const std::array<int32_t, 256>& table,
                       host::Surface& measure)
    : codePage_(codePage), table_(table), measure_(measure),
      codes_(std::make_unique<uint16_t[]>(65536)) {
    std::fill_n(codes_.get(), 65536, kNotAsked);
}

CharWidths::~CharWidths() = default;

uint16_t CharWidths::CodeOf(char16_t c) {
    uint16_t& code = codes_[c];
    if (code == kNotAsked) {
        // Surrogates never stand for a character alone; everything else has a code only
        // when the round trip gives back the same code unit.
        const int32_t byte = text::IsHighSurrogate(c) || text::IsLowSurrogate(c) ? -1 : codePage_.CharToCode(c);
        code = (byte >= 0 && byte <= 255 && codePage_.CodeToChar(byte) == c)
                   ? static_cast<uint16_t>(byte)
                   : kNoCode;
    }
    return code;
}

int32_t CharWidths::Other(std::u16string_view s, size_t i) {
    const uint16_t code = CodeOf(s[i]);
    // Reached on a unit's first lookup too, since kNotAsked is above 255; later lookups of a coded
    // unit end in WidthAt.
    if (code <= 255) return table_[code];
    const char16_t c = s[i];
    if (text::IsSecondHalfAt(s, i)) return 0;
    const bool pair = text::IsPairAt(s, i);
    // Pairs give keys from 0x10000 up, so they never collide with a lone unit's key: D83D DE00 is
    // kept under 0x1F600.
    const char32_t key = pair ? text::CodePointOfPair(c, s[i + 1]) : c;
    const auto found = measured_.find(key);
    if (found != measured_.end()) return found->second;
    const int32_t w = Measure(s.substr(i, pair ? 2 : 1));  // a failure keeps nothing
    measured_.emplace(key, w);
    return w;
}

int32_t CharWidths::Measure(std::u16string_view one) {
    return host::ToLong(measure_.TextWidth(std::u16string(one)));
}

bool CharWidths::LacksGlyphIn(std::u16string_view s) {
    for (const char16_t c : s) {
        // CodeOf stands last so that ASCII and surrogates never cost a code page call.
        if (c < 0x80 || text::IsHighSurrogate(c) || text::IsLowSurrogate(c) || CodeOf(c) <= 255) continue;
        if (!glyphs_) glyphs_ = std::make_unique<uint8_t[]>(65536);  // all 0: not asked
        uint8_t& known = glyphs_[c];
        if (known == 0) known = measure_.LacksGlyph(c) ? kLacksGlyph : kHasGlyph;
        if (known == kLacksGlyph) return true;
    }
    return false;
}

void CharWidths::Forget() {
    measured_.clear();
    if (glyphs_) std::fill_n(glyphs_.get(), 65536, uint8_t{0});
}

size_t CharWidths::MeasuredCount() const { return measured_.size(); }

}  // namespace ambrel::layout
