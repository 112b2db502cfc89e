/*
 * Copies values between the portable Variant and the automation VARIANT, one type tag at a time,
 * and turns failed HRESULTs into runtime errors. Scalars are copied, strings are allocated anew on
 * each side, and a font passes as a counted reference to the same COM object. A type without a
 * case raises a type mismatch in either direction.
 */
#include "host/win32/ComVariant.h"

#include <string>

#include "host/win32/OleStdFont.h"
#include "host/win32/com/Bstr.h"

namespace ambrel::win32 {

ComVariant::ComVariant(const host::Variant& from) {
    VariantInit(&v_);
    const host::Variant& v = from.Deref();
    switch (v.Type()) {
        case host::VarType::Empty: V_VT(&v_) = VT_EMPTY; break;
        case host::VarType::Null: V_VT(&v_) = VT_NULL; break;
        case host::VarType::I2: V_VT(&v_) = VT_I2; V_I2(&v_) = v.AsI2(); break;
        case host::VarType::I4: V_VT(&v_) = VT_I4; V_I4(&v_) = v.AsI4(); break;
        case host::VarType::R4: V_VT(&v_) = VT_R4; V_R4(&v_) = v.AsR4(); break;
        case host::VarType::R8: V_VT(&v_) = VT_R8; V_R8(&v_) = v.AsR8(); break;
        // Currency is a 64-bit integer scaled by 10,000, so 1.5 crosses as 15000 with no rounding.
        case host::VarType::Cy: V_VT(&v_) = VT_CY; V_CY(&v_).int64 = v.AsCy().int64; break;
        case host::VarType::Date: V_VT(&v_) = VT_DATE; V_DATE(&v_) = v.AsDate(); break;
        case host::VarType::Bool:
            V_VT(&v_) = VT_BOOL;
            // The stored value goes out as it is; FromComVariant, coming back, reduces any nonzero
            // value to true.
            V_BOOL(&v_) = static_cast<VARIANT_BOOL>(v.AsBoolRaw());
            break;
        case host::VarType::UI1: V_VT(&v_) = VT_UI1; V_UI1(&v_) = v.AsUI1(); break;
        case host::VarType::Error: V_VT(&v_) = VT_ERROR; V_ERROR(&v_) = v.AsError(); break;
        // The string is made before the tag is set, so the VARIANT never claims a BSTR it does not
        // hold yet.
        case host::VarType::Bstr: V_BSTR(&v_) = MakeBstr(v.AsBstr()); V_VT(&v_) = VT_BSTR; break;
        case host::VarType::Dispatch:
        case host::VarType::Unknown: {
            auto font = std::dynamic_pointer_cast<OleStdFont>(v.AsObject());
            // A null object passes this test and crosses as VT_DISPATCH with a null pointer,
            // whichever of the two types it had.
            if (v.AsObject() && !font) host::RaiseTypeMismatch();
            V_VT(&v_) = VT_DISPATCH;
            V_DISPATCH(&v_) = font ? font->Dispatch() : nullptr;
            // VariantClear in the destructor releases one reference, so the VARIANT must hold its
            // own.
            if (V_DISPATCH(&v_)) V_DISPATCH(&v_)->AddRef();
            break;
        }
        default: host::RaiseTypeMismatch();
    }
}

host::Variant FromComVariant(const VARIANT& in) {
    const VARIANT* v = &in;
    // Follows this one form of reference only; a reference to a plain value, such as VT_BYREF |
    // VT_I4, reaches the default case and raises.
    if (V_VT(v) == (VT_BYREF | VT_VARIANT)) v = V_VARIANTREF(v);
    switch (V_VT(v)) {
        case VT_EMPTY: return host::Variant();
        case VT_NULL: return host::Variant::Null();
        case VT_I2: return host::Variant::I2(V_I2(v));
        case VT_I4: return host::Variant::I4(V_I4(v));
        case VT_R4: return host::Variant::R4(V_R4(v));
        case VT_R8: return host::Variant::R8(V_R8(v));
        case VT_CY: return host::Variant::Cy(host::Currency{V_CY(v).int64});
        case VT_DATE: return host::Variant::Date(V_DATE(v));
        case VT_BOOL: return host::Variant::Bool(V_BOOL(v) != VARIANT_FALSE);
        case VT_UI1: return host::Variant::UI1(V_UI1(v));
        case VT_ERROR: return host::Variant::Error(V_ERROR(v));
        case VT_BSTR: {
            const BSTR b = V_BSTR(v);
            // A null BSTR counts as the empty string. The length comes from SysStringLen, so
            // embedded zero characters survive.
            return host::Variant::Bstr(
                std::u16string(reinterpret_cast<const char16_t*>(b), b ? SysStringLen(b) : 0));
        }
        case VT_DISPATCH: {
            IDispatch* d = V_DISPATCH(v);
            if (!d) return host::Variant::Dispatch(nullptr);
            ComPtr<IFont> font;
            // The query adds a reference that the new OleStdFont takes over, leaving the caller's
            // own untouched. A font sent out and back therefore returns in a new wrapper.
            if (SUCCEEDED(d->QueryInterface(IID_IFont, reinterpret_cast<void**>(font.Out()))))
                return host::Variant::Dispatch(std::make_shared<OleStdFont>(std::move(font)));
            host::RaiseTypeMismatch();
        }
        default: host::RaiseTypeMismatch();
    }
}

void RaiseFromHResult(HRESULT hr, const char* what) {
    const auto code = static_cast<uint32_t>(hr);
    if (hr == DISP_E_TYPEMISMATCH)
        throw host::RuntimeError(host::ErrorNumber::TypeMismatch, "Type mismatch", code);
    if (hr == DISP_E_OVERFLOW)
        throw host::RuntimeError(host::ErrorNumber::Overflow, "Overflow", code);
    if (hr == E_OUTOFMEMORY)
        throw host::RuntimeError(host::ErrorNumber::OutOfMemory, "Out of memory", code);
    // For example, 0x800A017C has the control facility and code 0x17C, so it is raised as error
    // 380 with the caller's text.
    if (HRESULT_FACILITY(hr) == FACILITY_CONTROL)
        throw host::RuntimeError(static_cast<host::ErrorNumber>(HRESULT_CODE(hr)), what, code);
    throw host::RuntimeError(host::ErrorNumber::InvalidProcedureCall, what, code);
}

}  // namespace ambrel::win32
