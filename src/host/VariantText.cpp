/*
 * Turns text into numbers, Booleans and date serials, and date serials back into text. The parsers
 * walk the string with one index that the helpers advance, and text they cannot consume to its end
 * raises a type mismatch instead of giving a partial result. Boolean text that is not one of the
 * fixed words goes through the number parser, with hexadecimal and octal patterns narrowed by
 * PatternAsReal. Date reading and writing share one pair of day-count functions and one sign
 * convention, in which the time fraction extends away from zero. No state is kept between calls.
 */
#include "host/VariantText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

namespace ambrel::host {

namespace {

// White space as the wide-character classification has it (Unicode spaces included).
bool IsSpace(char16_t c) {
    return c == ' ' || (c >= '\t' && c <= '\r') || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}
bool IsDigit(char16_t c) { return c >= '0' && c <= '9'; }

int HexDigit(char16_t c, int base) {
    int d = -1;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    // A digit too large for the base counts as no digit, so the 8 in "&O18" ends the octal scan
    // and is then refused as trailing text.
    return d < base ? d : -1;
}

char16_t Upper(char16_t c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }

bool EqualsNoCase(const std::u16string& a, const char* b) {
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (Upper(a[i]) != Upper(static_cast<char16_t>(b[i]))) return false;
    // Both strings must end together, otherwise a mere prefix such as "Tru" would match.
    return i == a.size() && !b[i];
}

// 1 Jan 100 and 31 Dec 9999, in days from 30 Dec 1899.
constexpr double kFirstDay = -657434.0;
constexpr double kLastDay = 2958465.0;

// Days from 30 Dec 1899 to a civil date (proleptic Gregorian), and back.
constexpr int64_t kEpochFrom1970 = -25569;

int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, which puts the leap day last; January and February therefore
    // belong to the year before.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Whole days before the month, counted from March: April is month 1, giving (153 + 2) / 5 =
    // 31.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468 - kEpochFrom1970;
}

void CivilFromDays(int64_t days, int64_t& y, unsigned& m, unsigned& d) {
    int64_t z = days + kEpochFrom1970 + 719468;
    // Integer division truncates towards zero, so a negative day count is shifted first to get the
    // floor.
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Taking out the leap days keeps the last day of a 400-year cycle in year 399: (146096 - 100 +
    // 4 - 1) / 365 = 399.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y += m <= 2;
}

// The month must already be known to be 1 to 12, as it indexes the table.
unsigned DaysInMonth(int64_t y, unsigned m) {
    static const unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : kDays[m - 1];
}

// Reads an unsigned decimal field at s[i]; false when there is none.
bool ReadField(const std::u16string& s, size_t& i, unsigned& out) {
    // At most nine digits are taken, so the value fits an unsigned; a tenth digit stays at s[i]
    // for the caller to deal with.
    size_t start = i;
    uint64_t v = 0;
    while (i < s.size() && IsDigit(s[i]) && i - start < 9) v = v * 10 + (s[i++] - '0');
    out = static_cast<unsigned>(v);
    return i > start;
}

void SkipSpaces(const std::u16string& s, size_t& i) {
    while (i < s.size() && IsSpace(s[i])) ++i;
}

}  // namespace

ParsedNumber ParseNumberText(const std::u16string& s) {
    const size_t n = s.size();
    size_t i = 0;
    // Each leading mark at most once; any minus sign or parentheses make the number
    // negative (they do not cancel: "(-1)" is -1).
    bool leadingPlus = false, leadingMinus = false, leadingCurrency = false, parenOpen = false;
    for (; i < n; ++i) {
        char16_t c = s[i];
        if (IsSpace(c)) continue;
        if (c == '+' && !leadingPlus) leadingPlus = true;
        else if (c == '-' && !leadingMinus) leadingMinus = true;
        else if (c == '$' && !leadingCurrency) leadingCurrency = true;
        else if (c == '(' && !parenOpen) parenOpen = true;
        else break;
    }

    // After the number: white space, signs of the kinds not given in front, currency
    // signs (not after a pattern) and the closing parenthesis.
    bool trailingMinus = false, parenClosed = false;
    // Runs to the end of the text, so anything not listed here is a type mismatch: "5-" is -5, but
    // "-5-" is refused because the minus was already given in front.
    auto readTrailing = [&](bool allowCurrency) {
        for (; i < n; ++i) {
            char16_t c = s[i];
            if (IsSpace(c)) continue;
            if (c == '-' && !leadingMinus) trailingMinus = true;
            else if (c == '+' && !leadingPlus) continue;
            else if (c == '$' && allowCurrency) continue;
            else if (c == ')' && parenOpen && !parenClosed) parenClosed = true;
            else RaiseDispTypeMismatch();
        }
        if (parenOpen != parenClosed) RaiseDispTypeMismatch();
    };

    ParsedNumber out;
    // After a "$" the pattern branch is skipped, and "$&H1" then fails below for want of a digit.
    if (i + 1 < n && s[i] == '&' && !leadingCurrency) {
        char16_t k = Upper(s[i + 1]);
        if (k == 'H' || k == 'O') {
            const int base = k == 'H' ? 16 : 8;
            const int shift = k == 'H' ? 4 : 3;
            i += 2;
            size_t start = i;
            uint64_t bits = 0;
            for (int d; i < n && (d = HexDigit(s[i], base)) >= 0; ++i) {
                // Tested before the shift, which would silently drop the top bits. Sixteen
                // hexadecimal F digits still fit, a seventeenth overflows, and leading zeros cost
                // nothing.
                if (bits > (UINT64_MAX >> shift)) RaiseDispOverflow();
                bits = (bits << shift) | static_cast<uint64_t>(d);
            }
            if (i == start) RaiseDispTypeMismatch();
            readTrailing(false);
            // A pattern has no sign: "-&H1" is 1.
            out.isHex = true;
            out.bits = bits;
            return out;
        }
    }

    // Mantissa: digits with "," separators anywhere after the first digit, and a "."
    // fraction; then an optional exponent.
    std::string digits;
    bool anyDigit = false, dot = false;
    for (; i < n; ++i) {
        char16_t c = s[i];
        if (IsDigit(c)) {
            digits += static_cast<char>(c);
            anyDigit = true;
        } else if (c == ',' && anyDigit) {
            continue;
        } else if (c == '.' && !dot) {
            digits += '.';
            dot = true;
        } else {
            break;
        }
    }
    // "5." and ".5" pass, while a lone "." or ",5" has no digit at this point and is refused.
    if (!anyDigit) RaiseDispTypeMismatch();
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        std::string exp = "e";
        size_t j = i + 1;
        if (j < n && (s[j] == '+' || s[j] == '-')) exp += static_cast<char>(s[j++]);
        size_t start = j;
        for (; j < n && IsDigit(s[j]); ++j) exp += static_cast<char>(s[j]);
        // An "e" must be followed by at least one digit, so "1e" and "1e+" are mismatches, not 1.
        if (j == start) RaiseDispTypeMismatch();
        digits += exp;
        i = j;
    }
    readTrailing(true);

    double v = std::strtod(digits.c_str(), nullptr);
    // Only the large end overflows: "1e400" raises, while "1e-400" comes back as zero or nearly so
    // and is accepted.
    if (std::isinf(v)) RaiseDispOverflow();
    out.value = leadingMinus || trailingMinus || parenOpen ? -v : v;
    return out;
}

bool ParseBooleanText(const std::u16string& s) {
    if (EqualsNoCase(s, "True") || s == u"#TRUE#") return true;
    if (EqualsNoCase(s, "False") || s == u"#FALSE#") return false;
    // The words are compared untrimmed, so " True" with a leading space lands here and raises a
    // type mismatch.
    ParsedNumber p = ParseNumberText(s);
    return (p.isHex ? PatternAsReal(p.bits) : p.value) != 0.0;
}

double PatternAsReal(uint64_t bits) {
    if (bits <= static_cast<uint64_t>(INT32_MAX)) return static_cast<double>(bits);
    // The one pattern above INT32_MAX that converts; &HFFFFFFFF overflows and does not become -1.
    if (bits == 0x80000000u) return -2147483648.0;
    RaiseDispOverflow();
}

std::u16string DateText(double date) {
    // The day is the whole part towards zero; the time is the fraction's magnitude, so
    // -1.25 is 29 Dec 1899, 6:00 AM.
    if (!(date > kFirstDay - 1.0 && date < kLastDay + 1.0)) {
        // The test is written as a negated range so that NaN, which fails every comparison, is
        // refused too.
        throw RuntimeError(ErrorNumber::InvalidProcedureCall, "Invalid procedure call or argument",
                           kEInvalidArg);
    }
    double whole = std::trunc(date);
    const bool hasTime = date != whole;
    int64_t seconds = static_cast<int64_t>(std::llround(std::fabs(date - whole) * 86400.0));
    int64_t day = static_cast<int64_t>(whole);
    if (seconds >= 86400) {
        // A time that rounds to midnight starts the next day; before 30 Dec 1899 the
        // day stays and the clock reads midnight.
        seconds -= 86400;
        if (date > 0) ++day;
    }
    char buf[64];
    std::string out;
    if (day != 0) {
        int64_t y;
        unsigned m, d;
        CivilFromDays(day, y, m, d);
        std::snprintf(buf, sizeof buf, "%u/%u/%lld", m, d, static_cast<long long>(y));
        out = buf;
    }
    // hasTime was taken before rounding, so a fraction under half a second still prints as
    // 12:00:00 AM. Serial 0 prints its time alone.
    if (hasTime || day == 0) {
        int h = static_cast<int>(seconds / 3600);
        int h12 = h % 12 == 0 ? 12 : h % 12;
        std::snprintf(buf, sizeof buf, "%d:%02d:%02d %s", h12, static_cast<int>(seconds / 60 % 60),
                      static_cast<int>(seconds % 60), h < 12 ? "AM" : "PM");
        if (!out.empty()) out += ' ';
        out += buf;
    }
    return std::u16string(out.begin(), out.end());
}

double ParseDateText(const std::u16string& s) {
    // A date part and a time part, in either order, separated by white space.
    size_t i = 0;
    bool haveDate = false, haveTime = false;
    int64_t day = 0;
    double time = 0;
    SkipSpaces(s, i);
    while (i < s.size()) {
        const size_t mark = i;
        unsigned a;
        if (!ReadField(s, i, a)) RaiseDispTypeMismatch();
        // The count of digits, not the value, decides whether the year comes first: "0099-1-1" is
        // read as year 99 and then refused by the range check.
        const size_t aDigits = i - mark;
        const char16_t sep = i < s.size() ? s[i] : u'\0';
        if ((sep == '/' || sep == '-') && !haveDate) {
            unsigned b, c;
            ++i;
            size_t bStart = i;
            if (!ReadField(s, i, b) || i - bStart > 2 || i >= s.size() || s[i] != sep)
                RaiseDispTypeMismatch();
            ++i;
            size_t cStart = i;
            if (!ReadField(s, i, c)) RaiseDispTypeMismatch();
            const size_t cDigits = i - cStart;
            int64_t y;
            unsigned m, d;
            if (aDigits > 2) {  // year first
                y = a, m = b, d = c;
            } else {
                m = a, d = b;
                y = c;
                // Two-digit years: 00-49 are 2000-2049, 50-99 are 1950-1999.
                if (cDigits <= 2) y += c < 50 ? 2000 : 1900;
            }
            // "25/12/2020" becomes 25 December, while "13/13/2020" cannot be swapped and fails
            // below.
            if (m > 12 && d <= 12) std::swap(m, d);  // the day came first
            // The month is checked before DaysInMonth is called with it.
            if (y < 100 || y > 9999 || m < 1 || m > 12 || d < 1 || d > DaysInMonth(y, m))
                RaiseDispTypeMismatch();
            day = DaysFromCivil(y, m, d);
            haveDate = true;
        } else if (!haveTime && aDigits <= 2) {
            unsigned h = a, mi = 0, sec = 0;
            bool clock = false;
            if (sep == ':') {
                ++i;
                size_t start = i;
                if (!ReadField(s, i, mi) || i - start > 2) RaiseDispTypeMismatch();
                if (i < s.size() && s[i] == ':') {
                    ++i;
                    start = i;
                    if (!ReadField(s, i, sec) || i - start > 2) RaiseDispTypeMismatch();
                }
                clock = true;
            }
            SkipSpaces(s, i);
            if (i + 1 < s.size() && Upper(s[i + 1]) == 'M' &&
                (Upper(s[i]) == 'A' || Upper(s[i]) == 'P')) {
                // 12 AM becomes 0 and 12 PM stays 12; an hour above 12 ignores the suffix, so
                // "13:00 PM" is 13:00.
                if (h <= 12) h = h % 12 + (Upper(s[i]) == 'P' ? 12 : 0);
                i += 2;
                clock = true;
            }
            // A bare number is no time: "6" is refused, "6 PM" and "6:00" are accepted.
            if (!clock || h > 23 || mi > 59 || sec > 59) RaiseDispTypeMismatch();
            time = (h * 3600.0 + mi * 60.0 + sec) / 86400.0;
            haveTime = true;
        } else {
            RaiseDispTypeMismatch();
        }
        SkipSpaces(s, i);
    }
    if (!haveDate && !haveTime) RaiseDispTypeMismatch();
    // Before day 0 the time is subtracted, matching DateText: 29 Dec 1899 6:00 AM is -1 - 0.25 =
    // -1.25.
    return day < 0 ? static_cast<double>(day) - time : static_cast<double>(day) + time;
}

}  // namespace ambrel::host
