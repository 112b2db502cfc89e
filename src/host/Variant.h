// The automation VARIANT as the core sees it: a tagged value with the standard
// automation conversions between its types. The conversions follow the automation
// rules (VariantChangeType with locale 0): rounding half to even, DISP_E_OVERFLOW and
// DISP_E_TYPEMISMATCH raised as RuntimeError(Overflow / TypeMismatch) carrying that
// HRESULT. A Windows test runs the shared table of cases against oleaut32.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "host/Errors.h"

namespace ambrel::host {

// VARTYPE values; the numbers are the automation ones so they can be compared with
// what a container stores.
enum class VarType : uint16_t {
    Empty = 0,
    Null = 1,
    I2 = 2,
    I4 = 3,
    R4 = 4,
    R8 = 5,
    Cy = 6,
    Date = 7,
    Bstr = 8,
    Dispatch = 9,
    Error = 10,
    Bool = 11,
    Variant = 12,   // only with ByRef: a reference to another variant
    Unknown = 13,
    UI1 = 17,
    Array = 0x2000,  // flag: a safe array of the base type (carried, never converted)
    ByRef = 0x4000,  // flag
};

constexpr uint32_t kDispETypeMismatch = 0x80020005u;
constexpr uint32_t kDispEOverflow = 0x8002000Au;
constexpr uint32_t kDispEBadVarType = 0x80020008u;  // e.g. converting a null object
constexpr uint32_t kEInvalidArg = 0x80070057u;      // e.g. a date beyond the calendar as text

// Any object a variant can carry (a font, a container's object). Opaque to conversions.
class Object {
public:
    virtual ~Object() = default;
};

// Currency: a 64-bit integer scaled by 10,000 (four decimals).
struct Currency {
    int64_t int64 = 0;
    friend bool operator==(Currency a, Currency b) { return a.int64 == b.int64; }
};

class Variant {
public:
    Variant() = default;  // Empty

    static Variant Null();
    static Variant I2(int16_t v);
    static Variant I4(int32_t v);
    static Variant R4(float v);
    static Variant R8(double v);
    static Variant Cy(Currency v);
    static Variant CyFromDouble(double v);  // rounds half to even to four decimals
    static Variant Date(double v);
    static Variant Bstr(std::u16string v);
    static Variant Bool(bool v);  // stored as the automation Boolean: True -1, False 0
    static Variant Dispatch(std::shared_ptr<Object> v);  // may be null (Nothing)
    static Variant Error(int32_t scode);
    static Variant UI1(uint8_t v);
    static Variant ArrayOf(VarType element);  // an array; its contents are not modelled
    // A by-reference variant: refers to *target, which must outlive it.
    static Variant RefTo(Variant* target);

    VarType Type() const noexcept { return vt_; }
    bool IsByRef() const noexcept { return vt_ == static_cast<VarType>(0x400C); }
    // The variant a by-reference variant refers to; *this otherwise.
    const Variant& Deref() const noexcept;
    Variant& Deref() noexcept;

    int16_t AsI2() const noexcept { return i2_; }
    int32_t AsI4() const noexcept { return i4_; }
    float AsR4() const noexcept { return r4_; }
    double AsR8() const noexcept { return r8_; }
    Currency AsCy() const noexcept { return cy_; }
    double AsDate() const noexcept { return r8_; }
    int16_t AsBoolRaw() const noexcept { return i2_; }  // -1 or 0 (or another value from outside)
    bool AsBool() const noexcept { return i2_ != 0; }
    uint8_t AsUI1() const noexcept { return static_cast<uint8_t>(i2_); }
    int32_t AsError() const noexcept { return i4_; }
    const std::u16string& AsBstr() const noexcept { return str_; }
    const std::shared_ptr<Object>& AsObject() const noexcept { return obj_; }

    // Exact equality of type and value (the way tests compare bags).
    friend bool operator==(const Variant& a, const Variant& b);
    friend Variant ChangeType(const Variant& v, VarType to);

private:
    VarType vt_ = VarType::Empty;
    union {
        int16_t i2_;
        int32_t i4_;
        float r4_;
        double r8_;  // R8 and Date
        Currency cy_{};  // the widest member: a new variant starts all zero
    };
    std::u16string str_;
    std::shared_ptr<Object> obj_;
    Variant* ref_ = nullptr;
    VarType arrayOf_ = VarType::Empty;
};

// The standard automation conversion (VariantChangeType, locale 0, no flags).
// A by-reference source is dereferenced first. Raises RuntimeError: TypeMismatch with
// kDispETypeMismatch, Overflow with kDispEOverflow.
Variant ChangeType(const Variant& v, VarType to);

// Shorthands for ChangeType(v, ...) and reading the result.
bool ToBool(const Variant& v);
int16_t ToI2(const Variant& v);
int32_t ToI4(const Variant& v);
double ToR8(const Variant& v);
Currency ToCy(const Variant& v);
std::u16string ToBstr(const Variant& v);

}  // namespace ambrel::host
