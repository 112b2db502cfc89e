// The shared table of conversions run against oleaut32's VariantChangeType: the
// portable Variant passes the same table natively, so both agree case by case.
#include <windows.h>
#include <oleauto.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "host/Variant.h"
#include "host/VariantCases.h"

using ambrel::host::Currency;
using ambrel::host::Variant;
using ambrel::host::VarType;

namespace {

// Owns a VARIANT built from a portable one (and, for a by-reference one, its target).
class OleVariant {
public:
    explicit OleVariant(const Variant& v) {
        VariantInit(&var_);
        VariantInit(&target_);
        if (v.IsByRef()) {
            Fill(target_, v.Deref());
            V_VT(&var_) = VT_BYREF | VT_VARIANT;
            V_VARIANTREF(&var_) = &target_;
        } else {
            Fill(var_, v);
        }
    }
    ~OleVariant() {
        if (!(V_VT(&var_) & VT_BYREF)) VariantClear(&var_);
        VariantClear(&target_);
    }
    OleVariant(const OleVariant&) = delete;
    OleVariant& operator=(const OleVariant&) = delete;
    VARIANT* get() { return &var_; }

private:
    static void Fill(VARIANT& out, const Variant& v) {
        const auto type = static_cast<uint16_t>(v.Type());
        if (type & VT_ARRAY) {
            V_VT(&out) = type;
            V_ARRAY(&out) = SafeArrayCreateVector(type & VT_TYPEMASK, 0, 1);
            return;
        }
        V_VT(&out) = type;
        switch (v.Type()) {
            case VarType::I2: V_I2(&out) = v.AsI2(); break;
            case VarType::I4: V_I4(&out) = v.AsI4(); break;
            case VarType::R4: V_R4(&out) = v.AsR4(); break;
            case VarType::R8: V_R8(&out) = v.AsR8(); break;
            case VarType::Cy: V_CY(&out).int64 = v.AsCy().int64; break;
            case VarType::Date: V_DATE(&out) = v.AsDate(); break;
            case VarType::Bool: V_BOOL(&out) = v.AsBoolRaw(); break;
            case VarType::UI1: V_UI1(&out) = v.AsUI1(); break;
            case VarType::Error: V_ERROR(&out) = v.AsError(); break;
            case VarType::Dispatch: V_DISPATCH(&out) = nullptr; break;  // the table holds Nothing
            case VarType::Bstr: {
                const std::u16string& s = v.AsBstr();
                V_BSTR(&out) = SysAllocStringLen(reinterpret_cast<const OLECHAR*>(s.data()),
                                                 static_cast<UINT>(s.size()));
                break;
            }
            default: break;  // Empty, Null
        }
    }

    VARIANT var_;
    VARIANT target_;
};

bool Same(const VARIANT& got, const Variant& want, std::string& shown) {
    shown = "vt " + std::to_string(V_VT(&got));
    if (V_VT(&got) != static_cast<uint16_t>(want.Type())) return false;
    switch (want.Type()) {
        case VarType::Empty:
        case VarType::Null: return true;
        case VarType::I2: shown += " " + std::to_string(V_I2(&got)); return V_I2(&got) == want.AsI2();
        case VarType::I4: shown += " " + std::to_string(V_I4(&got)); return V_I4(&got) == want.AsI4();
        case VarType::UI1: shown += " " + std::to_string(V_UI1(&got)); return V_UI1(&got) == want.AsUI1();
        case VarType::Bool:
            shown += " " + std::to_string(V_BOOL(&got));
            return V_BOOL(&got) == want.AsBoolRaw();
        case VarType::Error:
            shown += " " + std::to_string(V_ERROR(&got));
            return V_ERROR(&got) == want.AsError();
        case VarType::R4: shown += " " + std::to_string(V_R4(&got)); return V_R4(&got) == want.AsR4();
        case VarType::R8: shown += " " + std::to_string(V_R8(&got)); return V_R8(&got) == want.AsR8();
        case VarType::Date:
            shown += " " + std::to_string(V_DATE(&got));
            return V_DATE(&got) == want.AsDate();
        case VarType::Cy:
            shown += " cy " + std::to_string(V_CY(&got).int64);
            return V_CY(&got).int64 == want.AsCy().int64;
        case VarType::Bstr: {
            std::u16string s(reinterpret_cast<const char16_t*>(V_BSTR(&got)), SysStringLen(V_BSTR(&got)));
            shown += " \"" + std::string(s.begin(), s.end()) + "\"";
            return s == want.AsBstr();
        }
        case VarType::Dispatch:
        case VarType::Unknown: return V_UNKNOWN(&got) == nullptr && !want.AsObject();
        default: return (V_VT(&got) & VT_ARRAY) != 0;  // the table's arrays carry no contents
    }
}

TEST(VariantAgreement, OleAutomationConvertsEveryCaseOfTheSharedTableAlike) {
    int index = 0;
    for (const auto& c : ambrel::testing::VariantCases()) {
        OleVariant src(c.in);
        VARIANT dst;
        VariantInit(&dst);
        const auto hr = static_cast<uint32_t>(
            VariantChangeType(&dst, src.get(), 0, static_cast<VARTYPE>(c.to)));
        std::string shown;
        const bool same = hr == c.hresult && (hr != 0 || Same(dst, c.expected, shown));
        char hex[16];
        std::snprintf(hex, sizeof hex, "%08x", hr);
        EXPECT_TRUE(same) << "case " << index << " (vt " << static_cast<int>(c.in.Type())
                          << " to vt " << static_cast<int>(c.to) << "): oleaut32 gives hr "
                          << hex << " " << shown;
        VariantClear(&dst);
        ++index;
    }
}

}  // namespace
