/*
 * Converts between UTF-16 code units and ANSI codes through two tables filled by the constructor;
 * after that only codes outside 0..255 still call the system.
 */
#include "host/win32/Win32CodePage.h"

#include <windows.h>

namespace ambrel::win32 {

Win32CodePage::Win32CodePage() {
    for (uint32_t u = 0; u < 65536; ++u) {
        const wchar_t wc = static_cast<wchar_t>(u);
        unsigned char bytes[4] = {};
        const int n = WideCharToMultiByte(CP_ACP, 0, &wc, 1, reinterpret_cast<char*>(bytes),
                                          sizeof bytes, nullptr, nullptr);
        // Bytes 0x82 0xA0 become 0x82A0, kept as -32096; a failed call, which gives no bytes,
        // leaves '?'.
        int32_t code = '?';
        if (n == 1) code = bytes[0];
        else if (n == 2) code = static_cast<int16_t>((bytes[0] << 8) | bytes[1]);
        toCode_[u] = static_cast<int16_t>(code);
    }
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        wchar_t wc = 0;
        if (MultiByteToWideChar(CP_ACP, 0, &c, 1, &wc, 1) != 1) wc = 0;
        toChar_[b] = static_cast<char16_t>(wc);
    }
}

int32_t Win32CodePage::CharToCode(char16_t c) const { return toCode_[c]; }

char16_t Win32CodePage::CodeToChar(int32_t code) const {
    if (code >= 0 && code < 256) return toChar_[code];
    // Drops the sign extension: -32096 is 0x82A0 again, lead 0x82, trail 0xA0.
    const uint16_t pair = static_cast<uint16_t>(code);
    const char bytes[2] = {static_cast<char>(pair >> 8), static_cast<char>(pair & 0xFF)};
    wchar_t wc = 0;
    // Two single-byte characters fail here as well, since the buffer holds one.
    if (MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, bytes, 2, &wc, 1) != 1) return 0;
    return static_cast<char16_t>(wc);
}

}  // namespace ambrel::win32
