// The ANSI code page of the headless run time: Windows-1252. A character the code page
// cannot represent converts to '?' (63), as the system's conversion does.
#pragma once
#include "host/CodePage.h"

namespace ambrel::headless {

class Windows1252 final : public host::CodePage {
public:
    int32_t CharToCode(char16_t c) const override;
    // Codes outside 0..255 raise invalid procedure call.
    char16_t CodeToChar(int32_t code) const override;
};

}  // namespace ambrel::headless
