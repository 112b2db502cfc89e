// The ANSI code page of the headless run time: Windows-1252. A Latin letter with a mark
// the code page lacks converts to its base letter (best fit, as the system's conversion
// does: a with macron gives 'a'); any other character it cannot represent converts to
// '?' (63).
#pragma once
#include "host/CodePage.h"

namespace ambrel::headless {

// The best-fit base letter of a character of Latin Extended-A (U+0100..U+017F) as the
// system's conversions give it, or 0 where there is none.
char16_t LatinBestFit(char16_t c);

class Windows1252 final : public host::CodePage {
public:
    int32_t CharToCode(char16_t c) const override;
    // Codes outside 0..255 raise invalid procedure call.
    char16_t CodeToChar(int32_t code) const override;
};

}  // namespace ambrel::headless
