// Word wrapping against a reference that follows the rule step by step on plain 64-bit
// integers, sums each carried part afresh and builds the rows as strings. Every
// character has its own width, wide ones and surrogate pairs included (a pair's width on
// its first unit, 0 on its second). Properties: the pure function and the control's
// record both agree with the reference (rows, row count), the rows joined give back the
// text, no row starts between the halves of a pair, no row is empty unless the text is,
// every row of two or more characters fits when no width is negative, NumLines counts
// the breaks, and a 32-bit overflow is raised exactly when the reference leaves the
// 32-bit range.
#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "text/SurrogatePairs.h"
#include "layout/WrapLine.h"
#include "store/clsLine.h"

namespace {

using ambrel::fuzz::ErrorOf;
using ambrel::text::IsHighSurrogate;
using ambrel::text::IsLowSurrogate;

// Each character's own width: by the low byte of a code unit; a pair's, by the low
// byte of its halves' sum, on the first unit and 0 on the second. Written apart from the control's
// helpers, from the UTF-16 rules.
int64_t UnitWidth(const std::u16string& text, size_t i, const std::array<int64_t, 256>& w) {
    const char16_t c = text[i];
    if (IsLowSurrogate(c) && i > 0 && IsHighSurrogate(text[i - 1])) return 0;
    if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]))
        return w[(c + text[i + 1]) & 0xFF];
    return w[c & 0xFF];
}

bool SecondHalf(const std::u16string& text, size_t i) {
    return i > 0 && IsLowSurrogate(text[i]) && IsHighSurrogate(text[i - 1]);
}

struct Wrapped {
    std::vector<std::u16string> rows;
    int64_t numLines = 0;
};

// nullopt: the rule leaves the signed 32-bit range somewhere (the control raises
// overflow there). The carried part of a soft break is summed afresh here.
std::optional<Wrapped> Reference(const std::u16string& text, const std::array<int64_t, 256>& w,
                                 double available, int64_t maxMargin) {
    auto fits = [](int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; };
    auto width = [&](int64_t pos) { return UnitWidth(text, static_cast<size_t>(pos - 1), w); };
    Wrapped out;
    out.numLines = 1;
    int64_t running = 0, rowStart = 1, lastSpace = 1;
    const int64_t len = static_cast<int64_t>(text.size());
    for (int64_t i = 1; i <= len; ++i) {
        running += width(i);
        if (!fits(running)) return std::nullopt;
        if (static_cast<double>(running) > available && i > rowStart &&
            !SecondHalf(text, static_cast<size_t>(i - 1))) {
            int64_t carried = 0;
            for (int64_t k = lastSpace; k <= i; ++k) carried += width(k);
            const bool soft = lastSpace > rowStart && i - lastSpace <= maxMargin &&
                              static_cast<double>(carried) <= available;
            const int64_t breakPos = soft ? lastSpace : i;
            out.rows.push_back(text.substr(rowStart - 1, breakPos - rowStart));
            rowStart = breakPos;
            ++out.numLines;
            running = soft ? carried : width(i);
            if (!fits(running)) return std::nullopt;
        }
        if (text[i - 1] == u' ') lastSpace = i;
    }
    out.rows.push_back(text.substr(rowStart - 1));
    return out;
}

// Characters of s, a pair counted once.
size_t CharCount(const std::u16string& s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size(); ++i) n += !SecondHalf(s, i);
    return n;
}

std::u16string Join(const std::vector<std::u16string>& rows, const std::u16string& sep) {
    std::u16string s;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i) s += sep;
        s += rows[i];
    }
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    // Widths by the low byte of the code unit: mostly small, now and then huge so that
    // the running sum can overflow.
    std::array<int64_t, 256> widths{};
    const bool huge = in.ConsumeBool();
    for (auto& w : widths)
        w = huge ? in.ConsumeIntegral<int32_t>() : in.ConsumeIntegralInRange<int32_t>(0, 40);
    const double available = in.ConsumeBool() ? in.ConsumeIntegralInRange<int32_t>(-50, 400)
                                              : in.ConsumeFloatingPoint<double>();
    const int32_t maxMargin = in.ConsumeBool() ? in.ConsumeIntegralInRange<int32_t>(-3, 20)
                                               : in.ConsumeIntegral<int32_t>();
    // Text over a small alphabet (spaces, CR, LF, NUL, letters, a CJK ideograph, the
    // halves of a pair, paired or not) or any code units.
    std::u16string text;
    const bool anyUnits = in.ConsumeBool();
    while (in.remaining_bytes() > 0 && text.size() < 4000) {
        if (anyUnits) {
            text.push_back(in.ConsumeIntegral<char16_t>());
        } else {
            static const char16_t kAlphabet[] = u" \r\n\0abcde \u4E2D\xD83D\xDE00";
            const size_t k = in.ConsumeIntegralInRange<size_t>(0, 12);
            if (k == 12) {
                text += u"\U0001F600";  // a whole pair
            } else {
                text.push_back(kAlphabet[k]);
            }
        }
    }

    const auto widthOf = [&](std::u16string_view, size_t i) {
        return static_cast<int32_t>(UnitWidth(text, i, widths));
    };
    const auto expected = Reference(text, widths, available, maxMargin);

    int32_t numLines = 0;
    std::vector<int32_t> starts;
    const int err = ErrorOf(
        [&] { starts = ambrel::layout::WrapText(text, widthOf, available, maxMargin, numLines); });
    if (!expected) {
        FUZZ_CHECK(err == static_cast<int>(ambrel::host::ErrorNumber::Overflow));
        return 0;
    }
    FUZZ_CHECK(err == 0);
    FUZZ_CHECK(numLines == expected->numLines);
    FUZZ_CHECK(starts.size() + 1 == expected->rows.size());

    // The rows the offsets describe are the reference's rows, and they give back the text.
    std::vector<std::u16string> rows;
    int32_t from = 0;
    for (int32_t s : starts) {
        FUZZ_CHECK(s >= from && s <= static_cast<int32_t>(text.size()));
        rows.push_back(text.substr(static_cast<size_t>(from), static_cast<size_t>(s - from)));
        from = s;
    }
    rows.push_back(text.substr(static_cast<size_t>(from)));
    FUZZ_CHECK(rows == expected->rows);
    FUZZ_CHECK(Join(rows, u"") == text);
    for (int32_t s : starts) FUZZ_CHECK(!SecondHalf(text, static_cast<size_t>(s)));
    // No row is empty unless the text is; with no negative width every row of two or
    // more characters fits.
    bool noNegative = true;
    for (int64_t v : widths) noNegative = noNegative && v >= 0;
    for (const auto& row : rows) {
        FUZZ_CHECK(!row.empty() || text.empty());
        if (!noNegative || CharCount(row) < 2) continue;
        int64_t total = 0;
        for (size_t k = 0; k < row.size(); ++k)
            total += UnitWidth(row, k, widths);  // a row never splits a pair
        FUZZ_CHECK(static_cast<double>(total) <= available);
    }

    // The record stores the same wrap: BrokenLine is the rows joined by CR LF.
    ambrel::clsLine line;
    line.SetText(text);
    line.SetRowStarts(starts);
    line.SetRowCount(numLines);
    const std::u16string broken = Join(expected->rows, u"\r\n");
    FUZZ_CHECK(line.BrokenLine() == broken);
    std::u16string scratch = u"left over from an earlier line";
    line.BrokenLineInto(scratch);
    FUZZ_CHECK(scratch == broken);
    return 0;
}
