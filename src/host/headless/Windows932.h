// A double-byte ANSI code page for the headless run time, shaped like Windows-932
// (Japanese): ASCII and the half-width katakana are single bytes, and kana, CJK
// punctuation, full-width forms, Greek, Cyrillic and the first ideographs of the CJK
// block are double-byte codes (a lead byte 0x81..0x9F or 0xE0..0xFC and a trail byte
// 0x40..0xFC other than 0x7F). The byte values of the double-byte codes are this model's
// own, not the real table's; what matters to the control is which characters are
// single bytes, which are double-byte and which have no code at all.
#pragma once
#include "host/CodePage.h"

namespace ambrel::headless {

class Windows932 final : public host::CodePage {
public:
    // A single-byte character gives its byte; a double-byte one gives the lead byte in
    // the high and the trail byte in the low half of a signed 16-bit value (as the
    // Windows run time's conversion reports it); a Latin letter with a mark gives its
    // base letter (best fit); any other character gives '?'.
    int32_t CharToCode(char16_t c) const override;
    // A lone lead byte, an unassigned byte or code, gives U+0000.
    char16_t CodeToChar(int32_t code) const override;
};

}  // namespace ambrel::headless
