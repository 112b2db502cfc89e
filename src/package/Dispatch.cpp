// _AmbrelBox: the dual members on the control, and IDispatch for late binding.
//
// Names come from the type library. Invoke goes by the member table (Members.h, the same
// table the library was laid out from) rather than ITypeInfo::Invoke, because script
// hosts call in ways the library does not list and must still be served:
//  - VBScript assigns with DISPATCH_PROPERTYPUT, also where the library has only the
//    by-reference put (LockDisplay, Font): such a put is taken as the put by reference;
//  - arguments come as any variant, often VT_BYREF|VT_VARIANT, where the library lists a
//    by-reference long, colour or string: the value is converted by the automation rules
//    (VariantChangeType), and a value the member clamped is written back to the caller.
#include <new>
#include <string>

#include "host/win32/ComVariant.h"
#include "host/win32/OleStdFont.h"
#include "host/win32/com/ComError.h"
#include "package/ControlObject.h"
#include "package/Identities.h"
#include "package/Members.h"

namespace ambrel::package {

using win32::ComPtr;

namespace {

const Member* FindMember(DISPID id, INVOKEKIND kind) {
    for (const Member& m : kMembers)
        if (m.dispId == id && m.kind == kind) return &m;
    return nullptr;
}

// The variant an argument stands for: a by-reference variant is followed once.
VARIANT* Target(VARIANT* arg) {
    return V_VT(arg) == (VT_BYREF | VT_VARIANT) ? V_VARIANTREF(arg) : arg;
}

// The argument's value as type vt by the automation rules.
HRESULT Convert(VARIANT* arg, VARTYPE vt, win32::ComVariant& out) {
    return VariantChangeType(out.Get(), Target(arg), 0, vt);
}

// Writes a value the member changed back into the caller's by-reference argument, in
// the argument's own type where it can take it.
void WriteBack(VARIANT* arg, LONG value) {
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = VT_I4;
    V_I4(&v) = value;
    if (V_VT(arg) == (VT_BYREF | VT_VARIANT)) {
        VARIANT* target = V_VARIANTREF(arg);
        if (FAILED(VariantChangeType(target, &v, 0, V_VT(target)))) {
            VariantClear(target);
            *target = v;
        }
    } else if (V_VT(arg) & VT_BYREF) {
        VARIANT converted;
        VariantInit(&converted);
        if (SUCCEEDED(VariantChangeType(&converted, &v, 0, V_VT(arg) & ~VT_BYREF))) {
            switch (V_VT(arg) & ~VT_BYREF) {
            case VT_I4: *V_I4REF(arg) = V_I4(&converted); break;
            case VT_I2: *V_I2REF(arg) = V_I2(&converted); break;
            case VT_R8: *V_R8REF(arg) = V_R8(&converted); break;
            case VT_R4: *V_R4REF(arg) = V_R4(&converted); break;
            case VT_UI1: *V_UI1REF(arg) = V_UI1(&converted); break;
            default: break;
            }
        }
        VariantClear(&converted);
    }
}

// A colour is a 32-bit value; script hosts hold &H80000012 as a negative long.
HRESULT ConvertColor(VARIANT* arg, OLE_COLOR& color) {
    win32::ComVariant v;
    HRESULT hr = Convert(arg, VT_I4, v);
    if (SUCCEEDED(hr)) {
        color = static_cast<OLE_COLOR>(V_I4(v.Get()));
        return S_OK;
    }
    if (hr != DISP_E_OVERFLOW) return hr;
    hr = Convert(arg, VT_UI4, v);
    if (SUCCEEDED(hr)) color = V_UI4(v.Get());
    return hr;
}

void SetResult(VARIANT* result, VARTYPE vt) {
    if (result) {
        VariantClear(result);
        V_VT(result) = vt;
    }
}

}  // namespace

// ---- IDispatch -------------------------------------------------------------------------

HRESULT ControlObject::GetTypeInfoCount(UINT* count) noexcept {
    if (!count) return E_POINTER;
    *count = 1;
    return S_OK;
}

HRESULT ControlObject::GetTypeInfo(UINT index, LCID, ITypeInfo** out) noexcept {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (index != 0) return DISP_E_BADINDEX;
    *out = ComPtr<ITypeInfo>(dispatchInfo_).Detach();
    return S_OK;
}

HRESULT ControlObject::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID,
                                     DISPID* ids) noexcept {
    return DispGetIDsOfNames(dispatchInfo_.Get(), names, count, ids);
}

HRESULT ControlObject::Invoke(DISPID id, REFIID riid, LCID, WORD flags, DISPPARAMS* params,
                              VARIANT* result, EXCEPINFO* exception, UINT* argError) noexcept {
    const Held held(this);
    if (riid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
    if (!params) return E_INVALIDARG;
    const Member* member = nullptr;
    if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
        member = FindMember(id, flags & DISPATCH_PROPERTYPUTREF ? INVOKE_PROPERTYPUTREF
                                                                : INVOKE_PROPERTYPUT);
        if (!member && (flags & DISPATCH_PROPERTYPUT))
            member = FindMember(id, INVOKE_PROPERTYPUTREF);
        if (!member) return DISP_E_MEMBERNOTFOUND;
        // The value of a put is the one argument, named DISPID_PROPERTYPUT by convention.
        if (params->cArgs != 1) return DISP_E_BADPARAMCOUNT;
        if (params->cNamedArgs > 1 ||
            (params->cNamedArgs == 1 && params->rgdispidNamedArgs[0] != DISPID_PROPERTYPUT))
            return DISP_E_PARAMNOTFOUND;
    } else {
        if (flags & DISPATCH_PROPERTYGET) member = FindMember(id, INVOKE_PROPERTYGET);
        if (!member && (flags & (DISPATCH_METHOD | DISPATCH_PROPERTYGET)))
            member = FindMember(id, INVOKE_FUNC);
        if (!member) return DISP_E_MEMBERNOTFOUND;
        const UINT expected = member->kind == INVOKE_FUNC && member->argName ? 1 : 0;
        if (params->cArgs != expected) return DISP_E_BADPARAMCOUNT;
        if (params->cNamedArgs > 1 ||
            (params->cNamedArgs == 1 && (expected == 0 || params->rgdispidNamedArgs[0] != 0)))
            return DISP_E_PARAMNOTFOUND;
    }
    VARIANT* arg = params->cArgs ? &params->rgvarg[0] : nullptr;

    HRESULT hr = S_OK;
    win32::ComVariant converted;
    auto badArg = [&](HRESULT conversion) {
        if (argError) *argError = 0;
        return conversion;
    };
    switch (member->type) {
    case ArgType::Long: {
        if (member->kind == INVOKE_PROPERTYGET) {
            LONG value = 0;
            hr = id == kDispNumLines ? get_NumLines(&value) : get_MaxMargin(&value);
            if (SUCCEEDED(hr) && result) {
                SetResult(result, VT_I4);
                V_I4(result) = value;
            }
            break;
        }
        if (FAILED(hr = Convert(arg, VT_I4, converted))) return badArg(hr);
        LONG value = V_I4(converted.Get());
        hr = id == kDispNumLines ? put_NumLines(&value) : put_MaxMargin(&value);
        if (SUCCEEDED(hr) && value != V_I4(converted.Get())) WriteBack(arg, value);
        break;
    }
    case ArgType::Color: {
        const bool fore = id == kDispForeColor;
        if (member->kind == INVOKE_PROPERTYGET) {
            OLE_COLOR value = 0;
            hr = fore ? get_ForeColor(&value) : get_BackColor(&value);
            if (SUCCEEDED(hr) && result) {
                SetResult(result, VT_I4);
                V_I4(result) = static_cast<LONG>(value);
            }
            break;
        }
        OLE_COLOR value = 0;
        if (FAILED(hr = ConvertColor(arg, value))) return badArg(hr);
        hr = fore ? put_ForeColor(&value) : put_BackColor(&value);
        break;
    }
    case ArgType::Bool: {  // the LockDisplay get
        VARIANT_BOOL value = VARIANT_FALSE;
        hr = get_LockDisplay(&value);
        if (SUCCEEDED(hr) && result) {
            SetResult(result, VT_BOOL);
            V_BOOL(result) = value;
        }
        break;
    }
    case ArgType::Variant:  // the LockDisplay put: the control converts it itself
        hr = putref_LockDisplay(arg);
        break;
    case ArgType::String: {  // AddLine
        if (FAILED(hr = Convert(arg, VT_BSTR, converted))) return badArg(hr);
        hr = AddLine(&V_BSTR(converted.Get()));
        break;
    }
    case ArgType::Font: {
        if (member->kind == INVOKE_PROPERTYGET) {
            IFontDisp* font = nullptr;
            hr = get_Font(&font);
            if (SUCCEEDED(hr) && result) {
                SetResult(result, VT_DISPATCH);
                V_DISPATCH(result) = font;
            } else if (font) {
                font->Release();
            }
            break;
        }
        // An object (or Nothing) that is a standard font; anything else does not match.
        VARIANT* target = Target(arg);
        IDispatch* object = nullptr;
        if (V_VT(target) == VT_DISPATCH)
            object = V_DISPATCH(target);
        else if (V_VT(target) == (VT_BYREF | VT_DISPATCH))
            object = *V_DISPATCHREF(target);
        else if (V_VT(target) != VT_EMPTY && V_VT(target) != VT_NULL)
            return badArg(DISP_E_TYPEMISMATCH);
        ComPtr<IFontDisp> font;
        if (object &&
            FAILED(object->QueryInterface(IID_IFontDisp, reinterpret_cast<void**>(font.Out()))))
            return badArg(DISP_E_TYPEMISMATCH);
        IFontDisp* raw = font.Get();
        hr = putref_Font(&raw);
        break;
    }
    case ArgType::None:
        hr = id == kDispRefresh ? Refresh() : Clear();
        break;
    }
    if (SUCCEEDED(hr)) return hr;

    // The member's rich error info becomes the caller's exception. Script hosts know
    // run-time errors by number (Err.Number 13, not the HRESULT): a conversion's own
    // HRESULT is given as the run-time error it stands for.
    if (!exception) return hr;
    *exception = EXCEPINFO{};
    exception->scode = hr == DISP_E_TYPEMISMATCH ? MAKE_SCODE(SEVERITY_ERROR, FACILITY_CONTROL, 13)
                       : hr == DISP_E_OVERFLOW   ? MAKE_SCODE(SEVERITY_ERROR, FACILITY_CONTROL, 6)
                                                 : hr;
    ComPtr<IErrorInfo> info;
    if (GetErrorInfo(0, info.Out()) == S_OK && info) {
        info->GetSource(&exception->bstrSource);
        info->GetDescription(&exception->bstrDescription);
    }
    return DISP_E_EXCEPTION;
}

// ---- the dual members ------------------------------------------------------------------

HRESULT ControlObject::get_Font(IFontDisp** value) noexcept {
    if (!value) return E_POINTER;
    *value = nullptr;
    return Run([&] {
        auto font = std::dynamic_pointer_cast<win32::OleStdFont>(control_->Font());
        if (!font) host::RaiseObjectNotSet();
        const HRESULT hr =
            font->Dispatch()->QueryInterface(IID_IFontDisp, reinterpret_cast<void**>(value));
        if (FAILED(hr)) win32::RaiseFromHResult(hr, "The font object has no IFontDisp");
    });
}

HRESULT ControlObject::putref_Font(IFontDisp** fontNew) noexcept {
    if (!fontNew) return E_POINTER;
    return Run([&] {
        host::FontRef font;
        if (*fontNew) {
            ComPtr<IFont> ole;
            const HRESULT hr = (*fontNew)->QueryInterface(IID_IFont, reinterpret_cast<void**>(ole.Out()));
            if (FAILED(hr)) win32::RaiseFromHResult(DISP_E_TYPEMISMATCH, "Not a standard font");
            font = std::make_shared<win32::OleStdFont>(std::move(ole));
        }
        control_->SetFont(font);
    });
}

HRESULT ControlObject::get_LockDisplay(VARIANT_BOOL* value) noexcept {
    if (!value) return E_POINTER;
    return Run([&] { *value = control_->LockDisplay() ? VARIANT_TRUE : VARIANT_FALSE; });
}

HRESULT ControlObject::putref_LockDisplay(VARIANT* bNew) noexcept {
    if (!bNew) return E_POINTER;
    return Run([&] {
        // Any by-reference variant is followed; FromComVariant refuses what it cannot carry.
        win32::ComVariant value;
        const HRESULT hr = VariantCopyInd(value.Get(), Target(bNew));
        if (FAILED(hr)) win32::RaiseFromHResult(hr, "The value cannot be read");
        host::Variant v = win32::FromComVariant(*value.Get());
        control_->SetLockDisplay(v);
    });
}

HRESULT ControlObject::get_ForeColor(OLE_COLOR* value) noexcept {
    if (!value) return E_POINTER;
    return Run([&] { *value = control_->ForeColor(); });
}

HRESULT ControlObject::put_ForeColor(OLE_COLOR* colorNew) noexcept {
    if (!colorNew) return E_POINTER;
    return Run([&] {
        host::OleColor c = *colorNew;
        control_->SetForeColor(c);
        *colorNew = c;
    });
}

HRESULT ControlObject::get_BackColor(OLE_COLOR* value) noexcept {
    if (!value) return E_POINTER;
    return Run([&] { *value = control_->BackColor(); });
}

HRESULT ControlObject::put_BackColor(OLE_COLOR* colorNew) noexcept {
    if (!colorNew) return E_POINTER;
    return Run([&] {
        host::OleColor c = *colorNew;
        control_->SetBackColor(c);
        *colorNew = c;
    });
}

HRESULT ControlObject::get_NumLines(LONG* value) noexcept {
    if (!value) return E_POINTER;
    return Run([&] { *value = control_->NumLines(); });
}

HRESULT ControlObject::put_NumLines(LONG* nNew) noexcept {
    if (!nNew) return E_POINTER;
    return Run([&] {
        int32_t n = *nNew;
        control_->SetNumLines(n);
        *nNew = n;
    });
}

HRESULT ControlObject::get_MaxMargin(LONG* value) noexcept {
    if (!value) return E_POINTER;
    return Run([&] { *value = control_->MaxMargin(); });
}

HRESULT ControlObject::put_MaxMargin(LONG* nNew) noexcept {
    if (!nNew) return E_POINTER;
    return Run([&] {
        int32_t n = *nNew;
        control_->SetMaxMargin(n);
        *nNew = n;
    });
}

HRESULT ControlObject::Refresh() noexcept {
    return Run([&] { control_->Refresh(); });
}

HRESULT ControlObject::Clear() noexcept {
    return Run([&] { control_->Clear(); });
}

HRESULT ControlObject::AddLine(BSTR* sLine) noexcept {
    if (!sLine) return E_POINTER;
    return Run([&] {
        const BSTR s = *sLine;
        control_->AddLine(std::u16string(reinterpret_cast<const char16_t*>(s ? s : L""),
                                         s ? SysStringLen(s) : 0));
    });
}

}  // namespace ambrel::package
