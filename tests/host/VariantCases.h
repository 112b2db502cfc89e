// Conversions the portable Variant must perform exactly as the automation run time's
// VariantChangeType (locale 0, no flags) does. The native test checks the portable
// conversion against this table; the Windows test checks oleaut32 against the same
// table, so a disagreement shows on one side or the other.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "host/Variant.h"

namespace ambrel::testing {

struct VariantCase {
    host::Variant in;
    host::VarType to;
    host::Variant expected;  // the converted value, type included; unused on failure
    uint32_t hresult;        // 0: converts; else the failure (kDispEOverflow, ...)
};

inline std::vector<VariantCase> VariantCases() {
    using host::Currency;
    using host::Variant;
    using T = host::VarType;
    const uint32_t kOverflow = host::kDispEOverflow;
    const uint32_t kMismatch = host::kDispETypeMismatch;
    auto ok = [](Variant in, T to, Variant out) { return VariantCase{in, to, out, 0}; };
    auto fails = [](Variant in, T to, uint32_t hr) { return VariantCase{in, to, Variant(), hr}; };
    auto cy = [](int64_t scaled) { return Variant::Cy(Currency{scaled}); };
    auto s = [](const char16_t* t) { return Variant::Bstr(t); };

    return {
        // Empty becomes the zero of every type; Null converts to nothing but itself.
        ok(Variant(), T::I2, Variant::I2(0)),
        ok(Variant(), T::I4, Variant::I4(0)),
        ok(Variant(), T::R8, Variant::R8(0)),
        ok(Variant(), T::Cy, cy(0)),
        ok(Variant(), T::Bool, Variant::Bool(false)),
        ok(Variant(), T::Bstr, s(u"")),
        ok(Variant(), T::Null, Variant::Null()),
        fails(Variant::Null(), T::I4, kMismatch),
        fails(Variant::Null(), T::Bool, kMismatch),
        fails(Variant::Null(), T::Bstr, kMismatch),
        ok(Variant::Null(), T::Empty, Variant()),

        // Integers between sizes: range checked.
        ok(Variant::I4(32767), T::I2, Variant::I2(32767)),
        fails(Variant::I4(32768), T::I2, kOverflow),
        fails(Variant::I4(-32769), T::I2, kOverflow),
        ok(Variant::I2(-1), T::I4, Variant::I4(-1)),
        fails(Variant::I2(-1), T::UI1, kOverflow),
        ok(Variant::I4(255), T::UI1, Variant::UI1(255)),
        fails(Variant::I4(256), T::UI1, kOverflow),

        // Reals to integers: round half to even, overflow beyond the range.
        ok(Variant::R8(2.5), T::I4, Variant::I4(2)),
        ok(Variant::R8(3.5), T::I4, Variant::I4(4)),
        ok(Variant::R8(-2.5), T::I4, Variant::I4(-2)),
        ok(Variant::R8(-2.51), T::I2, Variant::I2(-3)),
        ok(Variant::R4(22.5f), T::I2, Variant::I2(22)),
        ok(Variant::R8(2147483647.49), T::I4, Variant::I4(2147483647)),
        fails(Variant::R8(2147483647.5), T::I4, kOverflow),
        fails(Variant::R8(-2147483648.51), T::I4, kOverflow),
        fails(Variant::R8(4294967296.0), T::I4, kOverflow),
        fails(Variant::R8(1e300), T::R4, kOverflow),
        ok(Variant::R8(0.1), T::R4, Variant::R4(0.1f)),

        // Currency: four decimals, rounded half to even; to integers the same way.
        ok(Variant::R8(8.25), T::Cy, cy(82500)),
        ok(Variant::R8(-0.00004), T::Cy, cy(0)),
        ok(Variant::R8(12.123456), T::Cy, cy(121235)),
        ok(Variant::I4(12), T::Cy, cy(120000)),
        ok(cy(25000), T::I4, Variant::I4(2)),
        ok(cy(35000), T::I4, Variant::I4(4)),
        ok(cy(-25001), T::I4, Variant::I4(-3)),
        ok(cy(82500), T::R8, Variant::R8(8.25)),
        fails(Variant::R8(1e15), T::Cy, kOverflow),
        fails(cy(327675000), T::I2, kOverflow),

        // Booleans are -1 and 0; any non-zero number is True.
        ok(Variant::Bool(true), T::I4, Variant::I4(-1)),
        ok(Variant::Bool(true), T::I2, Variant::I2(-1)),
        ok(Variant::Bool(true), T::R8, Variant::R8(-1)),
        ok(Variant::I4(2), T::Bool, Variant::Bool(true)),
        ok(Variant::R8(0.0001), T::Bool, Variant::Bool(true)),
        ok(cy(0), T::Bool, Variant::Bool(false)),
        ok(Variant::Bool(true), T::Bstr, s(u"-1")),
        ok(Variant::Bool(false), T::Bstr, s(u"0")),

        // Text to numbers.
        ok(s(u"42"), T::I4, Variant::I4(42)),
        ok(s(u"  -7  "), T::I4, Variant::I4(-7)),
        ok(s(u"1,000"), T::I4, Variant::I4(1000)),
        ok(s(u"2.5"), T::I4, Variant::I4(2)),
        ok(s(u"1e3"), T::I2, Variant::I2(1000)),
        ok(s(u"8.25"), T::Cy, cy(82500)),
        ok(s(u"&H10"), T::I4, Variant::I4(16)),
        ok(s(u"&hff"), T::I2, Variant::I2(255)),
        ok(s(u"&O17"), T::I4, Variant::I4(15)),
        fails(s(u"abc"), T::I4, kMismatch),
        fails(s(u""), T::I4, kMismatch),
        fails(s(u"12abc"), T::I4, kMismatch),
        fails(s(u"True"), T::I4, kMismatch),
        fails(s(u"99999999999"), T::I4, kOverflow),
        fails(s(u"40000"), T::I2, kOverflow),

        // Text to Boolean: the words in any case, or a number.
        ok(s(u"True"), T::Bool, Variant::Bool(true)),
        ok(s(u"false"), T::Bool, Variant::Bool(false)),
        ok(s(u"TRUE"), T::Bool, Variant::Bool(true)),
        ok(s(u"0"), T::Bool, Variant::Bool(false)),
        ok(s(u"-2"), T::Bool, Variant::Bool(true)),
        fails(s(u"yes"), T::Bool, kMismatch),
        fails(s(u""), T::Bool, kMismatch),

        // Numbers to text.
        ok(Variant::I4(-123), T::Bstr, s(u"-123")),
        ok(Variant::R8(8.25), T::Bstr, s(u"8.25")),
        ok(Variant::R8(0.1), T::Bstr, s(u"0.1")),
        ok(Variant::R8(1e20), T::Bstr, s(u"1E+20")),
        ok(Variant::R4(0.1f), T::Bstr, s(u"0.1")),
        ok(cy(82500), T::Bstr, s(u"8.25")),
        ok(cy(120000), T::Bstr, s(u"12")),
        ok(cy(-1), T::Bstr, s(u"-0.0001")),

        // Dates are days from 30 Dec 1899.
        ok(Variant::Date(1.5), T::R8, Variant::R8(1.5)),
        ok(Variant::R8(2.0), T::Date, Variant::Date(2.0)),
        ok(Variant::Date(2.5), T::I4, Variant::I4(2)),
        fails(Variant::R8(3e6), T::Date, kOverflow),

        // Errors, objects and arrays convert to no scalar type.
        fails(Variant::Error(0x80020004), T::I4, kMismatch),
        fails(Variant::Dispatch(nullptr), T::I4, kMismatch),
        fails(Variant::ArrayOf(T::I4), T::I4, kMismatch),
        fails(Variant::ArrayOf(T::Bstr), T::Bstr, kMismatch),
    };
}

}  // namespace ambrel::testing
