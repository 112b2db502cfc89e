// The portable Variant and the automation VARIANT, converted both ways. Strings become
// BSTRs and back; a variant holding a standard font of this run time crosses as the
// font's IDispatch. Types the portable Variant does not carry (other objects, arrays)
// cross as a type mismatch, the error oleaut32 gives for a value it cannot convert.
#pragma once
#include <windows.h>
#include <oleauto.h>

#include "host/Errors.h"
#include "host/Variant.h"

namespace ambrel::win32 {

// Owns a VARIANT: cleared with VariantClear in the destructor.
class ComVariant {
public:
    ComVariant() { VariantInit(&v_); }
    explicit ComVariant(const host::Variant& from);
    ComVariant(const ComVariant&) = delete;
    ComVariant& operator=(const ComVariant&) = delete;
    ~ComVariant() { VariantClear(&v_); }
    VARIANT* Get() { return &v_; }
    const VARIANT* Get() const { return &v_; }

private:
    VARIANT v_;
};

host::Variant FromComVariant(const VARIANT& v);

// A failed automation call as the core's error: DISP_E_TYPEMISMATCH and
// DISP_E_OVERFLOW keep their HRESULTs under the numbers 13 and 6, a control error
// (FACILITY_CONTROL) keeps its number, anything else becomes "invalid procedure call"
// carrying the HRESULT.
[[noreturn]] void RaiseFromHResult(HRESULT hr, const char* what);

}  // namespace ambrel::win32
