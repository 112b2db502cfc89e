// Text forms of automation values: parsing numeric, Boolean and date text and writing
// dates, the way the standard conversion reads and writes them with the neutral locale
// ("." decimal point, "," thousands, "$" currency, dates as M/D/YYYY h:mm:ss AM).
#pragma once
#include <cstdint>
#include <string>

#include "host/Errors.h"
#include "host/Variant.h"

namespace ambrel::host {

[[noreturn]] inline void RaiseDispTypeMismatch() {
    throw RuntimeError(ErrorNumber::TypeMismatch, "Type mismatch", kDispETypeMismatch);
}
[[noreturn]] inline void RaiseDispOverflow() {
    throw RuntimeError(ErrorNumber::Overflow, "Overflow", kDispEOverflow);
}

struct ParsedNumber {
    bool isHex = false;  // "&H..." or "&O...": bits holds the pattern (a sign is ignored)
    uint64_t bits = 0;
    double value = 0;    // decimal text
};

// Numeric text: optional white space, signs (a leading "+" and "-" each at most once;
// after the number, signs of the kinds not given in front), "$" and parentheses
// for a negative amount around digits with "," thousands separators, a "." fraction and
// an exponent; or "&H" hexadecimal / "&O" octal digits. Anything else is a type
// mismatch; a value beyond a double, or a pattern beyond 64 bits, an overflow.
ParsedNumber ParseNumberText(const std::u16string& s);

// The real a hexadecimal or octal pattern stands for: it passes through a 32-bit
// integer, so only values whose magnitude fits one convert (&H80000000 is -2147483648);
// others overflow.
double PatternAsReal(uint64_t bits);

// "True"/"False" in any case, "#TRUE#"/"#FALSE#", or numeric text (non-zero is True).
bool ParseBooleanText(const std::u16string& s);

// An automation date (days from 30 Dec 1899, time as the fraction) as text: the date
// alone when there is no time, the time alone when the day is 30 Dec 1899 itself.
// A date outside 1 Jan 100 .. 31 Dec 9999 raises invalid procedure call (E_INVALIDARG).
std::u16string DateText(double date);
// "M/D/YYYY", "h:mm[:ss] [AM|PM]" or both, separated by a space.
double ParseDateText(const std::u16string& s);

}  // namespace ambrel::host
