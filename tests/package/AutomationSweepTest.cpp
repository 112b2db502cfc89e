// An automation client that calls every member of the control with every kind of
// VARIANT for its argument (empty, null, numbers out of range, strings, arrays, objects,
// by-reference variants, types that do not exist), as a method, get, put and putref,
// with the argument count right and wrong; and loads of hostile data through
// IPersistStreamInit and IPersistPropertyBag. Every call returns an HRESULT, none
// crashes, every result it hands back can be cleared, and the control keeps working.
#include <gtest/gtest.h>
#include <ocidl.h>
#include <olectl.h>

#include <cstdio>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "package/AmbrelBoxInterface.h"
#include "package/Identities.h"
#include "package/Members.h"
#include "support/package/PackageTestSupport.h"

namespace ambrel::package::test {
namespace {

// The values every argument is tried with. Objects and by-reference targets live in
// the fixture and outlive the calls.
struct Arguments {
    Arguments() {
        FONTDESC desc{sizeof(FONTDESC), const_cast<LPOLESTR>(L"Arial"), {120000, 0}, 400, 0, 0, 0, 0};
        OleCreateFontIndirect(&desc, IID_IDispatch, reinterpret_cast<void**>(font.Out()));
        fontTarget = font.Get();
        SAFEARRAYBOUND bound{3, 0};
        array = SafeArrayCreate(VT_I4, 1, &bound);
        longTarget = -5;
        bstrTarget = SysAllocString(L"by reference");
        V_VT(&variantTarget) = VT_BSTR;
        V_BSTR(&variantTarget) = SysAllocString(L"7");
    }
    ~Arguments() {
        SafeArrayDestroy(array);
        SysFreeString(bstrTarget);
        VariantClear(&variantTarget);
    }

    // A fresh copy of case i (by-reference cases point at the fixture's targets, which
    // a put may rewrite; the targets are reset first).
    VARIANT Case(size_t i) {
        longTarget = -5;
        VariantClear(&variantTarget);
        V_VT(&variantTarget) = VT_BSTR;
        V_BSTR(&variantTarget) = SysAllocString(L"7");
        VARIANT v;
        memset(&v, 0, sizeof v);  // VT_EMPTY, and a DECIMAL of zero under it
        switch (i) {
            case 0: break;  // VT_EMPTY
            case 1: V_VT(&v) = VT_NULL; break;
            case 2: V_VT(&v) = VT_I2; V_I2(&v) = -32768; break;
            case 3: V_VT(&v) = VT_I4; V_I4(&v) = 2147483647; break;
            case 4: V_VT(&v) = VT_I4; V_I4(&v) = -2147483647 - 1; break;
            case 5: V_VT(&v) = VT_I4; V_I4(&v) = 0; break;
            case 6: V_VT(&v) = VT_R4; V_R4(&v) = 1e30f; break;
            case 7: V_VT(&v) = VT_R8; V_R8(&v) = std::numeric_limits<double>::quiet_NaN(); break;
            case 8: V_VT(&v) = VT_R8; V_R8(&v) = -1e300; break;
            case 9: V_VT(&v) = VT_CY; V_CY(&v).int64 = INT64_MAX; break;
            case 10: V_VT(&v) = VT_DATE; V_DATE(&v) = 1e7; break;
            case 11: V_VT(&v) = VT_BSTR; V_BSTR(&v) = SysAllocString(L""); break;
            case 12: V_VT(&v) = VT_BSTR; V_BSTR(&v) = SysAllocString(L"abc"); break;
            case 13: V_VT(&v) = VT_BSTR; V_BSTR(&v) = SysAllocString(L"123"); break;
            case 14: V_VT(&v) = VT_BSTR; V_BSTR(&v) = nullptr; break;  // a null BSTR is ""
            case 15: {
                std::wstring big(100000, L'x');
                big[500] = L'\0';
                big[501] = L'\r';
                big[502] = L'\n';
                V_VT(&v) = VT_BSTR;
                V_BSTR(&v) = SysAllocStringLen(big.data(), static_cast<UINT>(big.size()));
                break;
            }
            case 16: V_VT(&v) = VT_BOOL; V_BOOL(&v) = VARIANT_TRUE; break;
            case 17: V_VT(&v) = VT_ERROR; V_ERROR(&v) = DISP_E_PARAMNOTFOUND; break;  // missing
            case 18: V_VT(&v) = VT_DISPATCH; V_DISPATCH(&v) = nullptr; break;
            case 19: V_VT(&v) = VT_DISPATCH; V_DISPATCH(&v) = font.Get(); font->AddRef(); break;
            case 20: V_VT(&v) = VT_UNKNOWN; V_UNKNOWN(&v) = font.Get(); font->AddRef(); break;
            case 21: V_VT(&v) = VT_ARRAY | VT_I4; SafeArrayCopy(array, &V_ARRAY(&v)); break;
            case 22: V_VT(&v) = VT_BYREF | VT_I4; V_I4REF(&v) = &longTarget; break;
            case 23: V_VT(&v) = VT_BYREF | VT_BSTR; V_BSTRREF(&v) = &bstrTarget; break;
            case 24: V_VT(&v) = VT_BYREF | VT_VARIANT; V_VARIANTREF(&v) = &variantTarget; break;
            case 25: V_VT(&v) = VT_UI1; V_UI1(&v) = 255; break;
            case 26: V_DECIMAL(&v).Lo64 = 5; V_VT(&v) = VT_DECIMAL; break;  // vt overlays the DECIMAL
            case 27: V_VT(&v) = VT_I8; V_I8(&v) = INT64_MIN; break;
            case 28: V_VT(&v) = VT_UI4; V_UI4(&v) = 0xFFFFFFFFu; break;
            case 29: V_VT(&v) = 0x0FFF; break;  // no such type
            case 30: V_VT(&v) = VT_BYREF | VT_DISPATCH; V_DISPATCHREF(&v) = &fontTarget; break;
            default: break;
        }
        return v;
    }
    static constexpr size_t kCount = 31;

    ComPtr<IDispatch> font;
    IDispatch* fontTarget = nullptr;  // not owned: font holds it
    SAFEARRAY* array = nullptr;
    LONG longTarget = 0;
    BSTR bstrTarget = nullptr;
    VARIANT variantTarget{};
};

// The control still does its job: lines go in, the limits and colours read back, it
// saves. (A stored limit below 1 is kept as loaded: with 0 nothing is shown, and with a
// negative one a line raises the collection's index error, as the rules say.)
void ExpectWorking(const ComPtr<IDispatch>& d, const std::string& after) {
    ComPtr<IAmbrelBox> box = d.As<IAmbrelBox>(kIidAmbrelBox);
    ASSERT_TRUE(box) << after;
    VARIANT_BOOL locked = 0;
    ASSERT_EQ(box->get_LockDisplay(&locked), S_OK) << after;
    Bstr line(L"still working");
    BSTR raw = line.Get();
    LONG n = 0;
    EXPECT_EQ(box->get_NumLines(&n), S_OK) << after;
    EXPECT_EQ(box->AddLine(&raw), n < 0 ? static_cast<HRESULT>(0x800A0009) : S_OK) << after;
    OLE_COLOR c = 0;
    EXPECT_EQ(box->get_ForeColor(&c), S_OK) << after;
    ComPtr<IFontDisp> f;
    EXPECT_EQ(box->get_Font(f.Out()), S_OK) << after;
    ComPtr<IStream> stream;
    CreateStreamOnHGlobal(nullptr, TRUE, stream.Out());
    EXPECT_EQ(box.As<IPersistStreamInit>(IID_IPersistStreamInit)->Save(stream.Get(), FALSE), S_OK)
        << after;
}

TEST(AutomationSweep, EveryMemberWithEveryVariantReturnsAnHresultAndTheControlKeepsWorking) {
    ComApartment com;
    ComPtr<IDispatch> d = CreateControl<IDispatch>(IID_IDispatch);
    ASSERT_TRUE(d);
    Arguments args;
    ASSERT_TRUE(args.font);

    const DISPID ids[] = {kDispFont,      kDispLockDisplay, kDispForeColor, kDispBackColor,
                          kDispNumLines,  kDispMaxMargin,   kDispRefresh,   kDispClear,
                          kDispAddLine};
    const WORD kinds[] = {DISPATCH_METHOD, DISPATCH_PROPERTYGET, DISPATCH_PROPERTYPUT,
                          DISPATCH_PROPERTYPUTREF, DISPATCH_METHOD | DISPATCH_PROPERTYGET};
    std::map<HRESULT, int> outcomes;
    int calls = 0;
    for (DISPID id : ids) {
        for (WORD kind : kinds) {
            const bool put = kind == DISPATCH_PROPERTYPUT || kind == DISPATCH_PROPERTYPUTREF;
            for (size_t i = 0; i <= Arguments::kCount; ++i) {
                // i == kCount: no argument at all; otherwise one (a put names it as the
                // put's value), and for every fifth case one too many.
                VARIANT argv[2];
                UINT argc = 0;
                if (i < Arguments::kCount) {
                    argv[0] = args.Case(i);
                    argc = 1;
                    if (i % 5 == 0) {
                        argv[1] = args.Case((i + 12) % Arguments::kCount);
                        argc = 2;
                    }
                }
                DISPID named = DISPID_PROPERTYPUT;
                DISPPARAMS params{argv, put && argc ? &named : nullptr, argc, put && argc ? 1u : 0u};
                VARIANT result;
                VariantInit(&result);
                EXCEPINFO info{};
                UINT argError = 0;
                const HRESULT hr = d->Invoke(id, IID_NULL, 0, kind, &params, &result, &info, &argError);
                ++calls;
                ++outcomes[hr];
                EXPECT_EQ(VariantClear(&result), S_OK);
                SysFreeString(info.bstrSource);
                SysFreeString(info.bstrDescription);
                SysFreeString(info.bstrHelpFile);
                for (UINT a = 0; a < argc; ++a) VariantClear(&argv[a]);
            }
            ExpectWorking(d, "member " + std::to_string(id) + " kind " + std::to_string(kind));
        }
    }
    // The record of outcomes (documented with the reliability figures).
    std::printf("automation sweep: %d calls\n", calls);
    for (const auto& [hr, count] : outcomes)
        std::printf("  %08lx  %d\n", static_cast<unsigned long>(hr), count);
    EXPECT_GT(outcomes[S_OK], 0);
}

// A property bag that answers every read with a value of the case's choice or a
// failure of its own.
class HostileBag final : public IPropertyBag {
public:
    explicit HostileBag(std::function<HRESULT(LPCOLESTR, VARIANT*)> read) : read_(std::move(read)) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (riid == IID_IUnknown || riid == IID_IPropertyBag) {
            *out = this;
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE Read(LPCOLESTR name, VARIANT* value, IErrorLog*) override {
        return read_(name, value);
    }
    HRESULT STDMETHODCALLTYPE Write(LPCOLESTR, VARIANT*) override { return S_OK; }

private:
    std::function<HRESULT(LPCOLESTR, VARIANT*)> read_;
};

TEST(AutomationSweep, HostileLoadsReturnAnHresultAndLeaveAWorkingControl) {
    ComApartment com;
    Arguments args;
    std::map<HRESULT, int> outcomes;
    int loads = 0;

    // Property bags: every key answered with each variant case, or with a failure.
    for (size_t i = 0; i < Arguments::kCount + 3; ++i) {
        ComPtr<IDispatch> d = CreateControl<IDispatch>(IID_IDispatch);
        ASSERT_TRUE(d);
        HostileBag bag([&](LPCOLESTR, VARIANT* value) -> HRESULT {
            if (i == Arguments::kCount) return E_FAIL;
            if (i == Arguments::kCount + 1) return E_INVALIDARG;
            if (i == Arguments::kCount + 2) {  // claims success, leaves the variant alone
                return S_OK;
            }
            VariantClear(value);
            *value = args.Case(i);
            return S_OK;
        });
        const HRESULT hr = d.As<IPersistPropertyBag>(IID_IPersistPropertyBag)->Load(&bag, nullptr);
        ++loads;
        ++outcomes[hr];
        ExpectWorking(d, "property bag case " + std::to_string(i));
    }

    // Streams: a good saved stream, cut, bit-flipped and overwritten at random.
    ComPtr<IDispatch> source = CreateControl<IDispatch>(IID_IDispatch);
    ComPtr<IStream> saved;
    CreateStreamOnHGlobal(nullptr, TRUE, saved.Out());
    ASSERT_EQ(source.As<IPersistStreamInit>(IID_IPersistStreamInit)->Save(saved.Get(), FALSE), S_OK);
    STATSTG stat{};
    saved->Stat(&stat, STATFLAG_NONAME);
    std::vector<BYTE> good(static_cast<size_t>(stat.cbSize.QuadPart));
    LARGE_INTEGER zero{};
    saved->Seek(zero, STREAM_SEEK_SET, nullptr);
    saved->Read(good.data(), static_cast<ULONG>(good.size()), nullptr);
    ASSERT_FALSE(good.empty());

    std::mt19937 rng(8);
    for (int round = 0; round < 400; ++round) {
        std::vector<BYTE> bytes = good;
        switch (round % 4) {
            case 0: bytes.resize(rng() % (bytes.size() + 1)); break;
            case 1:
                for (int k = 0; k < 1 + round % 7; ++k) bytes[rng() % bytes.size()] ^= 1u << (rng() % 8);
                break;
            case 2:
                for (int k = 0; k < 4; ++k) bytes[rng() % bytes.size()] = static_cast<BYTE>(rng());
                break;
            default:
                bytes.resize(rng() % 300);
                for (auto& b : bytes) b = static_cast<BYTE>(rng());
        }
        ComPtr<IStream> stream;
        CreateStreamOnHGlobal(nullptr, TRUE, stream.Out());
        if (!bytes.empty()) stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), nullptr);
        stream->Seek(zero, STREAM_SEEK_SET, nullptr);
        ComPtr<IDispatch> d = CreateControl<IDispatch>(IID_IDispatch);
        const HRESULT hr = d.As<IPersistStreamInit>(IID_IPersistStreamInit)->Load(stream.Get());
        ++loads;
        ++outcomes[hr];
        ExpectWorking(d, "stream round " + std::to_string(round));
    }
    std::printf("hostile loads: %d\n", loads);
    for (const auto& [hr, count] : outcomes)
        std::printf("  %08lx  %d\n", static_cast<unsigned long>(hr), count);
}

}  // namespace
}  // namespace ambrel::package::test
