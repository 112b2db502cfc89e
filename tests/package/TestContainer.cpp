/*
 * Hosts the control for the package tests and reads back what it shows. CreateSitedControl hands a
 * TestSite to a new control and activates it in place; the control then calls back into that site,
 * whose Invoke answers the ambient mode and records selected texts. TestPropertyBag owns deep
 * copies of the values written to it. Screen pumps messages before it takes a picture, so that
 * pending paints are in it.
 */
#include "TestContainer.h"

#include <olectl.h>

#include "package/Identities.h"
#include "package/Members.h"

namespace ambrel::package::test {

HRESULT TestSite::QueryInterface(REFIID riid, void** out) {
    *out = nullptr;
    // The site has several interface bases, so IUnknown has to come from one fixed base to keep
    // its COM identity stable. No AddRef follows because the counts are constants.
    if (riid == IID_IUnknown || riid == IID_IOleClientSite)
        *out = static_cast<IOleClientSite*>(this);
    else if (riid == IID_IOleWindow || riid == IID_IOleInPlaceSite)
        *out = static_cast<IOleInPlaceSite*>(this);
    else if (riid == IID_IDispatch || riid == kDiidAmbrelBoxEvents)
        *out = static_cast<IDispatch*>(this);
    else if (riid == IID_IPropertyNotifySink)
        *out = static_cast<IPropertyNotifySink*>(this);
    return *out ? S_OK : E_NOINTERFACE;
}

HRESULT TestSite::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params,
                         VARIANT* result, EXCEPINFO*, UINT*) {
    if (id == DISPID_AMBIENT_USERMODE && (flags & DISPATCH_PROPERTYGET)) {
        if (!result) return E_POINTER;
        V_VT(result) = VT_BOOL;
        V_BOOL(result) = userMode;
        return S_OK;
    }
    if (id == kDispStringSelected && (flags & DISPATCH_METHOD) && params->cArgs == 1 &&
        V_VT(&params->rgvarg[0]) == (VT_BYREF | VT_BSTR)) {
        BSTR text = *V_BSTRREF(&params->rgvarg[0]);
        // The length is taken from the BSTR, so embedded nulls survive; a null BSTR is recorded as
        // an empty string.
        selected.emplace_back(text ? text : L"", text ? SysStringLen(text) : 0);
        return S_OK;
    }
    return DISP_E_MEMBERNOTFOUND;
}

TestPropertyBag::~TestPropertyBag() {
    for (auto& [name, v] : values) VariantClear(&v);
}

HRESULT TestPropertyBag::QueryInterface(REFIID riid, void** out) {
    *out = riid == IID_IUnknown || riid == IID_IPropertyBag ? static_cast<IPropertyBag*>(this)
                                                             : nullptr;
    return *out ? S_OK : E_NOINTERFACE;
}

HRESULT TestPropertyBag::Read(LPCOLESTR name, VARIANT* value, IErrorLog*) {
    auto it = values.find(name);
    if (it == values.end()) return E_INVALIDARG;
    // VariantCopy clears the destination first, so the caller must pass an initialised VARIANT.
    // The stored type comes back unconverted.
    return VariantCopy(value, &it->second);
}

HRESULT TestPropertyBag::Write(LPCOLESTR name, VARIANT* value) {
    VARIANT copy;
    VariantInit(&copy);
    // Copying before the map is touched keeps an existing entry intact if the copy fails.
    const HRESULT hr = VariantCopy(&copy, value);
    if (FAILED(hr)) return hr;
    auto [it, fresh] = values.try_emplace(name, copy);
    // try_emplace leaves an existing entry alone, so its old value is freed before the map takes
    // over the copy.
    if (!fresh) {
        VariantClear(&it->second);
        it->second = copy;
    }
    return S_OK;
}

void PumpMessages() {
    for (int round = 0; round < 3; ++round) {
        ambrel::test::Pump();
        Sleep(20);
    }
}

HWND DisplayWindowOf(HWND control) {
    return FindWindowExW(control, nullptr, L"AmbrelBoxDisplay", nullptr);
}

RECT TextArea(HWND display) {
    RECT r{};
    GetClientRect(display, &r);
    r.right -= GetSystemMetrics(SM_CXVSCROLL);
    return r;
}

ambrel::test::Pixels Screen(HWND window) {
    PumpMessages();
    return ambrel::test::Pixels::OfWindow(window);
}

std::vector<uint32_t> PixelsIn(const ambrel::test::Pixels& p, const RECT& area) {
    std::vector<uint32_t> out;
    for (int y = area.top; y < area.bottom && y < p.Height(); ++y)
        for (int x = area.left; x < area.right && x < p.Width(); ++x) out.push_back(p.At(x, y));
    return out;
}

std::wstring RealizedFontName(const wchar_t* requested) {
    std::wstring name = requested;
    FONTDESC desc{};
    desc.cbSizeofstruct = sizeof desc;
    desc.lpstrName = name.data();
    // CY counts ten-thousandths, so 82500 asks for 8.25 points.
    desc.cySize.int64 = 82500;
    desc.sWeight = FW_NORMAL;
    ComPtr<IFont> font;
    if (FAILED(OleCreateFontIndirect(&desc, IID_IFont, OutVoid(font)))) return {};
    Bstr got;
    font->get_Name(got.Out());
    return got.Str();
}

ComPtr<IAmbrelBox> CreateSitedControl(TestSite& site) {
    ComPtr<IAmbrelBox> box = CreateControl<IAmbrelBox>(kIidAmbrelBox);
    ComPtr<IOleObject> ole = box.As<IOleObject>(IID_IOleObject);
    if (!ole) return {};
    // The site must outlive the control, since its reference counts keep nothing alive.
    ole->SetClientSite(&site);
    HWND parent = nullptr;
    site.GetWindow(&parent);
    if (FAILED(ole->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, &site, 0, parent, &site.position)))
        return {};
    PumpMessages();
    return box;
}

}  // namespace ambrel::package::test
