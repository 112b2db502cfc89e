// The automation conversions on random variants, against a slow reference written from
// the rules on exact integers (128-bit) and the FPU's own round-to-nearest-even.
// Properties: every conversion succeeds or raises type mismatch / overflow with the
// automation HRESULT; where the reference knows the answer (numbers and Booleans
// between the numeric types, plain decimal and True/False text) the result or the
// error is the one it gives; a by-reference variant converts as what it refers to;
// numbers written as text read back as the same value (currency through a double,
// as oleaut32 reads it).
#include <fuzzer/FuzzedDataProvider.h>

#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "FuzzCheck.h"
#include "host/Variant.h"

namespace {

using ambrel::host::Currency;
using ambrel::host::ErrorNumber;
using ambrel::host::RuntimeError;
using ambrel::host::Variant;
using ambrel::host::VarType;

constexpr int kMismatch = static_cast<int>(ErrorNumber::TypeMismatch);
constexpr int kOverflow = static_cast<int>(ErrorNumber::Overflow);
constexpr int kBadVarType = static_cast<int>(ErrorNumber::UnsupportedAutomationType);
constexpr int kInvalidCall = static_cast<int>(ErrorNumber::InvalidProcedureCall);

// A source value as the reference sees it: exact integer, a double, or currency in
// ten-thousandths. Anything else has no reference.
struct Exact {
    enum Kind { Int, Real, Cy } kind;
    __int128 i = 0;  // Int: value; Cy: value * 10000
    double d = 0;
};

std::optional<Exact> PlainDecimal(const std::u16string& s) {
    // [spaces][sign]digits[.digits][e[sign]digits][spaces], ASCII only.
    std::string a;
    for (char16_t c : s) {
        if (c > 127) return std::nullopt;
        a.push_back(static_cast<char>(c));
    }
    size_t p = 0, n = a.size();
    auto digits = [&] {
        size_t b = p;
        while (p < n && a[p] >= '0' && a[p] <= '9') ++p;
        return p - b;
    };
    while (p < n && a[p] == ' ') ++p;
    const size_t start = p;
    if (p < n && (a[p] == '+' || a[p] == '-')) ++p;
    if (digits() == 0) return std::nullopt;
    if (p < n && a[p] == '.') {
        ++p;
        digits();
    }
    if (p < n && (a[p] == 'e' || a[p] == 'E')) {
        ++p;
        if (p < n && (a[p] == '+' || a[p] == '-')) ++p;
        if (digits() == 0) return std::nullopt;
    }
    const size_t end = p;
    while (p < n && a[p] == ' ') ++p;
    if (p != n) return std::nullopt;
    const std::string num = a.substr(start, end - start);
    const double d = std::strtod(num.c_str(), nullptr);
    if (std::isinf(d)) return std::nullopt;  // beyond a double: left to the table tests
    return Exact{Exact::Real, 0, d};
}

std::optional<Exact> ExactOf(const Variant& v) {
    switch (v.Type()) {
        case VarType::Empty: return Exact{Exact::Int, 0};
        case VarType::I2: return Exact{Exact::Int, v.AsI2()};
        case VarType::Bool: return Exact{Exact::Int, v.AsBoolRaw()};
        case VarType::UI1: return Exact{Exact::Int, v.AsUI1()};
        case VarType::I4: return Exact{Exact::Int, v.AsI4()};
        case VarType::R4: return Exact{Exact::Real, 0, v.AsR4()};
        case VarType::R8:
        case VarType::Date: return Exact{Exact::Real, 0, v.AsR8()};
        case VarType::Cy: return Exact{Exact::Cy, v.AsCy().int64};
        case VarType::Bstr: return PlainDecimal(v.AsBstr());
        default: return std::nullopt;
    }
}

// Whole number, rounded half to even; nullopt for overflow.
std::optional<__int128> Whole(const Exact& e, __int128 lo, __int128 hi) {
    __int128 r;
    if (e.kind == Exact::Int) {
        r = e.i;
    } else if (e.kind == Exact::Real) {
        if (!std::isfinite(e.d) || std::fabs(e.d) > 1e30) return std::nullopt;
        r = static_cast<__int128>(std::nearbyint(e.d));  // FE_TONEAREST: ties to even
    } else {
        __int128 floorQ = e.i / 10000;
        if (e.i % 10000 != 0 && e.i < 0) --floorQ;
        const __int128 frac = e.i - floorQ * 10000;  // 0..9999
        r = floorQ;
        if (frac > 5000 || (frac == 5000 && (floorQ % 2 != 0))) ++r;
    }
    if (r < lo || r > hi) return std::nullopt;
    return r;
}

double DoubleOf(const Exact& e) {
    if (e.kind == Exact::Int) return static_cast<double>(e.i);
    if (e.kind == Exact::Cy) return static_cast<double>(static_cast<int64_t>(e.i)) / 10000.0;
    return e.d;
}

// The expected result of converting to `to`, or the error number, when known.
struct Expected {
    int error = 0;
    Variant value;
};
std::optional<Expected> Reference(const Variant& src, VarType to) {
    if (src.Type() == to) return Expected{0, src};
    if (src.Type() == VarType::Bstr && to == VarType::Bool) {
        std::u16string lower;
        for (char16_t c : src.AsBstr()) lower.push_back(c >= 'A' && c <= 'Z' ? c + 32 : c);
        if (lower == u"true") return Expected{0, Variant::Bool(true)};
        if (lower == u"false") return Expected{0, Variant::Bool(false)};
    }
    if (src.Type() == VarType::Null) {
        switch (to) {
            case VarType::I2: case VarType::I4: case VarType::UI1: case VarType::R4:
            case VarType::R8: case VarType::Cy: case VarType::Bool:
                return Expected{kMismatch, {}};
            default: return std::nullopt;
        }
    }
    const auto e = ExactOf(src);
    if (!e) return std::nullopt;
    auto whole = [&](__int128 lo, __int128 hi) -> std::optional<__int128> { return Whole(*e, lo, hi); };
    switch (to) {
        case VarType::I2: {
            const auto r = whole(INT16_MIN, INT16_MAX);
            return r ? Expected{0, Variant::I2(static_cast<int16_t>(*r))} : Expected{kOverflow, {}};
        }
        case VarType::I4: {
            const auto r = whole(INT32_MIN, INT32_MAX);
            return r ? Expected{0, Variant::I4(static_cast<int32_t>(*r))} : Expected{kOverflow, {}};
        }
        case VarType::UI1: {
            // A Boolean gives its low byte (True is 255), as oleaut32 does.
            if (src.Type() == VarType::Bool)
                return Expected{0, Variant::UI1(static_cast<uint8_t>(src.AsBoolRaw() & 0xFF))};
            const auto r = whole(0, 255);
            return r ? Expected{0, Variant::UI1(static_cast<uint8_t>(*r))} : Expected{kOverflow, {}};
        }
        case VarType::R8: return Expected{0, Variant::R8(DoubleOf(*e))};
        case VarType::R4: {
            const double d = DoubleOf(*e);
            if (d > FLT_MAX || d < -FLT_MAX) return Expected{kOverflow, {}};
            // Text naming a number too small for a single is refused, as oleaut32 does.
            if (src.Type() == VarType::Bstr && d != 0.0 && static_cast<float>(d) == 0.0f)
                return Expected{kOverflow, {}};
            return Expected{0, Variant::R4(static_cast<float>(d))};
        }
        case VarType::Bool:
            if (e->kind == Exact::Real) return Expected{0, Variant::Bool(e->d != 0.0)};
            return Expected{0, Variant::Bool(e->i != 0)};
        case VarType::Cy: {
            __int128 scaled;
            if (e->kind == Exact::Cy) {
                scaled = e->i;
            } else if (e->kind == Exact::Int) {
                scaled = e->i * 10000;
            } else {
                const double s = std::nearbyint(e->d * 10000.0);
                if (!(std::fabs(s) <= 1e19)) return Expected{kOverflow, {}};
                scaled = static_cast<__int128>(s);
            }
            if (scaled < INT64_MIN || scaled > INT64_MAX) return Expected{kOverflow, {}};
            return Expected{0, Variant::Cy(Currency{static_cast<int64_t>(scaled)})};
        }
        case VarType::Bstr:
            if (src.Type() == VarType::Empty) return Expected{0, Variant::Bstr(u"")};
            if (e->kind == Exact::Int && src.Type() != VarType::Bstr) {
                const std::string t = std::to_string(static_cast<long long>(e->i));
                return Expected{0, Variant::Bstr(std::u16string(t.begin(), t.end()))};
            }
            return std::nullopt;
        default: return std::nullopt;
    }
}

std::u16string Text(FuzzedDataProvider& in) {
    std::u16string s;
    switch (in.ConsumeIntegralInRange(0, 2)) {
        case 0: {  // decimal-looking text
            static const char kChars[] = " +-0123456789.eE";
            const size_t n = in.ConsumeIntegralInRange<size_t>(0, 24);
            for (size_t i = 0; i < n; ++i) s.push_back(kChars[in.ConsumeIntegralInRange(0, 15)]);
            break;
        }
        case 1: {  // the words and forms the text rules name
            static const char16_t* kWords[] = {u"True", u"false", u"TRUE", u"#TRUE#", u"#FALSE#",
                                               u"&HFFFF", u"&H7FFFFFFF", u"&O17", u"$1,234.50",
                                               u"(12)", u"12-", u"1/2/2000", u"12:30 PM",
                                               u"1e400", u"", u"  ", u"1,,2"};
            s = kWords[in.ConsumeIntegralInRange<size_t>(0, 16)];
            break;
        }
        default: {
            const size_t n = in.ConsumeIntegralInRange<size_t>(0, 24);
            for (size_t i = 0; i < n; ++i) s.push_back(in.ConsumeIntegral<char16_t>());
        }
    }
    return s;
}

Variant Source(FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange(0, 13)) {
        case 0: return Variant();
        case 1: return Variant::Null();
        case 2: return Variant::I2(in.ConsumeIntegral<int16_t>());
        case 3: return Variant::I4(in.ConsumeIntegral<int32_t>());
        case 4: return Variant::R4(in.ConsumeBool() ? in.ConsumeFloatingPoint<float>()
                                                    : in.ConsumeIntegralInRange(-70000, 70000) / 2.0f);
        case 5: return Variant::R8(in.ConsumeBool() ? in.ConsumeFloatingPoint<double>()
                                                    : in.ConsumeIntegralInRange(-70000, 70000) / 4.0);
        case 6: return Variant::Cy(Currency{in.ConsumeIntegral<int64_t>()});
        case 7: return Variant::Date(in.ConsumeFloatingPointInRange<double>(-1e7, 1e7));
        case 8: return Variant::Bstr(Text(in));
        case 9: return Variant::Bool(in.ConsumeBool());
        case 10: return Variant::UI1(in.ConsumeIntegral<uint8_t>());
        case 11: return Variant::Error(in.ConsumeIntegral<int32_t>());
        case 12: return Variant::Dispatch(nullptr);
        default: return Variant::ArrayOf(VarType::I4);
    }
}

// Type and payload, for the report of a failed property.
void Print(const char* what, const Variant& v) {
    std::string text;
    if (v.Type() == VarType::Bstr)
        for (char16_t c : v.AsBstr()) text += c < 128 ? static_cast<char>(c) : '?';
    std::fprintf(stderr, "%s: vt %d i4 %d r8 %.17g cy %lld text '%s'\n", what,
                 static_cast<int>(v.Type()), v.AsI4(), v.AsR8(),
                 static_cast<long long>(v.AsCy().int64), text.c_str());
}

constexpr VarType kTargets[] = {VarType::Empty, VarType::Null, VarType::I2,   VarType::I4,
                                VarType::R4,    VarType::R8,   VarType::Cy,   VarType::Date,
                                VarType::Bstr,  VarType::Bool, VarType::UI1,  VarType::Dispatch,
                                VarType::Error, VarType::Unknown};

// The result of a conversion, or its error number (checked against its HRESULT).
struct Outcome {
    int error = 0;
    Variant value;
};
Outcome Convert(const Variant& v, VarType to) {
    try {
        return {0, ambrel::host::ChangeType(v, to)};
    } catch (const RuntimeError& e) {
        // The errors the rules name, each with its automation HRESULT: type mismatch,
        // overflow, a null object (bad variable type), a date beyond the calendar.
        const int n = static_cast<int>(e.Number());
        const uint32_t hr = e.HResult();
        FUZZ_CHECK((n == kMismatch && hr == ambrel::host::kDispETypeMismatch) ||
                   (n == kOverflow && hr == ambrel::host::kDispEOverflow) ||
                   (n == kBadVarType && hr == ambrel::host::kDispEBadVarType) ||
                   (n == kInvalidCall && hr == ambrel::host::kEInvalidArg));
        return {n, {}};
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::fesetround(FE_TONEAREST);
    FuzzedDataProvider in(data, size);
    Variant src = Source(in);
    const VarType to = kTargets[in.ConsumeIntegralInRange<size_t>(0, std::size(kTargets) - 1)];

    const Outcome got = Convert(src, to);
    if (got.error == 0) FUZZ_CHECK(got.value.Type() == to);
    if (const auto want = Reference(src, to)) {
        if (got.error != want->error || (!got.error && !(got.value == want->value))) {
            Print("source", src);
            Print("got", got.value);
            Print("expected", want->value);
            std::fprintf(stderr, "to vt %d: error %d, expected %d\n", static_cast<int>(to),
                         got.error, want->error);
        }
        FUZZ_CHECK(got.error == want->error);
        if (!got.error) FUZZ_CHECK(got.value == want->value);
    }

    // A by-reference variant converts as the variant it refers to.
    Variant ref = Variant::RefTo(&src);
    const Outcome viaRef = Convert(ref, to);
    FUZZ_CHECK(viaRef.error == got.error);
    if (!got.error) FUZZ_CHECK(viaRef.value == got.value);

    // Numbers written as text read back as themselves (R8 and R4 up to their digits).
    const Outcome text = Convert(src, VarType::Bstr);
    // The largest values are left out: the text of a real, rounded to 15 (7) digits,
    // and currency text read through a double can name a value beyond the type and
    // read back as an overflow (as oleaut32 does).
    const bool nearLimit =
        (src.Type() == VarType::R8 && std::fabs(src.AsR8()) > 1e308) ||
        (src.Type() == VarType::R4 && std::fabs(src.AsR4()) > 3.4e38f) ||
        (src.Type() == VarType::Cy && std::fabs(static_cast<double>(src.AsCy().int64)) > 9.2e18);
    if (!text.error && !nearLimit && src.Type() != VarType::Bstr &&
        src.Type() != VarType::Empty && src.Type() != VarType::Date) {
        const Outcome back = Convert(text.value, src.Type());
        if (back.error) {
            Print("source", src);
            Print("text", text.value);
        }
        FUZZ_CHECK(back.error == 0);
        switch (src.Type()) {
            case VarType::R8:
                FUZZ_CHECK(std::fabs(back.value.AsR8() - src.AsR8()) <=
                           std::fabs(src.AsR8()) * 1e-14);
                break;
            case VarType::R4:
                FUZZ_CHECK(std::fabs(back.value.AsR4() - src.AsR4()) <=
                           std::fabs(src.AsR4()) * 1e-6f);
                break;
            case VarType::Cy: {
                // Currency text is read through a double, as oleaut32 reads it: exact
                // for everyday amounts, within the double's precision for huge ones.
                const double a = static_cast<double>(back.value.AsCy().int64);
                const double b = static_cast<double>(src.AsCy().int64);
                if (std::fabs(b) < 1099511627776.0)  // 2^40 ten-thousandths
                    FUZZ_CHECK(back.value == src);
                else
                    FUZZ_CHECK(std::fabs(a - b) <= 1 + std::fabs(b) * 1e-15);
                break;
            }
            default: FUZZ_CHECK(back.value == src);
        }
    }
    return 0;
}
