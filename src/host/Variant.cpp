#include "host/Variant.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/Arith.h"
#include "host/VariantText.h"

namespace ambrel::host {

namespace {

constexpr uint16_t kArrayBit = static_cast<uint16_t>(VarType::Array);
constexpr uint16_t kByRefBit = static_cast<uint16_t>(VarType::ByRef);
constexpr int64_t kCyScale = 10000;

// The dates the automation DATE can hold: 1 Jan 100 to 31 Dec 9999, in days from
// 30 Dec 1899. A number becomes a date when it lies strictly within one day beyond them.
constexpr double kDateMin = -657434.0;
constexpr double kDateMax = 2958465.0;

[[noreturn]] void Mismatch() { RaiseDispTypeMismatch(); }
[[noreturn]] void Overflowed() { RaiseDispOverflow(); }
[[noreturn]] void BadVarType() {
    throw RuntimeError(ErrorNumber::UnsupportedAutomationType,
                       "Variable uses an Automation type not supported", kDispEBadVarType);
}

bool IsArrayType(VarType t) { return (static_cast<uint16_t>(t) & kArrayBit) != 0; }
bool IsByRefType(VarType t) { return (static_cast<uint16_t>(t) & kByRefBit) != 0; }

// A numeric value on its way between types. Exact integers stay integers and currency
// stays scaled, so no conversion goes through a double that does not need one.
struct Number {
    enum Kind { Int, Real, Cy, Bits } kind = Int;
    int64_t i = 0;   // Int: the value; Cy: the value times 10,000
    double d = 0;    // Real
    uint64_t b = 0;  // Bits: hexadecimal or octal text
};

Number FromText(const std::u16string& s) {
    ParsedNumber p = ParseNumberText(s);
    Number n;
    if (p.isHex) {
        n.kind = Number::Bits;
        n.b = p.bits;
        return n;
    }
    n.kind = Number::Real;
    n.d = p.value;
    return n;
}

Number ToNumber(const Variant& v) {
    Number n;
    switch (v.Type()) {
        case VarType::Empty: return n;
        case VarType::I2:
        case VarType::Bool: n.i = v.AsBoolRaw(); return n;
        case VarType::UI1: n.i = v.AsUI1(); return n;
        case VarType::I4: n.i = v.AsI4(); return n;
        case VarType::R4: n.kind = Number::Real; n.d = v.AsR4(); return n;
        case VarType::R8:
        case VarType::Date: n.kind = Number::Real; n.d = v.AsR8(); return n;
        case VarType::Cy: n.kind = Number::Cy; n.i = v.AsCy().int64; return n;
        case VarType::Bstr: return FromText(v.AsBstr());
        default: Mismatch();  // Null, Error, objects
    }
}

// Whole value, rounded half to even, refused outside lo..hi.
int64_t ToWhole(const Number& n, int64_t lo, int64_t hi) {
    int64_t r = 0;
    switch (n.kind) {
        case Number::Int: r = n.i; break;
        case Number::Real: {
            if (std::isnan(n.d)) Overflowed();
            double w = RoundHalfEven(n.d);
            if (w < static_cast<double>(lo) || w > static_cast<double>(hi)) Overflowed();
            r = static_cast<int64_t>(w);
            break;
        }
        case Number::Bits: {
            // A pattern fills the target's width and reads as that type: "&HFFFF" is
            // -1 as a 16-bit integer and 65535 as a 32-bit one.
            const uint64_t mask = static_cast<uint64_t>(hi - lo);
            if (n.b > mask) Overflowed();
            r = static_cast<int64_t>(n.b);
            if (r > hi) r -= static_cast<int64_t>(mask) + 1;
            return r;
        }
        case Number::Cy: {
            r = n.i / kCyScale;
            int64_t rem = n.i % kCyScale;  // same sign as n.i
            int64_t away = rem < 0 ? -rem : rem;
            if (away > kCyScale / 2 || (away == kCyScale / 2 && (r & 1) != 0))
                r += rem < 0 ? -1 : 1;
            break;
        }
    }
    if (r < lo || r > hi) Overflowed();
    return r;
}

double ToDouble(const Number& n) {
    switch (n.kind) {
        case Number::Bits: return PatternAsReal(n.b);
        case Number::Int: return static_cast<double>(n.i);
        case Number::Real: return n.d;
        case Number::Cy: return static_cast<double>(n.i) / kCyScale;
    }
    return 0;
}

Currency ToCurrency(const Number& n) {
    switch (n.kind) {
        case Number::Bits: Overflowed();  // the automation rules give currency no patterns
        case Number::Int:
            if (n.i > INT64_MAX / kCyScale || n.i < INT64_MIN / kCyScale) Overflowed();
            return Currency{n.i * kCyScale};
        case Number::Cy: return Currency{n.i};
        case Number::Real: {
            double scaled = RoundHalfEven(n.d * kCyScale);
            // 2^63 is exactly representable; anything at or beyond it does not fit.
            if (!(scaled >= -9223372036854775808.0 && scaled < 9223372036854775808.0))
                Overflowed();
            return Currency{static_cast<int64_t>(scaled)};
        }
    }
    return {};
}

bool ToBoolean(const Number& n) {
    switch (n.kind) {
        case Number::Bits: return ToDouble(n) != 0.0;  // Boolean text reads as a real
        case Number::Int:
        case Number::Cy: return n.i != 0;
        case Number::Real: return n.d != 0.0;
    }
    return false;
}

std::u16string Widen(const std::string& s) { return std::u16string(s.begin(), s.end()); }

std::u16string RealText(double d, int digits) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*G", digits, d);
    std::string s = buf;
    // No negative zero in text: "-0" reads back as "0".
    if (s[0] == '-' && s.find_first_not_of("0.", 1) == std::string::npos) s.erase(0, 1);
    return Widen(s);
}

std::u16string CurrencyText(Currency c) {
    uint64_t mag = c.int64 < 0 ? 0 - static_cast<uint64_t>(c.int64) : static_cast<uint64_t>(c.int64);
    std::string s = std::to_string(mag / kCyScale);
    uint64_t frac = mag % kCyScale;
    if (frac != 0) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "%04u", static_cast<unsigned>(frac));
        std::string f = buf;
        f.erase(f.find_last_not_of('0') + 1);
        s += "." + f;
    }
    if (c.int64 < 0) s = "-" + s;  // (insert(0, ...) trips a false -Wrestrict in gcc 12 -O2)
    return Widen(s);
}

Variant ToText(const Variant& v) {
    switch (v.Type()) {
        case VarType::Empty: return Variant::Bstr(u"");
        // A Boolean becomes its number ("-1", "0"): the words only come with the
        // alpha-Boolean flag, which the standard conversion does not pass.
        case VarType::I2:
        case VarType::Bool: return Variant::Bstr(Widen(std::to_string(v.AsBoolRaw())));
        case VarType::UI1: return Variant::Bstr(Widen(std::to_string(v.AsUI1())));
        case VarType::I4: return Variant::Bstr(Widen(std::to_string(v.AsI4())));
        case VarType::R4: return Variant::Bstr(RealText(v.AsR4(), 7));
        case VarType::R8: return Variant::Bstr(RealText(v.AsR8(), 15));
        case VarType::Cy: return Variant::Bstr(CurrencyText(v.AsCy()));
        case VarType::Date: return Variant::Bstr(DateText(v.AsDate()));
        default: Mismatch();
    }
}

Variant ToBooleanVariant(const Variant& v) {
    if (v.Type() == VarType::Bstr) return Variant::Bool(ParseBooleanText(v.AsBstr()));
    return Variant::Bool(ToBoolean(ToNumber(v)));
}

Variant ToDateVariant(const Variant& v) {
    if (v.Type() == VarType::Bstr) return Variant::Date(ParseDateText(v.AsBstr()));
    double d = ToDouble(ToNumber(v));
    if (!(d > kDateMin - 1.0 && d < kDateMax + 1.0)) Overflowed();
    return Variant::Date(d);
}

}  // namespace

Variant Variant::Null() {
    Variant v;
    v.vt_ = VarType::Null;
    return v;
}
Variant Variant::I2(int16_t x) {
    Variant v;
    v.vt_ = VarType::I2;
    v.i2_ = x;
    return v;
}
Variant Variant::I4(int32_t x) {
    Variant v;
    v.vt_ = VarType::I4;
    v.i4_ = x;
    return v;
}
Variant Variant::R4(float x) {
    Variant v;
    v.vt_ = VarType::R4;
    v.r4_ = x;
    return v;
}
Variant Variant::R8(double x) {
    Variant v;
    v.vt_ = VarType::R8;
    v.r8_ = x;
    return v;
}
Variant Variant::Cy(Currency x) {
    Variant v;
    v.vt_ = VarType::Cy;
    v.cy_ = x;
    return v;
}
Variant Variant::CyFromDouble(double x) {
    Number n;
    n.kind = Number::Real;
    n.d = x;
    return Cy(ToCurrency(n));
}
Variant Variant::Date(double x) {
    Variant v;
    v.vt_ = VarType::Date;
    v.r8_ = x;
    return v;
}
Variant Variant::Bstr(std::u16string x) {
    Variant v;
    v.vt_ = VarType::Bstr;
    v.str_ = std::move(x);
    return v;
}
Variant Variant::Bool(bool x) {
    Variant v;
    v.vt_ = VarType::Bool;
    v.i2_ = x ? -1 : 0;
    return v;
}
Variant Variant::Dispatch(std::shared_ptr<Object> x) {
    Variant v;
    v.vt_ = VarType::Dispatch;
    v.obj_ = std::move(x);
    return v;
}
Variant Variant::Error(int32_t scode) {
    Variant v;
    v.vt_ = VarType::Error;
    v.i4_ = scode;
    return v;
}
Variant Variant::UI1(uint8_t x) {
    Variant v;
    v.vt_ = VarType::UI1;
    v.i2_ = x;
    return v;
}
Variant Variant::ArrayOf(VarType element) {
    Variant v;
    v.vt_ = static_cast<VarType>(kArrayBit | static_cast<uint16_t>(element));
    v.arrayOf_ = element;
    return v;
}
Variant Variant::RefTo(Variant* target) {
    Variant v;
    v.vt_ = static_cast<VarType>(kByRefBit | static_cast<uint16_t>(VarType::Variant));
    v.ref_ = target;
    return v;
}

const Variant& Variant::Deref() const noexcept {
    // A by-reference variant refers to a plain one (the automation rules allow one level).
    return IsByRef() && ref_ ? *ref_ : *this;
}
Variant& Variant::Deref() noexcept { return IsByRef() && ref_ ? *ref_ : *this; }

bool operator==(const Variant& a, const Variant& b) {
    if (a.vt_ != b.vt_) return false;
    if (IsByRefType(a.vt_)) return a.ref_ == b.ref_;
    if (IsArrayType(a.vt_)) return a.arrayOf_ == b.arrayOf_;
    switch (a.vt_) {
        case VarType::Empty:
        case VarType::Null: return true;
        case VarType::I2:
        case VarType::Bool:
        case VarType::UI1: return a.i2_ == b.i2_;
        case VarType::I4:
        case VarType::Error: return a.i4_ == b.i4_;
        case VarType::R4: return a.r4_ == b.r4_ || (std::isnan(a.r4_) && std::isnan(b.r4_));
        case VarType::R8:
        case VarType::Date: return a.r8_ == b.r8_ || (std::isnan(a.r8_) && std::isnan(b.r8_));
        case VarType::Cy: return a.cy_ == b.cy_;
        case VarType::Bstr: return a.str_ == b.str_;
        default: return a.obj_ == b.obj_;  // Dispatch, Unknown: the same object
    }
}

Variant ChangeType(const Variant& v, VarType to) {
    const Variant& src = v.Deref();
    if (src.IsByRef() || IsByRefType(to)) Mismatch();
    if (src.Type() == to) return src;
    // Arrays are carried, never converted.
    if (IsArrayType(src.Type()) || IsArrayType(to)) Mismatch();
    const bool toObject = to == VarType::Dispatch || to == VarType::Unknown;
    if ((src.Type() == VarType::Dispatch || src.Type() == VarType::Unknown) && !toObject &&
        to != VarType::Empty && to != VarType::Null) {
        // An object would give its default property, which the portable run time does
        // not call; Nothing has none at all.
        if (!src.AsObject()) BadVarType();
        Mismatch();
    }
    switch (to) {
        // Any value but an error can be dropped to Empty or Null; Null cannot become Empty.
        case VarType::Empty:
            if (src.Type() == VarType::Null || src.Type() == VarType::Error) Mismatch();
            return Variant();
        case VarType::Null:
            if (src.Type() == VarType::Error) Mismatch();
            return Variant::Null();
        case VarType::I2:
            return Variant::I2(static_cast<int16_t>(ToWhole(ToNumber(src), INT16_MIN, INT16_MAX)));
        case VarType::I4:
            return Variant::I4(static_cast<int32_t>(ToWhole(ToNumber(src), INT32_MIN, INT32_MAX)));
        case VarType::UI1:
            // A Boolean gives its low byte (True is 255), as the automation rules do.
            if (src.Type() == VarType::Bool) return Variant::UI1(static_cast<uint8_t>(src.AsBoolRaw()));
            return Variant::UI1(static_cast<uint8_t>(ToWhole(ToNumber(src), 0, UINT8_MAX)));
        case VarType::R4: {
            double d = ToDouble(ToNumber(src));
            if (d > FLT_MAX || d < -FLT_MAX) Overflowed();
            const float f = static_cast<float>(d);
            // Text naming a number too small for a single is refused, not made zero.
            if (src.Type() == VarType::Bstr && f == 0.0f && d != 0.0) Overflowed();
            return Variant::R4(f);
        }
        case VarType::R8: return Variant::R8(ToDouble(ToNumber(src)));
        case VarType::Cy: return Variant::Cy(ToCurrency(ToNumber(src)));
        case VarType::Date: return ToDateVariant(src);
        case VarType::Bool: return ToBooleanVariant(src);
        case VarType::Bstr: return ToText(src);
        case VarType::Dispatch:
        case VarType::Unknown:
            if (src.Type() == VarType::Dispatch || src.Type() == VarType::Unknown) {
                Variant r = src;  // the same object under the other interface type
                r.vt_ = to;
                return r;
            }
            Mismatch();
        default: Mismatch();
    }
}

bool ToBool(const Variant& v) { return ChangeType(v, VarType::Bool).AsBool(); }
int16_t ToI2(const Variant& v) { return ChangeType(v, VarType::I2).AsI2(); }
int32_t ToI4(const Variant& v) { return ChangeType(v, VarType::I4).AsI4(); }
double ToR8(const Variant& v) { return ChangeType(v, VarType::R8).AsR8(); }
Currency ToCy(const Variant& v) { return ChangeType(v, VarType::Cy).AsCy(); }
std::u16string ToBstr(const Variant& v) { return ChangeType(v, VarType::Bstr).AsBstr(); }

}  // namespace ambrel::host
