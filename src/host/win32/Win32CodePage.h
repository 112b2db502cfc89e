// The system's ANSI code page, as the Windows run time converts characters: one code unit
// at a time through WideCharToMultiByte / MultiByteToWideChar with CP_ACP.
#pragma once
#include <array>
#include <cstdint>

#include "host/CodePage.h"

namespace ambrel::win32 {

class Win32CodePage final : public host::CodePage {
public:
    // Reads the code page once: the conversions of all 65,536 code units and of the 256
    // single-byte codes are cached, so a lookup is an array read.
    Win32CodePage();

    // A character the code page cannot represent gives the code page's default character
    // ('?' under the Western code pages). A double-byte character gives its lead byte in
    // the high and its trail byte in the low half of a signed 16-bit value.
    int32_t CharToCode(char16_t c) const override;
    // Codes 0..255 are single bytes; a larger (or negative 16-bit) code is taken as a
    // lead/trail pair. A code that is no character gives U+0000.
    char16_t CodeToChar(int32_t code) const override;

private:
    std::array<int16_t, 65536> toCode_{};
    std::array<char16_t, 256> toChar_{};
};

}  // namespace ambrel::win32
