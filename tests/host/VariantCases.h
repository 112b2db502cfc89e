// Conversions the portable Variant must perform exactly as the automation run time's
// VariantChangeType (locale 0, no flags) does. The native test checks the portable
// conversion against this table; the Windows test checks oleaut32 against the same
// table, so a disagreement shows on one side or the other. Left out on purpose: NaN to
// integers and dates, where the portable Variant overflows (see VariantTest), and text
// of more than 17 significant digits or exactly at a currency tie, where oleaut32's
// scaling through doubles can differ from the correctly rounded value in the last bit.
#pragma once
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "host/Variant.h"

namespace ambrel::testing {

// One row of the table: a value, the type it is converted to, and either the result or the
// failure. It is an aggregate that ok and fails fill by position, in the order in, to, expected,
// hresult, so moving or inserting a field means changing both lambdas too. A row states one
// outcome, and hresult decides which: at 0 the result counts, otherwise the code does. For
// example, I4(32768) to I2 is a row with kDispEOverflow, while I4(32767) to I2 is one with 0 and
// I2(32767).
struct VariantCase {
    // The type of the input picks the rule as much as its value does. R8(2.0) becomes day 2 as a
    // Date, yet the text 2 is a mismatch there. R8(1e-50) sinks to 0 as an R4, while the text
    // 1e-46 overflows. A True Boolean becomes -1 as an I4, but the text True is no number for I4
    // and counts only for Bool. A row therefore has to build its input with the matching factory:
    // 36526.5 prints as a date and time because it is a Date, not an R8.
    host::Variant in;
    // The target also sets the width at which hexadecimal text is read. &HFFFF fills the 16 bits
    // of an I2 and gives -1, is 65535 as an I4, and overflows UI1. For R8 and Bool the range is
    // narrower than for I4: &H80000000 gives -2147483648 as an R8, but &H80000001 overflows,
    // although I4 accepts &HFFFFFFFF as -1. The target need not be one of the plain scalar types:
    // one row takes it from ArrayOf(I4).Type(), so that an array is converted to its own type.
    host::VarType to;
    // The native test compares this with ==, so a fraction must be built to land on the same
    // double. The time 13:00 is written 13.0 / 24, and 1:2:3 is (3600 + 120 + 3) / 86400, that is
    // 3723 seconds over the seconds in a day; a shortened decimal such as 0.54167 would be another
    // value. Precision lost by the target belongs in the expectation too: I4(16777217) as an R4
    // expects 16777216, because a float holds 24 significant bits and the tie goes to the even
    // neighbour.
    host::Variant expected;  // the converted value, type included; unused on failure
    // The code tells why a row fails, and rows that look alike differ in it. Day 3000000 as an R8
    // overflows on the way to Date; the text 1/2/10000 is a mismatch, since it does not read as a
    // date; and Date(2958466) to text gives kEInvalidArg, because the input already is a Date but
    // lies past 31 Dec 9999. An object with a null pointer gives kDispEBadVarType for I4, Bstr and
    // Bool, yet turns into Empty or Null without failing.
    uint32_t hresult;        // 0: converts; else the failure (kDispEOverflow, ...)
};

// Builds the whole table anew on each call and hands it over by value, so a caller may keep or
// change its copy. It is inline because it is defined in a header that more than one source can
// include. The rows do not depend on each other, but their order shows: VariantTest numbers them
// from 0 in its messages, so a new row in the middle shifts the numbers after it, while one at the
// end leaves them alone.
inline std::vector<VariantCase> VariantCases() {
    using host::Currency;
    using host::Variant;
    using T = host::VarType;
    // For a number that is understood but does not fit the target. Reals are rounded before the
    // range is checked: 2147483647.49 becomes 2147483647 and fits I4, while 2147483647.5 is a tie
    // that goes to the even 2147483648 and overflows. In the same way -0.4 becomes 0 and fits UI1,
    // but 255.5 becomes 256 and does not. Text too small for an R4, such as 1e-46, also lands
    // here, and so does hexadecimal text aimed at currency, where even &H10 overflows.
    const uint32_t kOverflow = host::kDispEOverflow;
    // For input that cannot be read as the target, whatever its size. 12abc and 1e fail this way,
    // while 99999999999 is a good number and overflows instead. Signs are counted by kind: in +1-
    // the plus and the minus differ, so it reads as -1, but -1- repeats after the number a sign
    // already given in front and is refused. Times are checked field by field, so 24:00, 12:60 and
    // 12:00:60 are mismatches and do not carry into the next day, hour or minute.
    const uint32_t kMismatch = host::kDispETypeMismatch;
    // Makes a row for a conversion that succeeds. The 0 at the end marks it as such, not the value
    // of out, which may itself be zero, Empty or Null. Out must carry the target's type as well as
    // the value: UI1(200) to I2 expects I2(200), and a row written with I4(200) would fail, since
    // variants of different types are not equal even when their numbers are.
    auto ok = [](Variant in, T to, Variant out) { return VariantCase{in, to, out, 0}; };
    // Makes a row for a conversion that must raise hr. The Empty put in as the result is only a
    // filler, so a reader of the table has to look at hresult before expected; otherwise the row
    // would look like I4(5) to Empty, which succeeds with the same Variant(). For that reason hr
    // must not be 0: it would turn the row into a success that expects Empty.
    auto fails = [](Variant in, T to, uint32_t hr) { return VariantCase{in, to, Variant(), hr}; };
    // Takes currency as its scaled integer, in ten-thousandths, so that no rounding enters the
    // table: 82500 is 8.25. R8(12.123456) times 10,000 is 121234.56 and rounds to 121235. On the
    // way to I4, 25000 is 2.5 and goes to the even 2, while -25001 is just past the tie and gives
    // -3. INT64_MAX prints as 922337203685477.5807, but that text overflows as currency: the
    // nearest double times 10,000 comes to 2 to the power 63, one past the largest scaled value.
    auto cy = [](int64_t scaled) { return Variant::Cy(Currency{scaled}); };
    auto s = [](const char16_t* t) { return Variant::Bstr(t); };

    // The date rows take the most arithmetic. Day 36526 is 1 Jan 2000, and 1/2/2000 is 36527
    // because the month comes first; 13/2/2000 cannot be read that way and becomes 13 Feb, day
    // 36526 + 31 + 12 = 36569. Year 49 means 2049, but 50 means 1950. Before day 0 the fraction
    // still runs forward: -1.25 is 6:00 AM on 29 Dec 1899. Text is rounded to whole seconds, so
    // 2958465.999999, 0.0864 seconds before midnight, is accepted and prints as 1/1/10000,
    // although day 2958466 itself is refused.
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
        fails(Variant::Dispatch(nullptr), T::I4, host::kDispEBadVarType),
        fails(Variant::ArrayOf(T::I4), T::I4, kMismatch),
        fails(Variant::ArrayOf(T::Bstr), T::Bstr, kMismatch),
        fails(Variant::Dispatch(nullptr), T::Bstr, host::kDispEBadVarType),
        fails(Variant::Dispatch(nullptr), T::Bool, host::kDispEBadVarType),
        fails(Variant::Error(5), T::Bstr, kMismatch),
        fails(Variant::I4(5), T::Error, kMismatch),
        fails(Variant(), T::Error, kMismatch),
        fails(Variant::Null(), T::Error, kMismatch),
        fails(Variant::Null(), T::Empty, kMismatch),
        ok(Variant::Error(5), T::Error, Variant::Error(5)),
        ok(Variant::Null(), T::Null, Variant::Null()),
        ok(Variant(), T::Date, Variant::Date(0)),
        ok(Variant(), T::UI1, Variant::UI1(0)),
        ok(Variant(), T::R4, Variant::R4(0)),

        // Hexadecimal and octal text fills the target's width; a sign before it is ignored.
        ok(s(u"&HFFFF"), T::I2, Variant::I2(-1)),
        ok(s(u"&H8000"), T::I2, Variant::I2(-32768)),
        ok(s(u"&HFFFF"), T::I4, Variant::I4(65535)),
        ok(s(u"&HFFFFFFFF"), T::I4, Variant::I4(-1)),
        ok(s(u"&H80000000"), T::I4, Variant::I4(INT32_MIN)),
        ok(s(u"&HFF"), T::UI1, Variant::UI1(255)),
        ok(s(u"&H0"), T::Bool, Variant::Bool(false)),
        ok(s(u"&H1 "), T::I4, Variant::I4(1)),
        ok(s(u" &H1"), T::I4, Variant::I4(1)),
        ok(s(u"-&H1"), T::I4, Variant::I4(1)),
        fails(s(u"&H100000000"), T::I4, kOverflow),
        fails(s(u"&HFFFFFFFFFFFFFFFFF"), T::I4, kOverflow),
        fails(s(u"&H7FFFFFFFFFFFFFFF"), T::Cy, kOverflow),
        fails(s(u"&H"), T::I4, kMismatch),
        fails(s(u"&"), T::I4, kMismatch),
        fails(s(u"&HG"), T::I4, kMismatch),
        fails(s(u"&O8"), T::I4, kMismatch),
        fails(s(u"&12"), T::I4, kMismatch),

        // The rest of numeric text: signs, currency, parentheses, separators, spaces.
        ok(s(u"$5"), T::I4, Variant::I4(5)),
        ok(s(u"(5)"), T::I4, Variant::I4(-5)),
        ok(s(u"5-"), T::I4, Variant::I4(-5)),
        ok(s(u"1+"), T::I4, Variant::I4(1)),
        ok(s(u"+-1"), T::I4, Variant::I4(-1)),
        ok(s(u"1,2,3"), T::I4, Variant::I4(123)),
        ok(s(u"8,25"), T::R8, Variant::R8(825)),
        ok(s(u"1."), T::I4, Variant::I4(1)),
        ok(s(u".5"), T::R8, Variant::R8(0.5)),
        ok(s(u"\t12\n"), T::I4, Variant::I4(12)),
        ok(s(u"\u00a012"), T::I4, Variant::I4(12)),
        ok(s(u"-2147483648"), T::I4, Variant::I4(INT32_MIN)),
        ok(s(u"2.5"), T::I2, Variant::I2(2)),
        ok(s(u"3.5"), T::UI1, Variant::UI1(4)),
        ok(s(u"1e10"), T::R4, Variant::R4(1e10f)),
        ok(s(u"1e-400"), T::R8, Variant::R8(0)),
        fails(s(u"--1"), T::I4, kMismatch),
        fails(s(u"-"), T::I4, kMismatch),
        fails(s(u",5"), T::I4, kMismatch),
        fails(s(u"1 2"), T::I4, kMismatch),
        fails(s(u"1e"), T::I4, kMismatch),
        fails(s(u"2147483648"), T::I4, kOverflow),
        fails(s(u"1e400"), T::R8, kOverflow),
        fails(s(u"-1e400"), T::R8, kOverflow),
        fails(s(u"922337203685477.5807"), T::Cy, kOverflow),

        // Currency from a real goes through the product with 10,000 in double precision:
        // 1.00005 is a hair above the tie and rounds up.
        ok(Variant::R8(1.00005), T::Cy, cy(10001)),
        ok(s(u"1.00005"), T::Cy, cy(10001)),
        ok(s(u"0.00015"), T::Cy, cy(1)),
        fails(Variant::R8(std::nan("")), T::Cy, kOverflow),

        // Booleans as other types; text words only for Boolean.
        ok(s(u"#TRUE#"), T::Bool, Variant::Bool(true)),
        fails(s(u" True"), T::Bool, kMismatch),
        ok(Variant::Bool(true), T::UI1, Variant::UI1(255)),
        ok(Variant::Bool(true), T::Cy, cy(-10000)),
        ok(Variant::Bool(true), T::Date, Variant::Date(-1)),
        ok(Variant::R8(std::nan("")), T::Bool, Variant::Bool(true)),

        // Reals as text: 7 and 15 significant digits, exponent form beyond them.
        ok(Variant::R8(-0.0), T::Bstr, s(u"0")),
        ok(Variant::R4(1.0f / 3), T::Bstr, s(u"0.3333333")),
        ok(Variant::R8(1.0 / 3), T::Bstr, s(u"0.333333333333333")),
        ok(Variant::R8(123456789012345678.0), T::Bstr, s(u"1.23456789012346E+17")),
        ok(Variant::R8(123456789012345.0), T::Bstr, s(u"123456789012345")),
        ok(Variant::R8(1e15), T::Bstr, s(u"1E+15")),
        ok(Variant::R8(0.0001), T::Bstr, s(u"0.0001")),
        ok(Variant::R8(0.00001), T::Bstr, s(u"1E-05")),
        ok(cy(INT64_MAX), T::Bstr, s(u"922337203685477.5807")),
        ok(cy(INT64_MIN), T::Bstr, s(u"-922337203685477.5808")),

        // Dates as text and back.
        ok(Variant::Date(36526.5), T::Bstr, s(u"1/1/2000 12:00:00 PM")),
        ok(Variant::Date(0), T::Bstr, s(u"12:00:00 AM")),
        ok(Variant::Date(36526), T::Bstr, s(u"1/1/2000")),
        ok(Variant::Date(0.25), T::Bstr, s(u"6:00:00 AM")),
        ok(Variant::Date(-1.25), T::Bstr, s(u"12/29/1899 6:00:00 AM")),
        fails(Variant::Date(2958466.0), T::Bstr, host::kEInvalidArg),
        ok(s(u"1/1/2000"), T::Date, Variant::Date(36526)),
        ok(s(u"1/1/2000 12:00:00 PM"), T::Date, Variant::Date(36526.5)),
        ok(s(u"6:00"), T::Date, Variant::Date(0.25)),
        ok(s(u"12/31/9999"), T::Date, Variant::Date(2958465)),
        ok(s(u"13:00"), T::Date, Variant::Date(13.0 / 24)),
        ok(s(u"1:00 PM"), T::Date, Variant::Date(13.0 / 24)),
        ok(Variant::R8(2958465.9), T::Date, Variant::Date(2958465.9)),
        ok(Variant::R8(-657434.9), T::Date, Variant::Date(-657434.9)),
        fails(s(u"2"), T::Date, kMismatch),
        fails(s(u"2/30/2000"), T::Date, kMismatch),
        fails(s(u"True"), T::Date, kMismatch),
        ok(s(u"2000-01-02"), T::Date, Variant::Date(36527)),
        ok(s(u"1/2/00"), T::Date, Variant::Date(36527)),
        ok(s(u"01/02/2000"), T::Date, Variant::Date(36527)),
        ok(s(u"1/1/2000 "), T::Date, Variant::Date(36526)),
        ok(s(u"1/1/100"), T::Date, Variant::Date(-657434)),
        ok(s(u"1/1/2000 6:00:00 am"), T::Date, Variant::Date(36526.25)),
        ok(s(u"6:00:00 PM 1/1/2000"), T::Date, Variant::Date(36526.75)),
        ok(s(u"0:00"), T::Date, Variant::Date(0)),
        ok(s(u"12:30 AM"), T::Date, Variant::Date(0.5 / 24)),
        fails(s(u"24:00"), T::Date, kMismatch),
        fails(s(u"&HFFFFFFFF"), T::Date, kMismatch),
        ok(Variant::Date(-0.5), T::Bstr, s(u"12:00:00 PM")),
        ok(Variant::Date(1.99999999), T::Bstr, s(u"1/1/1900 12:00:00 AM")),
        ok(Variant::Date(-657434.5), T::Bstr, s(u"1/1/100 12:00:00 PM")),
        ok(Variant::Date(2958465.99999), T::Bstr, s(u"12/31/9999 11:59:59 PM")),
        fails(Variant::Date(-657435), T::Bstr, host::kEInvalidArg),

        // More signs and white space.
        ok(s(u"-+1"), T::I4, Variant::I4(-1)),
        ok(s(u"+1-"), T::I4, Variant::I4(-1)),
        ok(s(u"(&H1)"), T::I4, Variant::I4(1)),
        ok(s(u"$-5"), T::I4, Variant::I4(-5)),
        ok(s(u"-$5"), T::I4, Variant::I4(-5)),
        ok(s(u"5$"), T::I4, Variant::I4(5)),
        ok(s(u"1,000.5"), T::R8, Variant::R8(1000.5)),
        ok(s(u"1e+3"), T::I4, Variant::I4(1000)),
        ok(s(u"1E-2"), T::R8, Variant::R8(0.01)),
        ok(s(u"1.5e1"), T::I4, Variant::I4(15)),
        ok(s(u"\u300012"), T::I4, Variant::I4(12)),
        ok(s(u"\u200312"), T::I4, Variant::I4(12)),
        fails(s(u"-1-"), T::I4, kMismatch),
        fails(s(u"1d3"), T::I4, kMismatch),
        fails(s(u"TRUE "), T::Bool, kMismatch),

        // Hexadecimal text into the other types.
        ok(s(u"&HFFFF"), T::R8, Variant::R8(65535)),
        fails(s(u"&HFFFFFFFF"), T::R8, kOverflow),
        fails(s(u"&HFFFF"), T::Cy, kOverflow),
        fails(s(u"&HFFFF"), T::UI1, kOverflow),
        fails(s(u"&H10000"), T::I2, kOverflow),
        fails(s(u"&HFFFFFFFFFFFFFFFF"), T::I4, kOverflow),
        fails(s(u"&HFFFFFFFFFFFFFFFF"), T::R8, kOverflow),
        fails(s(u"&HFFFFFFFF"), T::Bool, kOverflow),

        // Empty and Null as targets.
        ok(Variant::I4(5), T::Empty, Variant()),
        ok(Variant::Dispatch(nullptr), T::Empty, Variant()),
        ok(Variant::I4(5), T::Null, Variant::Null()),
        fails(Variant::Error(5), T::Empty, kMismatch),
        fails(Variant::ArrayOf(T::I4), T::Empty, kMismatch),
        fails(Variant::Error(5), T::Null, kMismatch),

        // More numbers between types.
        ok(Variant::Date(1e7), T::I4, Variant::I4(10000000)),
        fails(Variant::Date(40000), T::I2, kOverflow),
        ok(Variant::UI1(200), T::Bool, Variant::Bool(true)),
        ok(Variant::UI1(200), T::I2, Variant::I2(200)),
        ok(Variant::Date(1.5), T::Cy, cy(15000)),
        ok(cy(15000), T::Date, Variant::Date(1.5)),
        ok(Variant::Date(1.5), T::Bool, Variant::Bool(true)),
        ok(Variant::R8(-0.5), T::I4, Variant::I4(0)),
        ok(Variant::R8(-1.5), T::I4, Variant::I4(-2)),
        ok(Variant::R8(0.5), T::UI1, Variant::UI1(0)),
        ok(Variant::R8(-0.4), T::UI1, Variant::UI1(0)),
        fails(Variant::R8(255.5), T::UI1, kOverflow),
        ok(Variant::R4(3.4e38f), T::R8, Variant::R8(static_cast<double>(3.4e38f))),
        fails(Variant::R8(3.5e38), T::R4, kOverflow),
        ok(Variant::R8(1e-50), T::R4, Variant::R4(0)),
        ok(Variant::R4(16777217.0f), T::Bstr, s(u"1.677722E+07")),
        ok(Variant::R4(1234567.0f), T::Bstr, s(u"1234567")),
        ok(Variant::R8(std::nan("")), T::Bstr, s(u"NAN")),
        ok(Variant::R8(HUGE_VAL), T::Bstr, s(u"INF")),
        fails(Variant::R8(HUGE_VAL), T::I4, kOverflow),

        // Hexadecimal text reaches reals and Booleans through a 32-bit integer, and
        // currency not at all.
        ok(s(u"&H7FFFFFFF"), T::R8, Variant::R8(2147483647)),
        ok(s(u"&H80000000"), T::R8, Variant::R8(-2147483648.0)),
        fails(s(u"&H80000001"), T::R8, kOverflow),
        ok(s(u"&H10000"), T::R4, Variant::R4(65536)),
        ok(s(u"&H8000"), T::Bool, Variant::Bool(true)),
        ok(s(u"&H7FFFFFFF"), T::Bool, Variant::Bool(true)),
        fails(s(u"&H10"), T::Cy, kOverflow),
        fails(s(u"&HFF"), T::Date, kMismatch),
        ok(s(u"&H8000"), T::I4, Variant::I4(32768)),
        ok(s(u"&HFF"), T::I2, Variant::I2(255)),
        ok(s(u"&H1-"), T::I4, Variant::I4(1)),
        fails(s(u"&H-1"), T::I4, kMismatch),
        fails(s(u"&H 1"), T::I4, kMismatch),
        fails(s(u"&H1$"), T::I4, kMismatch),
        fails(s(u"&H1.5"), T::I4, kMismatch),
        fails(s(u"$&H1"), T::I4, kMismatch),
        fails(s(u"1&H1"), T::I4, kMismatch),
        fails(s(u"0x10"), T::I4, kMismatch),

        // A sign of each kind in front, and after the number only the kinds not given in
        // front; minus signs and parentheses do not cancel.
        ok(s(u"-1+"), T::I4, Variant::I4(-1)),
        ok(s(u"1--"), T::I4, Variant::I4(-1)),
        ok(s(u"(-1)"), T::I4, Variant::I4(-1)),
        ok(s(u"(1-)"), T::I4, Variant::I4(-1)),
        ok(s(u"(1)-"), T::I4, Variant::I4(-1)),
        ok(s(u"$1$"), T::I4, Variant::I4(1)),
        ok(s(u"1,,2"), T::I4, Variant::I4(12)),
        ok(s(u"1.5,0"), T::R8, Variant::R8(1.5)),
        ok(s(u"1e-5"), T::I4, Variant::I4(0)),
        ok(s(u"00000000000000000000001"), T::I4, Variant::I4(1)),
        ok(s(u"0.1"), T::R4, Variant::R4(0.1f)),
        ok(s(u"-0"), T::R8, Variant::R8(-0.0)),
        fails(s(u"+1+"), T::I4, kMismatch),
        fails(s(u"++1"), T::I4, kMismatch),
        fails(s(u"$$1"), T::I4, kMismatch),
        fails(s(u"(1"), T::I4, kMismatch),
        fails(s(u"1)"), T::I4, kMismatch),
        fails(s(u"1.2.3"), T::R8, kMismatch),
        fails(s(u"1e1.5"), T::R8, kMismatch),
        fails(s(u"1e0400"), T::R8, kOverflow),
        fails(s(u"3.4028236e38"), T::R4, kOverflow),
        fails(s(u"1e-46"), T::R4, kOverflow),
        ok(s(u"tRuE"), T::Bool, Variant::Bool(true)),
        fails(s(u"#true#"), T::Bool, kMismatch),

        // More dates as text.
        ok(s(u"6:00 PM"), T::Date, Variant::Date(0.75)),
        ok(s(u"6 PM"), T::Date, Variant::Date(0.75)),
        ok(s(u"6:00PM"), T::Date, Variant::Date(0.75)),
        ok(s(u"13:00 PM"), T::Date, Variant::Date(13.0 / 24)),
        ok(s(u"0:00 AM"), T::Date, Variant::Date(0)),
        ok(s(u"1:2:3"), T::Date, Variant::Date((3600.0 + 120.0 + 3.0) / 86400.0)),
        ok(s(u"12/30/1899"), T::Date, Variant::Date(0)),
        ok(s(u"1/2/29"), T::Date, Variant::Date(47120)),
        ok(s(u"1/2/99"), T::Date, Variant::Date(36162)),
        ok(s(u"1/2/100"), T::Date, Variant::Date(-657433)),
        ok(s(u"1/2/999"), T::Date, Variant::Date(-329080)),
        ok(s(u"13/2/2000"), T::Date, Variant::Date(36569)),
        ok(s(u"2/29/2000"), T::Date, Variant::Date(36585)),
        ok(s(u"1-2-2000"), T::Date, Variant::Date(36527)),
        ok(s(u"2000/1/2"), T::Date, Variant::Date(36527)),
        fails(s(u"1/1/2000 6:00:00 am 1/1/2000"), T::Date, kMismatch),
        fails(s(u"1/2/10000"), T::Date, kMismatch),
        fails(s(u"1/32/2000"), T::Date, kMismatch),
        fails(s(u"2/29/1900"), T::Date, kMismatch),
        fails(s(u"12:00:60"), T::Date, kMismatch),
        fails(s(u"12:60"), T::Date, kMismatch),
        fails(s(u""), T::Date, kMismatch),
        ok(Variant::Date(0.5), T::Bstr, s(u"12:00:00 PM")),
        ok(Variant::Date(1.0000001), T::Bstr, s(u"12/31/1899 12:00:00 AM")),
        ok(Variant::Date(-1.0000001), T::Bstr, s(u"12/29/1899 12:00:00 AM")),
        ok(Variant::Date(-0.99999999), T::Bstr, s(u"12:00:00 AM")),
        ok(Variant::Date(2958465.999999), T::Bstr, s(u"1/1/10000 12:00:00 AM")),

        // Empty, Null and objects as targets; arrays only as themselves.
        ok(Variant::Bstr(u"12"), T::Null, Variant::Null()),
        ok(Variant::Bstr(u"12"), T::Empty, Variant()),
        ok(Variant::Bool(true), T::Null, Variant::Null()),
        ok(Variant::Dispatch(nullptr), T::Null, Variant::Null()),
        ok(Variant::Date(1), T::Empty, Variant()),
        fails(Variant::ArrayOf(T::I4), T::Null, kMismatch),
        fails(Variant::Error(5), T::Dispatch, kMismatch),
        fails(Variant::I4(5), T::Dispatch, kMismatch),
        fails(Variant(), T::Dispatch, kMismatch),
        fails(Variant::Null(), T::Dispatch, kMismatch),
        ok(Variant::ArrayOf(T::I4), Variant::ArrayOf(T::I4).Type(), Variant::ArrayOf(T::I4)),
        ok(Variant::I4(70000), T::R4, Variant::R4(70000)),
        ok(Variant::I4(16777217), T::R4, Variant::R4(16777216)),
        ok(s(u"1e-40"), T::R4, Variant::R4(1e-40f)),
        ok(s(u"1e-39"), T::R4, Variant::R4(1e-39f)),
        fails(s(u"-1e-46"), T::R4, kOverflow),
        ok(s(u"&H80000000"), T::Bool, Variant::Bool(true)),
        fails(s(u"&H80000001"), T::Bool, kOverflow),
        fails(s(u"(&H1"), T::I4, kMismatch),
        ok(s(u"1$$"), T::I4, Variant::I4(1)),
        ok(s(u"1++"), T::I4, Variant::I4(1)),
        ok(s(u"1/2/2000 13:00"), T::Date, Variant::Date(36527 + 13.0 / 24)),
        ok(s(u"6 AM"), T::Date, Variant::Date(0.25)),
        ok(s(u"12:00 AM"), T::Date, Variant::Date(0)),
        ok(s(u"12:00 PM"), T::Date, Variant::Date(0.5)),
        ok(s(u"2000-1-2"), T::Date, Variant::Date(36527)),
        ok(s(u"1/2/0"), T::Date, Variant::Date(36527)),
        ok(s(u"1/2/49"), T::Date, Variant::Date(54425)),
        ok(s(u"1/2/50"), T::Date, Variant::Date(18265)),
        fails(s(u"6"), T::Date, kMismatch),
    };
}

}  // namespace ambrel::testing
