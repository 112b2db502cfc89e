// The system's ANSI code page: characters (UTF-16 code units) to codes and back.
#pragma once
#include <cstdint>

namespace ambrel::host {

class CodePage {
public:
    virtual ~CodePage() = default;
    // ANSI code of one code unit. Under a single-byte code page 0..255; under a
    // double-byte one a lead/trail pair can give a value outside that range.
    virtual int32_t CharToCode(char16_t c) const = 0;
    // The character for an ANSI code (the run time's code-to-character conversion).
    virtual char16_t CodeToChar(int32_t code) const = 0;
};

}  // namespace ambrel::host
