#include "host/VariantText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace ambrel::host {

namespace {

bool IsSpace(char16_t c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char16_t c) { return c >= '0' && c <= '9'; }

int HexDigit(char16_t c, int base) {
    int d = -1;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    return d < base ? d : -1;
}

char16_t Upper(char16_t c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }

bool EqualsNoCase(const std::u16string& a, const char* b) {
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (Upper(a[i]) != Upper(static_cast<char16_t>(b[i]))) return false;
    return i == a.size() && !b[i];
}

// Days from 30 Dec 1899 to a civil date (proleptic Gregorian), and back.
constexpr int64_t kEpochFrom1970 = -25569;

int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468 - kEpochFrom1970;
}

void CivilFromDays(int64_t days, int64_t& y, unsigned& m, unsigned& d) {
    int64_t z = days + kEpochFrom1970 + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y += m <= 2;
}

unsigned DaysInMonth(int64_t y, unsigned m) {
    static const unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : kDays[m - 1];
}

// Reads an unsigned decimal field at s[i]; false when there is none.
bool ReadField(const std::u16string& s, size_t& i, unsigned& out) {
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
    bool negative = false, signSeen = false, currencySeen = false, parenOpen = false;
    for (; i < n; ++i) {
        char16_t c = s[i];
        if (IsSpace(c)) continue;
        if ((c == '+' || c == '-') && !signSeen) {
            signSeen = true;
            negative = c == '-';
        } else if (c == '$' && !currencySeen) {
            currencySeen = true;
        } else if (c == '(' && !parenOpen) {
            parenOpen = true;
        } else {
            break;
        }
    }

    ParsedNumber out;
    if (i + 1 < n && s[i] == '&' && !signSeen && !parenOpen) {
        char16_t k = Upper(s[i + 1]);
        if (k == 'H' || k == 'O') {
            const int base = k == 'H' ? 16 : 8;
            const int shift = k == 'H' ? 4 : 3;
            i += 2;
            size_t start = i;
            uint64_t bits = 0;
            for (int d; i < n && (d = HexDigit(s[i], base)) >= 0; ++i) {
                if (bits > (UINT64_MAX >> shift)) RaiseDispOverflow();
                bits = (bits << shift) | static_cast<uint64_t>(d);
            }
            if (i == start) RaiseDispTypeMismatch();
            SkipSpaces(s, i);
            if (i != n) RaiseDispTypeMismatch();
            out.isHex = true;
            out.bits = bits;
            return out;
        }
    }

    std::string digits;
    bool anyDigit = false;
    for (; i < n; ++i) {
        if (IsDigit(s[i])) {
            digits += static_cast<char>(s[i]);
            anyDigit = true;
        } else if (s[i] == ',' && anyDigit) {
            continue;  // thousands separator
        } else {
            break;
        }
    }
    if (i < n && s[i] == '.') {
        digits += '.';
        for (++i; i < n && IsDigit(s[i]); ++i) {
            digits += static_cast<char>(s[i]);
            anyDigit = true;
        }
    }
    if (!anyDigit) RaiseDispTypeMismatch();
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        std::string exp = "e";
        size_t j = i + 1;
        if (j < n && (s[j] == '+' || s[j] == '-')) exp += static_cast<char>(s[j++]);
        size_t start = j;
        for (; j < n && IsDigit(s[j]); ++j) exp += static_cast<char>(s[j]);
        if (j == start) RaiseDispTypeMismatch();
        digits += exp;
        i = j;
    }
    bool parenClosed = false;
    for (; i < n; ++i) {
        char16_t c = s[i];
        if (IsSpace(c)) continue;
        if (c == ')' && parenOpen && !parenClosed) {
            parenClosed = true;
        } else if ((c == '+' || c == '-') && !signSeen) {
            signSeen = true;
            negative = c == '-';
        } else if (c == '$' && !currencySeen) {
            currencySeen = true;
        } else {
            RaiseDispTypeMismatch();
        }
    }
    if (parenOpen != parenClosed) RaiseDispTypeMismatch();
    if (parenOpen) negative = !negative;

    double v = std::strtod(digits.c_str(), nullptr);
    if (std::isinf(v)) RaiseDispOverflow();
    out.value = negative ? -v : v;
    return out;
}

bool ParseBooleanText(const std::u16string& s) {
    if (EqualsNoCase(s, "True") || s == u"#TRUE#") return true;
    if (EqualsNoCase(s, "False") || s == u"#FALSE#") return false;
    ParsedNumber p = ParseNumberText(s);
    return p.isHex ? p.bits != 0 : p.value != 0.0;
}

std::u16string DateText(double date) {
    // The day is the whole part towards zero; the time is the fraction's magnitude, so
    // -1.25 is 29 Dec 1899, 6:00 AM.
    double whole = std::trunc(date);
    int64_t seconds = static_cast<int64_t>(std::llround(std::fabs(date - whole) * 86400.0));
    int64_t day = static_cast<int64_t>(whole);
    if (seconds >= 86400) {
        seconds -= 86400;
        day += date < 0 ? -1 : 1;
    }
    char buf[64];
    std::string out;
    if (day != 0 || seconds == 0) {
        int64_t y;
        unsigned m, d;
        CivilFromDays(day, y, m, d);
        std::snprintf(buf, sizeof buf, "%u/%u/%lld", m, d, static_cast<long long>(y));
        out = buf;
    }
    if (seconds != 0 || day == 0) {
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
    size_t i = 0;
    SkipSpaces(s, i);
    bool haveDate = false, haveTime = false;
    int64_t day = 0;
    double time = 0;

    size_t mark = i;
    unsigned a, b, c;
    if (ReadField(s, i, a) && i < s.size() && s[i] == '/') {
        ++i;
        if (!ReadField(s, i, b) || i >= s.size() || s[i] != '/') RaiseDispTypeMismatch();
        ++i;
        if (!ReadField(s, i, c)) RaiseDispTypeMismatch();
        if (c < 100 || c > 9999 || a < 1 || a > 12 || b < 1 || b > DaysInMonth(c, a))
            RaiseDispTypeMismatch();
        day = DaysFromCivil(c, a, b);
        haveDate = true;
        SkipSpaces(s, i);
        mark = i;
    } else {
        i = mark;
    }

    unsigned h, mi, sec = 0;
    if (ReadField(s, i, h) && i < s.size() && s[i] == ':') {
        ++i;
        if (!ReadField(s, i, mi)) RaiseDispTypeMismatch();
        if (i < s.size() && s[i] == ':') {
            ++i;
            if (!ReadField(s, i, sec)) RaiseDispTypeMismatch();
        }
        SkipSpaces(s, i);
        if (i + 1 < s.size() && Upper(s[i + 1]) == 'M' && (Upper(s[i]) == 'A' || Upper(s[i]) == 'P')) {
            if (h < 1 || h > 12) RaiseDispTypeMismatch();
            h = h % 12 + (Upper(s[i]) == 'P' ? 12 : 0);
            i += 2;
        }
        if (h > 23 || mi > 59 || sec > 59) RaiseDispTypeMismatch();
        time = (h * 3600.0 + mi * 60.0 + sec) / 86400.0;
        haveTime = true;
        SkipSpaces(s, i);
    } else {
        i = mark;
    }
    if ((!haveDate && !haveTime) || i != s.size()) RaiseDispTypeMismatch();
    return day < 0 ? static_cast<double>(day) - time : static_cast<double>(day) + time;
}

}  // namespace ambrel::host
